// The ship's creation message: what a joining machine needs to build the same ship.
#include "net/messages/CreateMsgs.h"
#include "units/GameUnitSnapshot.h"
#include "units/naval/Ship.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/naval/ShipGameUnit.h"
#include "units/net/NetEntityFactory.h"
#include "units/GameUnitSnapshot.h"

#include <array>

namespace {

// The command part's switches in wire order: the four weapon groups, the kind's three, its flag.
std::array<bool*, 8> SwitchFields(MGameUnitSnapshotFull& snapshot) {
    return {&snapshot.artilleryEnabled,   &snapshot.aaEnabled,       &snapshot.torpedoEnabled,
            &snapshot.depthChargeEnabled, &snapshot.kindSwitches[0], &snapshot.kindSwitches[1],
            &snapshot.kindSwitches[2],    &snapshot.kindFlag};
}

} // namespace

void MShip::FillCreateMessage(MShipCreateMsg& message) const {
    auto* self = const_cast<MShip*>(this);
    MNetEntityFactory::FillFrom(message, GetVehicleClassSavedId(VehicleClass()), self, true);
    message.entityId = static_cast<uint16_t>(Id());
    message.party = static_cast<uint32_t>(party) & 0xF;
    if (gameUnit) {
        MGameUnitSnapshotFull snapshot(*gameUnit);
        snapshot.ToRecord(message.orderState);
        const std::array<bool*, 8> fields = SwitchFields(snapshot);
        for (size_t i = 0; i < fields.size(); ++i)
            message.shipFlags[i] = *fields[i];
        message.firstValue = snapshot.valueA;
        message.secondValue = snapshot.valueB;
    }
    // No recon observer links an object to a ship yet.
    message.extra.hasEntity = false;
    message.flag = shipYardLaunch != 0;
    // The creation value is 0 for every ship kind.
    message.signedWord = 0;
    message.small = camoColor;
    message.lastValue = dummyObjectId >= 0 && dummyObjectId <= 255 ? dummyObjectId : -1;
}

void MShip::ApplyCreateMessage(const MShipCreateMsg& message) {
    CreateCommandPart();
    MGameUnitSnapshotFull snapshot;
    snapshot.FromRecord(message.orderState);
    const std::array<bool*, 8> fields = SwitchFields(snapshot);
    for (size_t i = 0; i < fields.size(); ++i)
        *fields[i] = message.shipFlags[i];
    snapshot.valueA = message.firstValue;
    snapshot.valueB = message.secondValue;
    snapshot.Apply(*gameUnit);
    if (message.flag) shipYardLaunch = 5;
    camoColor = message.small;
    dummyObjectId = message.lastValue;
}
