#pragma once
// Minimal: the pause of all sound while the window is inactive and the listener's place; it lacks
// sound output, categories, channel groups and sound objects.
//
// The sound system, created by the application's Init.
#include "core/RegisteredSingleton.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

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
    // Places the 3-D listener.
    void SetListener(const cMatrix4& matrix, const cVector3& position);
    const cMatrix4& ListenerMatrix() const { return listenerMatrix; }
    const cVector3& ListenerPosition() const { return listenerPosition; }
    bool HasNoOutput() const { return noOutput; }
    // How often the sound objects were flagged for an update by a pause or resume.
    int32_t UpdatesFlagged() const { return updatesFlagged; }

private:
    bool noOutput;
    bool paused = false;
    int32_t updatesFlagged = 0;
    cMatrix4 listenerMatrix;
    cVector3 listenerPosition;
};
