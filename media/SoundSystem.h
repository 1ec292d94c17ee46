#pragma once
// Minimal: only the pause of all sound while the window is inactive; it lacks sound output,
// categories and sound objects.
//
// The sound system, created by the application's Init.
#include "core/RegisteredSingleton.h"

class cSoundSystem : public cRegisteredSingleton<cSoundSystem> {
public:
    // noOutput: the system runs without sound output (the options' sound switch is off).
    explicit cSoundSystem(bool noOutput = false) : noOutput(noOutput) {}
    ~cSoundSystem() override = default;

    // Marks the system paused so every sound stops; a second call does nothing.
    void PauseAll();
    // Clears the mark so sound resumes; does nothing unless paused.
    void ResumeAll();
    bool IsPaused() const { return paused; }
    bool HasNoOutput() const { return noOutput; }
    // How often the sound objects were flagged for an update by a pause or resume.
    int32_t UpdatesFlagged() const { return updatesFlagged; }

private:
    bool noOutput;
    bool paused = false;
    int32_t updatesFlagged = 0;
};
