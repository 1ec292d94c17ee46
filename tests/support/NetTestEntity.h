#pragma once
// A network entity without a unit class: a game entity that carries its network part itself, with
// a distance table of its own, a state message of its position (x and z of an MT_SHIP_SYNC) and
// the application of that message. Tests use it where a unit class would hide the case.
#include "net/messages/ShipMsgs.h"
#include "units/net/NetEntity.h"
#include "world/entity/GameEntity.h"

#include <cfloat>
#include <vector>

class cNetTestEntity : public SGameEntity, public MNetEntity {
public:
    static constexpr SyncStep kTable[] = {{0.0f, 10},     {1000.0f, 20},  {2000.0f, 40},
                                          {3000.0f, 80},  {4000.0f, 160}, {FLT_MAX, 320}};

    explicit cNetTestEntity(int32_t wantedId = 0) : SGameEntity(true, wantedId), MNetEntity(this) {
        active = true;
        initialised = true;
    }
    bool IsType(int32_t code) const override {
        return code == EntityType::kNetEntity || code == typeCode || SGameEntity::IsType(code);
    }
    MNetEntity* GetNetEntity() override { return this; }
    int32_t GetSyncSlot() const override { return syncSlot; }
    void ComputeSync(MNetObserver& observer) override {
        ComputeSyncLevel(*this, observer, force, kTable, static_cast<int32_t>(std::size(kTable)));
    }
    void SendSync(MNetObserver& observer, int32_t segment) override {
        sent.push_back({&observer, segment, sends++});
        MShipSyncMsg state;
        const cVector3 position = GetWorldPosition();
        state.x = position.x;
        state.z = position.z;
        SendToPlayer(this, observer.player, state);
        observer.lastSyncTick = GetCurrentTick();
    }
    void SendOwnerSync(MNetObserver* observer) override { ownerSyncs.push_back(observer); }
    void OnSyncMessage(MNetEntMsg& message) override {
        if (const auto* state = dynamic_cast<const MShipSyncMsg*>(&message)) {
            SetLocalPosition(cVector3{state->x, GetWorldPosition().y, state->z});
            ++applied;
        }
    }

    struct sSent {
        MNetObserver* observer;
        int32_t segment;
        // The place of the send among all test entities' sends.
        int32_t order;
    };
    static inline int32_t sends = 0;
    // A type code the entity answers besides its own (6 makes it count as a ship).
    int32_t typeCode = -1;
    int32_t syncSlot = 255;
    bool force = false;
    std::vector<sSent> sent;
    int32_t applied = 0;
    // The observer records that each owner report went to (null: none).
    std::vector<MNetObserver*> ownerSyncs;
};
