#pragma once
// The scene's table-sync entity: it keeps each player's script table "MultiScore"[slot] alike on
// the host and on that player's machine. The host compares the table with the copy it made when it
// last sent ("MultiScore_save"[slot]) and sends the integral numbers and texts that changed; the
// receiver writes them into its own "MultiScore"[own slot] through the script API, as plain keys
// and values: nothing received is ever run as script text.
#include "units/net/NetEntity.h"
#include "world/entity/GameEntity.h"

#include <memory>
#include <vector>

class MNetTableSyncEntitySyncMsg;

class MNetTableSyncEntity : public SGameEntity, public MNetEntity {
public:
    static constexpr int32_t kTypeCode = 96;
    // The host sends at least this often (ticks) even without changes.
    static constexpr int32_t kResendTicks = 20;

    // Party 2, race 0, owned by nobody; "MultiScore"[0..7] and "MultiScore_save"[0..7] start empty.
    explicit MNetTableSyncEntity(int32_t wantedId = 0);
    bool IsType(int32_t code) const override { return code == kTypeCode || code == 2 || SGameEntity::IsType(code); }
    MNetEntity* GetNetEntity() override { return this; }

    void ComputeSync(MNetObserver& observer) override;
    // The changed entries of the observer's table, in messages of at most 31 entries.
    void SendSync(MNetObserver& observer, int32_t segment) override;
    void OnSyncMessage(MNetEntMsg& message) override;
    void AnnounceTo(PlayerRecord* player) override;

    // The changes of slot's table since the last call (and the copy taken for the next one).
    std::vector<std::unique_ptr<MNetTableSyncEntitySyncMsg>> TakeChanges(int32_t slot);
    // Writes the entries into "MultiScore"[slot].
    static void ApplyEntries(const MNetTableSyncEntitySyncMsg& message, int32_t slot);

    // On the host (ForceMultiScoreSend): every table-sync entity sends at the next pass instead of
    // waiting for its turn.
    static void ForceSendAll();
    // Set by ForceSendAll; the next pass's first observer is sent to at once.
    bool sendFlag = false;
};
