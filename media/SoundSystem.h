#pragma once
// Minimal: the pause of all sound while the window is inactive, the enable flag, the master
// volume, named channel groups with their volumes and the listener's place; it lacks sound output,
// the event project that defines the channel groups, and sound objects.
//
// The sound system, created by the application's Init.
#include "core/RegisteredSingleton.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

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
    // How often the sound objects were flagged for an update (pause, resume, master volume).
    int32_t UpdatesFlagged() const { return updatesFlagged; }

    // Stores the master volume and flags every sound object for an update.
    void SetCategoryMask(float masterVolume);
    float MasterVolume() const { return masterVolume; }
    // Channel groups are numbered in the order they are added; group i answers to bit i of a mask.
    int32_t AddChannelGroup(const std::string& name);
    // The id of the named group (name compared without case), or -1.
    int32_t FindChannelGroup(const std::string& name) const;
    // Sets the volume of every group whose bit is set in mask (0xffff selects all).
    void SetGroupVolume(uint32_t mask, float volume);
    // Unknown ids are ignored.
    void SetChannelGroupVolume(int32_t id, float volume);
    // The group's volume; 0 for an unknown id.
    float ChannelGroupVolume(int32_t id) const;

    // Sound is produced only while enabled.
    bool enabled = true;

    // The looping ambient sound of a slot (0 ocean, 1 air, 2 underwater), by file name; other
    // slots are ignored.
    void SetAmbientSound(int32_t slot, const std::string& path) {
        if (slot >= 0 && slot < 3) ambientSounds[slot] = path;
    }
    const std::string& AmbientSound(int32_t slot) const { return ambientSounds[slot < 0 || slot > 2 ? 0 : slot]; }

private:
    bool noOutput;
    bool paused = false;
    int32_t updatesFlagged = 0;
    cMatrix4 listenerMatrix;
    cVector3 listenerPosition;
    float masterVolume = 1.0f;
    struct sChannelGroup {
        std::string name;
        float volume = 1.0f;
    };
    std::vector<sChannelGroup> groups;
    std::string ambientSounds[3];
};
