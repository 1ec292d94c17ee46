#include "screens/hud/ClassIconFrame.h"

#include "units/classes/CruiserClass.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"

namespace {

// Unit type numbers, tested in this order: a class may answer several (a dive bomber is also a
// plane), and the first that answers decides.
enum : int32_t {
    kSubmarine = 8,
    kCarrier = 9,
    kCruiser = 10,
    kCargo = 11,
    kLandingShip = 12,
    kBattleship = 13,
    kTorpedoBoat = 14,
    kBomber = 16,
    kTorpedoBomber = 17,
    kDiveBomber = 18,
    kFighter = 19,
    kSmallRecon = 21,
    kLargeRecon = 22,
    kKamikaze = 23,
    kDestroyer = 7,
};

} // namespace

int32_t GetClassIconFrame(const MVehicleClass* c) {
    if (!c) return 3;
    if (c->IsKindOf(kDiveBomber)) return 14;
    if (c->IsKindOf(kCarrier)) {
        const auto* carrier = dynamic_cast<const MMothershipClass*>(c);
        return carrier && carrier->carrierEscort ? 22 : 6;
    }
    if (c->IsKindOf(kFighter) || c->IsKindOf(kKamikaze)) return 15;
    if (c->IsKindOf(kBomber)) return 17;
    if (c->IsKindOf(kTorpedoBomber)) return 19;
    if (c->IsKindOf(kLargeRecon)) return 16;
    if (c->IsKindOf(kTorpedoBoat)) return 13;
    if (c->IsKindOf(kSmallRecon)) return 16;
    if (c->IsKindOf(kDestroyer)) return 4;
    if (c->IsKindOf(kBattleship)) {
        const auto* battleship = dynamic_cast<const MBattleship*>(c);
        return battleship && battleship->battlecruiser ? 21 : 12;
    }
    if (c->IsKindOf(kCruiser)) {
        const auto* cruiser = dynamic_cast<const MCruiserClass*>(c);
        return cruiser && cruiser->heavy ? 8 : 7;
    }
    if (c->IsKindOf(kSubmarine)) return 5;
    if (c->IsKindOf(kCargo)) return 9;
    if (c->IsKindOf(kLandingShip)) return 11;
    return 3;
}

namespace {

constexpr int32_t kLandingShipLsmFrame = 10;

// The ship tests shared by the unit wheel's frames, after the plane tests; -1 when none passed.
int32_t ShipFrame(const MVehicleClass* c) {
    if (c->IsKindOf(kTorpedoBoat)) return 13;
    if (c->IsKindOf(kDestroyer)) return 4;
    if (c->IsKindOf(kBattleship)) {
        const auto* battleship = dynamic_cast<const MBattleship*>(c);
        return battleship && battleship->battlecruiser ? 21 : 12;
    }
    if (c->IsKindOf(kCruiser)) {
        const auto* cruiser = dynamic_cast<const MCruiserClass*>(c);
        return cruiser && cruiser->heavy ? 8 : 7;
    }
    if (c->IsKindOf(kSubmarine)) return 5;
    if (c->IsKindOf(kCargo)) return 9;
    if (c->IsKindOf(kLandingShip)) {
        const auto* lander = dynamic_cast<const MLandingShipClass*>(c);
        return lander && lander->isLsm ? kLandingShipLsmFrame : 11;
    }
    if (!c->IsKindOf(kCarrier)) return 3;
    const auto* carrier = dynamic_cast<const MMothershipClass*>(c);
    return carrier && carrier->carrierEscort ? 22 : 6;
}

} // namespace

int32_t GetUnitItemIconFrame(const MVehicleClass* c, bool isUnit, bool landing, bool blinkPhase) {
    constexpr int32_t kLandingFrame = 33;
    if (isUnit && landing && !blinkPhase) return kLandingFrame;
    if (!c) return 3;
    if (c->IsKindOf(kDiveBomber)) return 14;
    if (c->IsKindOf(kFighter) || (isUnit && c->IsKindOf(kKamikaze))) return 15;
    if (c->IsKindOf(kBomber)) return 17;
    if (c->IsKindOf(kTorpedoBomber)) return 19;
    if (c->IsKindOf(kLargeRecon) || c->IsKindOf(kSmallRecon)) return 16;
    return ShipFrame(c);
}

int32_t GetSlotIconFrame(int32_t status, bool landing, const MVehicleClass* c, bool blinkPhase, int32_t& shownCount) {
    constexpr int32_t kKilled = 5;
    constexpr int32_t kInHangar = 1;
    if (status == kKilled && !blinkPhase) return 32;
    if ((landing || status == kInHangar) && !blinkPhase) return 33;
    ++shownCount;
    if (!c) return 17;
    if (c->IsKindOf(kDiveBomber)) return 14;
    if (c->IsKindOf(kFighter) || c->IsKindOf(kKamikaze)) return 15;
    if (c->IsKindOf(kBomber)) return 17;
    if (c->IsKindOf(kTorpedoBomber)) return 19;
    return 17;
}

int32_t GetBuildSlotIconFrame(int32_t state, const MVehicleClass* c) {
    if (state == 0) return 0;
    if (!c) return 14;
    if (c->IsKindOf(kLargeRecon)) return 16;
    if (c->IsKindOf(kTorpedoBoat)) return 13;
    if (c->IsKindOf(kSmallRecon)) return 16;
    if (c->IsKindOf(kDestroyer)) return 4;
    if (c->IsKindOf(kSubmarine)) return 5;
    if (c->IsKindOf(kBattleship)) {
        const auto* battleship = dynamic_cast<const MBattleship*>(c);
        return battleship && battleship->battlecruiser ? 21 : 12;
    }
    if (c->IsKindOf(kCruiser)) {
        const auto* cruiser = dynamic_cast<const MCruiserClass*>(c);
        return cruiser && cruiser->heavy ? 8 : 7;
    }
    return 14;
}
