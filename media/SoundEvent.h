#pragma once
// A definition that names an event of a loaded event project plays through an event instance of
// the sound library instead of a channel: the instance builds the sound from the event's layers
// and the object drives it through the event's volume, pitch, parameters and 3-D position. Events
// are always spatial: only cSoundEvent3D is made.
#include "media/SoundObject.h"
#include "platform/sound/LayerEvent.h"

#include <memory>
#include <vector>

class cSoundEvent : public cSoundObject {
public:
    using cSoundObject::cSoundObject;
    ~cSoundEvent() override;

    void Stop(bool immediate) override;
    bool IsFinished() override;
    bool RefreshState() override { return false; }
    bool IsReal() override { return false; }
    uint32_t GetHandle() const override { return event ? 1u : 0u; }
    float GetAudibility() override;
    // The highest audibility of the channels of group and of its sub-groups, all the way down.
    static float GroupAudibility(platform::cSoundLibrary& library, const platform::cLayerChannelGroup* group);
    float GetPlayFraction() override { return 0.333f; }
    bool AudibilityChanged() const override { return false; }
    sSoundEventParameter FindParameter(const cString& name) const override;
    void SetParameter(int32_t index, float value) override;
    void Update(float dt, const cSoundListeners& listeners) override;
    virtual void SetPaused(bool value);

    struct sParameter {
        float value = 0.0f;
        bool changed = false;
        bool fetched = false;
    };

    // Owned by the sound library.
    platform::cLayerEvent* event = nullptr;
    std::vector<sParameter> parameters;
    bool parametersChanged = false;
    platform::cLayerChannelGroup* currentGroup = nullptr;

protected:
    void Start();
    void SendParameters();
    void SendPause();
    bool Playing();
};

class cSoundEvent3D : public cSoundEvent {
public:
    using cSoundEvent::cSoundEvent;

    bool IsFinished() override;
    bool RefreshState() override;
    void Update(float dt, const cSoundListeners& listeners) override;
    void Set3DAttributes(float px, float py, float pz, float vx, float vy, float vz) override;
    cVector3 GetPosition() const override { return position; }

    cVector3 position;
    cVector3 velocity;
    bool attributesChanged = true;
    int32_t distanceBand = 0;
    bool finishedState = false;
};
