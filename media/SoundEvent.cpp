#include "media/SoundEvent.h"

#include "core/LockGuard.h"
#include "media/SoundListeners.h"
#include "media/SoundLock.h"
#include "media/SoundSystem.h"

#include <algorithm>
#include <cmath>

using namespace platform;

cSoundEvent::~cSoundEvent() {
    // Without the library (it ended first) the event ended with it.
    cSoundSystem* system = cSoundSystem::Instance();
    if (!event || !system || !system->Library()) return;
    event->Stop(false);
    system->Library()->ReleaseEvent(event);
}

void cSoundEvent::Start() {
    cSoundSystem* system = cSoundSystem::Instance();
    if (!system || !system->Library() || !resource->eventInfo) return;
    system->Library()->CreateEvent(*resource->eventInfo, &event);
    if (event) event->Start();
    currentGroup = system->masterGroup;
}

bool cSoundEvent::Playing() {
    uint32_t state = 0;
    if (event) event->GetState(&state);
    return (state & FMOD_EVENT_STATE_PLAYING) != 0;
}

void cSoundEvent::Stop(bool immediate) {
    stopRequested = true;
    if (!event) {
        stopped = true;
        return;
    }
    if (immediate || event->FindParameter("Stop") >= 0) {
        event->Stop(true);
    } else if (const int32_t loop = event->FindParameter("Loop"); loop >= 0) {
        event->KeyOff(loop); // the event plays out its tail
    }
}

bool cSoundEvent::IsFinished() {
    if (stopped) return true;
    return event ? !Playing() : false;
}

float cSoundEvent::GetAudibility() {
    cSoundSystem* system = cSoundSystem::Instance();
    if (!event || !system || !system->Library()) return 0.0f;
    cLockGuard guard(cSoundLock::Get());
    return GroupAudibility(*system->Library(), event->GetChannelGroup());
}

float cSoundEvent::GroupAudibility(cSoundLibrary& library, const cLayerChannelGroup* group) {
    // The loudest channel of the group and of every group below it.
    if (!group) return 0.0f;
    float best = 0.0f;
    int32_t channels = 0;
    group->GetNumChannels(&channels);
    for (int32_t i = 0; i < channels; ++i) {
        ChannelId channel = kNoChannel;
        float audibility = 0.0f;
        if (group->GetChannel(i, &channel) == FMOD_OK) library.ChannelGetAudibility(channel, &audibility);
        best = std::max(best, audibility);
    }
    int32_t groups = 0;
    group->GetNumGroups(&groups);
    for (int32_t i = 0; i < groups; ++i) {
        cLayerChannelGroup* below = nullptr;
        if (group->GetGroup(i, &below) == FMOD_OK) best = std::max(best, GroupAudibility(library, below));
    }
    return best;
}

sSoundEventParameter cSoundEvent::FindParameter(const cString& name) const {
    // Without parameters there is nothing to return: a zero record.
    const sSoundEventParameter* found = FindEventParameter(resource->params.eventParameters, name.CStr());
    return found ? *found : sSoundEventParameter{};
}

void cSoundEvent::SetParameter(int32_t index, float value) {
    // Indices come from callers: only the event's own parameters are kept.
    const auto count = static_cast<int32_t>(resource->params.eventParameters.size());
    if (index < 0 || index >= count) return;
    if (static_cast<int32_t>(parameters.size()) <= index) {
        parameters.resize(static_cast<size_t>(index) + 1);
        parameters[static_cast<size_t>(index)].changed = true;
        parameters[static_cast<size_t>(index)].value = value;
        parametersChanged = true;
        return;
    }
    sParameter& entry = parameters[static_cast<size_t>(index)];
    if (entry.value == value) return;
    entry.value = value;
    entry.changed = true;
    parametersChanged = true;
}

void cSoundEvent::SendParameters() {
    if (!parametersChanged) return;
    parametersChanged = false;
    for (size_t i = 0; i < parameters.size(); ++i) {
        sParameter& entry = parameters[i];
        if (!entry.changed) continue;
        entry.changed = false;
        entry.fetched = true;
        if (event) event->SetParameterValue(static_cast<int32_t>(i), entry.value);
    }
}

void cSoundEvent::SendPause() {
    if (event) event->SetPaused(IsPaused() || timedPause);
}

void cSoundEvent::SetPaused(bool value) {
    if (event) event->SetPaused(value);
}

void cSoundEvent::Update(float dt, const cSoundListeners&) {
    if (stopped) return;
    StepFadeAndPause(dt);
    if (!event) Start();
    ++ticks;
    if (refresh && event) {
        event->SetPitch(pitch - 1.0f);
        event->SetVolume(GetEffectiveVolume());
        refresh = false;
    }
    SendParameters();
    SendPause();
}

bool cSoundEvent3D::RefreshState() {
    finishedState = stopped ? true : event ? !Playing() : false;
    return finishedState;
}

bool cSoundEvent3D::IsFinished() {
    if (stopRequested) RefreshState();
    if (event) return stopped || finishedState;
    return stopRequested;
}

void cSoundEvent3D::Update(float dt, const cSoundListeners& listeners) {
    if (stopped) return;
    cSoundSystem* system = cSoundSystem::Instance();
    StepFadeAndPause(dt);
    if (!event) Start();
    ++ticks;
    StepDistanceBand(position, listeners.Position(), distanceBand);
    cLayerChannelGroup* group = system->GetChannelGroupForType(soundType);
    if (group != currentGroup) {
        const float before = gateVolume;
        if (group) {
            if (event && event->GetChannelGroup()) group->AddGroup(event->GetChannelGroup());
            gateVolume = 1.0f;
        } else {
            gateVolume = 0.0f; // silenced; the event stays attached to the old group
        }
        if (gateVolume != before) refresh = true;
        currentGroup = group;
    }
    if (refresh && event) {
        event->SetPitch(pitch - 1.0f);
        float volume = GetEffectiveVolume();
        if (panLevel != 1.0f) volume *= system->playerSoundBoost;
        event->SetVolume(volume);
        refresh = false;
    }
    if (attributesChanged && event) {
        const float length = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
        sSoundVector orientation;
        if (length >= 0.0001f) orientation = {velocity.x / length, velocity.y / length, velocity.z / length};
        event->Set3DAttributes({position.x, position.y, position.z}, {velocity.x, velocity.y, velocity.z}, orientation);
        attributesChanged = false;
    }
    SendParameters();
    SendPause();
}

void cSoundEvent3D::Set3DAttributes(float px, float py, float pz, float vx, float vy, float vz) {
    position = {px, py, pz};
    velocity = {vx, vy, vz};
    attributesChanged = true;
}
