#pragma once
// The pause menu, continuing, the scene changes to the title and the lessons,
// the about panel's links and the best-score blast.
// The operations are the round controller's, registered on Appear under these
// names: each call works through the Appear component it was made on.
#include "round/Appear.h"

class PauseAndScenes {
public:
    explicit PauseAndScenes(Appear& host) : host_(host) {}

    void PausePress();
    void ContinueBtn();
    void ContinuePress();
    void ChangeSceneTitle();
    void ChangeSceneToTitle();
    void ChangeSceneTutorial();
    void AboutBtn();
    void VelkoWeb();
    void MyWeb();
    void Blast();

private:
    Appear& host_;
};
