#include "media/SoundSystem.h"

#include <strings.h>

void cSoundSystem::PauseAll() {
    if (paused) return;
    paused = true;
    ++updatesFlagged;
}

void cSoundSystem::ResumeAll() {
    if (!paused) return;
    paused = false;
    ++updatesFlagged;
}

void cSoundSystem::SetListener(const cMatrix4& matrix, const cVector3& position) {
    listenerMatrix = matrix;
    listenerPosition = position;
}

void cSoundSystem::SetCategoryMask(float volume) {
    masterVolume = volume;
    ++updatesFlagged;
}

int32_t cSoundSystem::AddChannelGroup(const std::string& name) {
    groups.push_back({name, 1.0f});
    return static_cast<int32_t>(groups.size()) - 1;
}

int32_t cSoundSystem::FindChannelGroup(const std::string& name) const {
    for (size_t i = 0; i < groups.size(); ++i) {
        if (strcasecmp(groups[i].name.c_str(), name.c_str()) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

void cSoundSystem::SetGroupVolume(uint32_t mask, float volume) {
    for (size_t i = 0; i < groups.size() && i < 32; ++i) {
        if (mask & (1u << i)) groups[i].volume = volume;
    }
}

void cSoundSystem::SetChannelGroupVolume(int32_t id, float volume) {
    if (id >= 0 && id < static_cast<int32_t>(groups.size())) groups[static_cast<size_t>(id)].volume = volume;
}

float cSoundSystem::ChannelGroupVolume(int32_t id) const {
    if (id < 0 || id >= static_cast<int32_t>(groups.size())) return 0.0f;
    return groups[static_cast<size_t>(id)].volume;
}
