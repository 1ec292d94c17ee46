#include "world/CaptureWarnings.h"

#include "core/DebugLog.h"
#include "world/GameWorld.h"
#include "world/WarningDisplay.h"
#include "world/WarningManager.h"
#include "world/WarningMessage.h"
#include "world/entity/Entity.h"

#include <memory>
#include <string>

namespace {

constexpr int32_t kNeutral = 2;

enum class Relation { kSame, kHostile, kNeutral };

Relation PartyRelation(int32_t a, int32_t b) {
    if (a == kNeutral || b == kNeutral || a < 0 || b < 0) return Relation::kNeutral;
    return a == b ? Relation::kSame : Relation::kHostile;
}

// "own" or "nmy" as the building's new party is the local one, then "base" (with "player" when
// the local player owns it) or "supply".
std::string TakenTail(const CaptureChange& change, int32_t localParty, int32_t localPlayer) {
    if (change.party == localParty)
        return change.base ? std::string("ownbase") + (change.owner == localPlayer ? "player" : "") : "ownsupply";
    return change.base ? "nmybase" : "nmysupply";
}

} // namespace

cString CaptureChangeId(const CaptureChange& change, int32_t localParty, int32_t localPlayer) {
    std::string id = "capture";
    if (change.commandBuilding) id += "commandbuilding";
    const int32_t p = change.party, q = change.knockoutParty, before = change.partyBefore;
    if (p == kNeutral && q != kNeutral && before != kNeutral) {
        id += "neutralize";
        switch (PartyRelation(localParty, before)) {
        case Relation::kHostile:
            id += "nmy";
            id += change.base ? (change.playerShipInRange ? "baseplayer" : "base") : "supply";
            break;
        case Relation::kSame:
            id += "own";
            if (!change.base) break;
            id += "base";
            if (change.ownerBefore == localPlayer) {
                if (change.localBuildings == 1)
                    id += "oneleft";
                else if (change.localBuildings == 0)
                    id += "last";
                else if (change.localBuildings >= 2)
                    id += "player";
            }
            break;
        case Relation::kNeutral:
            break;
        }
    } else if (p != kNeutral) {
        id += "cap";
        if (q == kNeutral)
            id += "neut" + TakenTail(change, localParty, localPlayer);
        else if (before == kNeutral)
            id += "nmy" + TakenTail(change, localParty, localPlayer);
    }
    return cString(id.c_str());
}

void OnCaptureChange(WarningManager& manager, const CaptureChange& change, bool multiplayer) {
    SEntity* building = change.building;
    if (!multiplayer || !building || !manager.ReportingGateOpen()) return;
    if (!building->CheckStateFlags() || !manager.MessagesEnabledFor(building)) return;
    const int32_t localPlayer = g_World ? g_World->LocalPosition() : -1;
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    const int32_t localParty = info ? info->LocalParty() : -1;
    const cString id = CaptureChangeId(change, localParty, localPlayer);
    if (!manager.IsKnownId(id)) {
        DebugPrintf("---WarningManager invalid Message--- %d", change.party);
        return;
    }
    DebugPrintf("Capture warning msg");
    manager.Report(std::make_unique<UnitWarning>(id, building));
}

cString CaptureRangeId(const CaptureRange& range) {
    if (!range.building && range.unit) return cString(range.unitOfLocalPlayer ? "captureshiprange" : "");
    if (range.building && !range.unit && range.localShipInRadius) {
        std::string id = "captureship";
        id += range.base ? "base" : "supply";
        id += range.knockoutPartyIsLocal ? "own" : "nmy";
        return cString(id.c_str());
    }
    return cString();
}

void OnCapture(WarningManager& manager, const CaptureRange& range, bool multiplayer) {
    if (!multiplayer || !manager.ReportingGateOpen()) return;
    const cString id = CaptureRangeId(range);
    if (id.Length() != 0) manager.Report(std::make_unique<TextWarning>(id));
}
