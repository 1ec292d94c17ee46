#pragma once
// The target information screen (73): it has no layout. Every frame it decides which unit is the
// player's target, the one the command handler points at or else the controlled unit's own
// target, for the scripts and the targeted power-ups; the gun sight's lock comes before both.
#include "screens/Interface.h"

#include <cstdint>

class SEntity;

class GITargetInfo : public GInterface {
public:
    static constexpr int32_t GIID_TARGETINFO = 73;

    GITargetInfo() : GInterface(GIID_TARGETINFO) {}

    // The frame's target: with the command-handler screen shown, its live target (when it is not
    // the controlled unit) or else the controlled unit's own network target; a dead target, a squadron
    // whose leading plane is gone and the controlled unit itself are none.
    void Choose(bool handlerShown, SEntity* handlerTarget, SEntity* controlled);
    SEntity* GetTarget() const { return target; }
    // The gun sight's lock is the player's own choice of target: a live locked unit other than the
    // controlled one is the target, whatever the frame chose before.
    void ChooseLocked(SEntity* locked, SEntity* controlled);

    // The controlled unit's current target through its command part, or none.
    static SEntity* GetLinkedEntity(SEntity* unit);

    // The choice of the frame from the in-game view's command handler.
    void Update(float time) override;

protected:
    void OnHide() override { target = nullptr; }

private:
    // Only read within the frame that chose it.
    SEntity* target = nullptr;
};
