#pragma once
// Minimal: the kind, its convoy link with the damage and loss reports and its save, its explosion
// and the timing of its sync messages; it lacks the chimney smoke, the wreck, the bot object and
// the creation and sync messages themselves.
//
// A ground vehicle: a truck or tank, alone or in a convoy. In a convoy that shares its hit
// points, a member takes damage only when the convoy hands it on.
#include "units/Vehicle.h"

#include <cstdint>

class MLandConvoy;
class cPropertySink;
class cScriptValue;

class MLandVehicle : public MVehicle {
public:
    static constexpr int32_t kTypeCode = 25;
    // A sync message older than this many world steps re-times the vehicle by no more.
    static constexpr int32_t kMaxSyncSteps = 100;

    explicit MLandVehicle(bool lowRange = true, int32_t wantedId = 0);

    bool IsType(int32_t code) const override {
        return code == 2 || code == 4 || code == kTypeCode || MVehicle::IsType(code);
    }
    int32_t GetCategory() const override { return 14; }

    // Set by the convoy that makes the vehicle; null and -1 for none.
    void SetConvoy(MLandConvoy* convoy, int32_t slot);
    MLandConvoy* Convoy() const;
    int32_t ConvoyPosition() const { return convoyPosition; }

    // Its own damage unless a convoy with hit points carries it; a convoy hears of it.
    void TakeDamage(float amount) override;
    // Destroyed by damage it explodes; its convoy loses it.
    void OnDeath() override;

    // The vehicle's load; a restored one reads "_landVehicle".
    void Load() override;
    // The vehicle's save, then "_landVehicle": "convoyID" and "convoyPosition".
    void Save(cPropertySink& sink) const override;
    // The convoy link of a save record: "convoyID" must name a convoy (anything else is refused)
    // and "convoyPosition" one of its slots (any other place is ignored).
    void ReadSaveRecord(const cScriptValue& record);

    // The world steps between a sync message's 16-bit tick and the current tick: the signed
    // 16-bit difference, a tick ahead of ours as 0, at most kMaxSyncSteps.
    static int32_t SyncSteps(uint16_t messageTick, int32_t currentTick);

private:
    int32_t convoyId = 0;
    int32_t convoyPosition = -1;
};
