#include "platform/sound/LayerEvent.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace platform {

cLayerEvent::cLayerEvent(cSoundLibrary* owner, const sEventInfo& eventInfo)
    : library(owner), info(eventInfo), values(eventInfo.parameters.size(), 0.0f) {
    loops = FindParameter("Loop") >= 0;
    for (size_t i = 0; i < info.parameters.size(); ++i)
        values[i] = info.parameters[i].minimum;
    library->CreateChannelGroup(info.name.c_str(), &group);
    // The drives at the parameters' minimums hold from the start.
    ApplyDrives();
    const uint32_t mode = FMOD_SOFTWARE | (info.is3D ? FMOD_3D : FMOD_2D) | (loops ? FMOD_LOOP_NORMAL : 0u);
    for (const std::string& layer : info.layers) {
        cLayerSound* bank = nullptr;
        library->LoadSoundFile(layer.c_str(), mode, &bank);
        if (!bank) continue;
        if (info.is3D) bank->Set3DMinMaxDistance(info.minDistance, info.maxDistance);
        banks.push_back(bank);
    }
}

cLayerEvent::~cLayerEvent() {
    Stop(true);
    for (cLayerSound* bank : banks)
        bank->Release();
    if (group) group->Release();
}

SoundResult cLayerEvent::Start() {
    Stop(true);
    for (cLayerSound* bank : banks) {
        ChannelId channel = kNoChannel;
        library->PlaySound(bank, true, &channel);
        if (channel == kNoChannel) continue;
        library->ChannelSetChannelGroup(channel, group);
        library->ChannelSetPaused(channel, paused);
        channels.push_back(channel);
    }
    return FMOD_OK;
}

SoundResult cLayerEvent::Stop(bool) {
    for (ChannelId channel : channels)
        library->ChannelStop(channel);
    channels.clear();
    return FMOD_OK;
}

SoundResult cLayerEvent::SetPaused(bool value) {
    paused = value;
    for (ChannelId channel : channels)
        library->ChannelSetPaused(channel, value);
    return FMOD_OK;
}

SoundResult cLayerEvent::SetPitch(float pitch) {
    if (!group) return FMOD_ERR_INVALID_HANDLE;
    ownPitch = std::max(0.0f, 1.0f + pitch);
    ApplyDrives();
    return FMOD_OK;
}

SoundResult cLayerEvent::SetVolume(float volume) {
    if (!group) return FMOD_ERR_INVALID_HANDLE;
    ownVolume = volume;
    ApplyDrives();
    return FMOD_OK;
}

void cLayerEvent::ApplyDrives() {
    if (!group) return;
    float pitch = ownPitch, volume = ownVolume;
    for (size_t i = 0; i < info.parameters.size(); ++i) {
        const sEventParameterInfo& parameter = info.parameters[i];
        pitch *= parameter.Factor(parameter.pitch, values[i]);
        volume *= parameter.Factor(parameter.volume, values[i]);
    }
    group->SetPitch(pitch);
    group->SetVolume(volume);
}

SoundResult cLayerEvent::Set3DAttributes(const sSoundVector& position, const sSoundVector& velocity,
                                         const sSoundVector&) {
    for (ChannelId channel : channels)
        library->ChannelSet3DAttributes(channel, position, velocity);
    return FMOD_OK;
}

SoundResult cLayerEvent::GetState(uint32_t* state) {
    uint32_t answer = 0;
    for (ChannelId channel : channels) {
        bool playing = false;
        if (library->ChannelIsPlaying(channel, &playing) == FMOD_OK && playing) answer |= FMOD_EVENT_STATE_PLAYING;
    }
    if (state) *state = answer;
    return FMOD_OK;
}

SoundResult cLayerEvent::GetNumParameters(int32_t* count) const {
    if (count) *count = static_cast<int32_t>(info.parameters.size());
    return FMOD_OK;
}

int32_t cLayerEvent::FindParameter(const char* name) const {
    for (size_t i = 0; i < info.parameters.size(); ++i)
        if (strcasecmp(info.parameters[i].name.c_str(), name) == 0) return static_cast<int32_t>(i);
    return -1;
}

SoundResult cLayerEvent::GetParameterInfo(int32_t index, const char** name, float* minimum, float* maximum) const {
    if (index < 0 || index >= static_cast<int32_t>(info.parameters.size())) return kSoundErrBadArgument;
    const sEventParameterInfo& parameter = info.parameters[static_cast<size_t>(index)];
    if (name) *name = parameter.name.c_str();
    if (minimum) *minimum = parameter.minimum;
    if (maximum) *maximum = parameter.maximum;
    return FMOD_OK;
}

SoundResult cLayerEvent::SetParameterValue(int32_t index, float value) {
    if (index < 0 || index >= static_cast<int32_t>(values.size())) return kSoundErrBadArgument;
    const sEventParameterInfo& parameter = info.parameters[static_cast<size_t>(index)];
    values[static_cast<size_t>(index)] =
        std::clamp(std::isfinite(value) ? value : parameter.minimum, parameter.minimum, parameter.maximum);
    if (parameter.pitch.on || parameter.volume.on) ApplyDrives();
    return FMOD_OK;
}

SoundResult cLayerEvent::GetParameterValue(int32_t index, float* value) const {
    if (index < 0 || index >= static_cast<int32_t>(values.size()) || !value) return kSoundErrBadArgument;
    *value = values[static_cast<size_t>(index)];
    return FMOD_OK;
}

SoundResult cLayerEvent::KeyOff(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(values.size())) return kSoundErrBadArgument;
    // Releasing the loop lets every layer play out its current pass.
    if (strcasecmp(info.parameters[static_cast<size_t>(index)].name.c_str(), "Loop") == 0)
        for (ChannelId channel : channels)
            library->ChannelSetLoopCount(channel, 0);
    return FMOD_OK;
}

} // namespace platform
