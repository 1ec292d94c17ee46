#pragma once
// An instance of an event of an event project: its layers play the sub-sound 0 of their sample
// banks on channels of the library, inside a channel group of the event's own that carries its
// volume and pitch. It plays while any layer plays; an event with a "Loop" parameter loops its
// layers until that parameter is keyed off. Parameters that drive pitch or volume scale what the
// owner sets by their factors.
#include "platform/sound/EventProjectFile.h"
#include "platform/sound/SoundLibrary.h"

#include <cstdint>
#include <vector>

namespace platform {

class cLayerEvent {
public:
    cLayerEvent(cSoundLibrary* library, const sEventInfo& info);
    ~cLayerEvent();
    cLayerEvent(const cLayerEvent&) = delete;
    cLayerEvent& operator=(const cLayerEvent&) = delete;

    SoundResult Start();
    SoundResult Stop(bool immediate);
    SoundResult SetPaused(bool paused);
    // Pitch in units of the event's own pitch: 0 plays at the layers' frequency, -0.5 at half.
    SoundResult SetPitch(float pitch);
    SoundResult SetVolume(float volume);
    SoundResult Set3DAttributes(const sSoundVector& position, const sSoundVector& velocity,
                                const sSoundVector& orientation);
    // FMOD_EVENT_STATE_PLAYING while a layer plays.
    SoundResult GetState(uint32_t* state);
    SoundResult GetNumParameters(int32_t* count) const;
    // Index of the parameter of that name (without case), -1 when none.
    int32_t FindParameter(const char* name) const;
    SoundResult GetParameterInfo(int32_t index, const char** name, float* minimum, float* maximum) const;
    SoundResult SetParameterValue(int32_t index, float value);
    SoundResult GetParameterValue(int32_t index, float* value) const;
    SoundResult KeyOff(int32_t index);
    cLayerChannelGroup* GetChannelGroup() const { return group; }
    const std::vector<ChannelId>& Channels() const { return channels; }

private:
    // The owner's pitch and volume times the factors of the driving parameters, to the group.
    void ApplyDrives();

    cSoundLibrary* library;
    sEventInfo info;
    cLayerChannelGroup* group = nullptr;
    std::vector<cLayerSound*> banks;
    std::vector<ChannelId> channels;
    std::vector<float> values;
    bool paused = false;
    bool loops = false;
    // As the owner set them: 1 + its pitch, and its volume.
    float ownPitch = 1.0f;
    float ownVolume = 1.0f;
};

} // namespace platform
