#pragma once
// The rumble elements of an effect: "ConstRumble", "SlopeRumble" and "SquareRumble" start a
// vibration on the first game controller (a constant strength for a time, a strength fading to 0
// by the distance-scaled start, a pulse between two strengths); the part keeps its handle until
// the controller lets the vibration go or the effect stops it.
#include "environment/EffectElement.h"
#include "environment/EffectPartBase.h"

#include <cstdint>
#include <memory>

class cVibrationEffect;

class cRumbleElement : public cEffectElement {
public:
    int32_t GetKind() const override { return cEffectPartBase::kKindRumble; }
    // The base keys, then "PowerType", "TimeTotal" and "Radius", then the kind's own.
    void Load(const cScriptValue& table) override;
    // A part with the vibration started on controller 0 (handle 0 without that controller).
    cEffectPartBase* CreateInstance(cEffect* effect) override;
    // The vibration for an effect, given to the controller; null for none.
    virtual std::unique_ptr<cVibrationEffect> MakeProfile(cEffect* effect) const = 0;

    int32_t powerType = 0;
    float timeTotal = 0.0f;
    float radius = 0.0f;

protected:
    virtual void LoadOwn(const cScriptValue& table) = 0;
};

class cConstRumbleElement : public cRumbleElement {
public:
    std::unique_ptr<cVibrationEffect> MakeProfile(cEffect* effect) const override;
    float magnitude = 0.0f;

protected:
    void LoadOwn(const cScriptValue& table) override;
};

class cSlopeRumbleElement : public cRumbleElement {
public:
    // Starts at StartMagnitude x (1 - distance / Radius), not below 0 (0 without a camera).
    std::unique_ptr<cVibrationEffect> MakeProfile(cEffect* effect) const override;
    float startMagnitude = 0.0f;

protected:
    void LoadOwn(const cScriptValue& table) override;
};

class cSquareRumbleElement : public cRumbleElement {
public:
    std::unique_ptr<cVibrationEffect> MakeProfile(cEffect* effect) const override;
    bool maxStart = false;
    float minMagnitude = 0.0f;
    float maxMagnitude = 0.0f;
    float minTime = 0.0f;
    float maxTime = 0.0f;

protected:
    void LoadOwn(const cScriptValue& table) override;
};

class cRumblePart : public cEffectPartBase {
public:
    cRumblePart(cRumbleElement* element, cEffect* effect, int32_t handle)
        : cEffectPartBase(effect, element, kKindRumble), handle(handle) {}
    ~cRumblePart() override = default;

    // Done once the controller has let the vibration go.
    bool IsFinished() override;
    // Stops the vibration.
    void Stop() override;

    int32_t Handle() const { return handle; }

private:
    int32_t handle;
};
