#pragma once
// A ground vehicle: a truck or tank, alone or in a convoy. In a convoy that shares its hit
// points, a member takes damage only when the convoy hands it on. Its chimneys smoke while it
// lives; a vehicle with weapons placed by the scene runs a weapon director.
#include "units/Vehicle.h"

#include <cstdint>
#include <memory>
#include <vector>

class MLandConvoy;
class MNetEntity;
class cEffect;
class cPropertySink;
class cScriptValue;
struct MNetObserver;

class MLandVehicle : public MVehicle {
public:
    static constexpr int32_t kTypeCode = 25;
    // A sync message older than this many world steps re-times the vehicle by no more.
    static constexpr int32_t kMaxSyncSteps = 100;

    explicit MLandVehicle(bool lowRange = true, int32_t wantedId = 0);
    // Stops and lets go the chimney smoke.
    ~MLandVehicle() override;

    bool IsType(int32_t code) const override {
        return code == 2 || code == 4 || code == kTypeCode || MVehicle::IsType(code);
    }
    int32_t GetCategory() const override { return 14; }
    // The vehicle's lists, then the world's list of its kind (the scripts find it there).
    void JoinWorldList() override;
    void LeaveWorldList() override;

    // Set by the convoy that makes the vehicle; null and -1 for none.
    void SetConvoy(MLandConvoy* convoy, int32_t slot);
    MLandConvoy* Convoy() const;
    int32_t ConvoyPosition() const { return convoyPosition; }

    // Its own damage unless a convoy with hit points carries it; a convoy hears of it.
    void TakeDamage(float amount) override;
    // Destroyed by damage it explodes and leaves its class's wreck; the chimneys stop smoking and
    // its convoy loses it.
    void OnDeath() override;
    // The vehicle's second phase; then the weapon director of a scene vehicle with weapons (but on
    // a client) and the class's smoke at every chimney point.
    void Activate() override;
    MUnitHelperBot* WeaponDirector() const override { return helperBot.get(); }
    void CreateWeaponDirector() override;
    // The weapon director thinks every frame.
    void UpdateUnitFrame(float frameTime) override;
    int32_t SmokeCount() const { return static_cast<int32_t>(smoke.size()); }

    // --- Replication ---
    // MT_GRNDVEHICLE_CREATE with the class id.
    void AnnounceUnitTo(PlayerRecord* player) override;
    // Due by the vehicle's distance table; always due for a player holding one of its roles.
    void ComputeUnitSync(MNetObserver& observer) override;
    // MT_GRND_VEHICLE_SYNC, and the observer's tick stamped.
    void SendUnitSync(MNetObserver& observer, int32_t segment) override;
    // A sync message re-times the vehicle (it carries no state of its own); the rest the vehicle's.
    bool HandleMessage(const MNetEntMsg& message) override;
    // The world steps the last sync message re-timed the vehicle by.
    int32_t lastSyncSteps = 0;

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
    void StopSmoke();

    int32_t convoyId = 0;
    int32_t convoyPosition = -1;
    std::vector<cEffect*> smoke;
    std::unique_ptr<MUnitHelperBot> helperBot;
};
