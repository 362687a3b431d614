#pragma once
// Erases all saved progress. The player reaches it behind a question: `AskErase`
// shows the prompt "ErasePrompt"; its Yes runs `Deletestuff` and then
// `CloseErase`, its No only `CloseErase`. The erase builds the title scene
// again from the empty store.
#include "platform/Component.h"

class DeletePrefs : public ComponentOf<DeletePrefs> {
public:
    void onCreated() override;
    void Deletestuff();
    void AskErase();
    void CloseErase();
};
