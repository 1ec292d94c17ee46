#include "media/SoundSample3D.h"

#include "media/SoundBank.h"
#include "media/SoundSystem.h"

#include <cmath>

using namespace platform;

void cSoundSample3D::Update(float dt, const cSoundListeners& listeners) {
    if (stopped) return;
    cSoundSystem* system = cSoundSystem::Instance();
    StepFadeAndPause(dt);
    if (channel == kNoChannel) {
        Start();
        currentGroup = system->masterGroup;
    }
    ++ticks;
    StepDistanceBand(position, listeners.Position(), distanceBand);
    cLayerChannelGroup* group = system->GetChannelGroupForType(soundType);
    cSoundLibrary* library = system->Library();
    if (group != currentGroup) {
        const float before = gateVolume;
        if (group) {
            if (channel != kNoChannel && library) library->ChannelSetChannelGroup(channel, group);
            gateVolume = 1.0f;
        } else {
            // Silenced; the channel stays in its old group.
            gateVolume = 0.0f;
        }
        if (gateVolume != before) refresh = true;
        currentGroup = group;
    }
    sLayerChannel* record = Record(library);
    if (refresh && channel != kNoChannel) SendRefresh(record, system->playerSoundBoost);
    if (attributesChanged && channel != kNoChannel) {
        if (record) record->Set3DAttributes({position.x, position.y, position.z}, {velocity.x, velocity.y, velocity.z});
        attributesChanged = false;
    }
    SendPauseAndVirtual(library, record);
}

void cSoundSample3D::Set3DAttributes(float px, float py, float pz, float vx, float vy, float vz) {
    position = {px, py, pz};
    velocity = {vx, vy, vz};
    attributesChanged = true;
}

void cSoundSample3D::Apply3DSettings() {
    cSoundLibrary* library = Library();
    if (channel == kNoChannel || !library) return;
    library->ChannelSet3DMinMaxDistance(channel, Params().minDistance, Params().maxDistance);
    uint32_t mode = 0;
    library->ChannelGetMode(channel, &mode);
    mode &= ~(kRolloffMask | kSampleKindMask);
    mode |= Params().linear ? FMOD_3D_LINEARROLLOFF : FMOD_3D_LOGROLLOFF;
    mode |= Params().decompress ? FMOD_CREATESAMPLE : FMOD_CREATECOMPRESSEDSAMPLE;
    library->ChannelSetMode(channel, mode);
}
