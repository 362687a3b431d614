#pragma once
// A sound source on an object: plays its clip when created (sound objects are
// played by creating a copy), or on request (the music). Volume and pitch can
// change while it plays.
#include "platform/Component.h"
#include "platform/audio/Mixer.h"

class SoundSource : public ComponentOf<SoundSource> {
public:
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnCreate = true;

    void onCreated() override;
    void update() override;
    void onRemoved() override;
    void play();
    void stop();
    bool playing() const;
    // Sets the pitch, for the voice that is playing too (before its next sample).
    void setPitch(float p);
    VoiceId voice() const { return voice_; }
    int timesPlayed() const { return timesPlayed_; }

private:
    VoiceId voice_ = 0;
    int timesPlayed_ = 0;
};
