#pragma once
// Reads the input as a packet body of messages, as the receive path does, and applies the gun
// messages to a mount of a fixture unit, the catapult's launch message to its catapult (which steps
// after each message), the unit's own messages (roles, gun control, failure, party and race, an
// added launched unit) to the unit, the creation messages of guns through the device class,
// the order state of ship creation messages and the order messages (89 to 96) to a fixture unit's
// command part, which steps after each message; then reads the whole input once more as a full
// command snapshot and applies it.
// Shared by the fuzz target FuzzUnitMessages and the tests that feed it chosen packets.
#include "core/BitReader.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/MultiMsg.h"
#include "units/GameUnit.h"
#include "units/GameUnitSnapshot.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/CatapultMount.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/DeviceKinds.h"
#include "units/devices/Gun.h"
#include "units/net/NetEntityFactory.h"
#include "units/paths/PathCursor.h"
#include "units/GameUnitSnapshot.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fuzz_unitmessages {

inline constexpr int32_t kGunMessages[] = {MT_GUN_SET_DESTROYEDFAILURE, MT_GUN_CLEAR_DESTROYEDFAILURE,
                                    MT_GUN_SET_FIRE_MODE,        MT_GUN_FIRE,
                                    MT_R_T_GUN_SET_CONTFIRING,   MT_S_T_GUN_FIRE};

inline constexpr int32_t kUnitMessages[] = {MT_ROLEOWNER,
                                     MT_ROLEAVAILABLE,
                                     MT_VEHICLE_GUN_CONTROL,
                                     MT_VEHICLE_SET_INFERIORFAILURE,
                                     MT_VEHICLE_CLEAR_INFERIORFAILURE,
                                     MT_VEHICLE_SET_PARTY,
                                     MT_VEHICLE_SET_RACE,
                                     MT_VEHICLE_ADD_LAUNCHED};

inline bool IsUnitMessage(int32_t type) {
    for (int32_t unitType : kUnitMessages)
        if (type == unitType) return true;
    return false;
}

inline bool IsGunMessage(int32_t type) {
    for (int32_t gunType : kGunMessages)
        if (type == gunType) return true;
    return false;
}

} // namespace fuzz_unitmessages

inline int RunUnitMessagePacket(const uint8_t* data, size_t size) {
    using namespace fuzz_unitmessages;
    // A packet holds at most 1,124 bytes.
    if (size > 1124) size = 1124;
    const int32_t bits = static_cast<int32_t>(size) * 8;

    // A single turning gun class of two fire modes at index 0, and a unit carrying its gun.
    ClearDeviceClasses();
    MDeviceClass* deviceClass = MakeDeviceClassOfType("Single_Turning_Gun");
    deviceClass->function = DeviceFunction::kLightArtilleryFlak;
    deviceClass->fireModes.Resize(2);
    deviceClass->muzzlePoints.resize(2);
    deviceClass->SetRegistryIndex(0);
    GetDeviceClassRegistry()->Set(0, deviceClass);
    // A catapult class, turning and raising its rail.
    cRefPtr<MCatapult> catapultClass;
    catapultClass.Attach(new MCatapult());
    catapultClass->horzRotSpeed = 0.5f;
    catapultClass->vertRotSpeed = 0.25f;
    catapultClass->vertRotAngle = 0.5f;
    cRefPtr<MVehicleClass> unitClass;
    unitClass.Attach(new MVehicleClass());
    unitClass->catapultMaxLaunchedPlanes = 2;
    {
        MVehicle unit;
        unit.SetVehicleClass(unitClass.Get());
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(1);
        auto* gun = static_cast<MGun*>(made.release());
        gun->SetParent(&unit);
        std::unique_ptr<SEntity> madeCatapult = catapultClass->CreateEntity(0);
        auto* catapult = static_cast<MCatapultMount*>(madeCatapult.release());
        catapult->SetParent(&unit);
        catapult->InitModel();
        gun->recoil.resize(2);
        MGameUnit command(&unit);
        unit.active = true;

        cBitReader reader(data, static_cast<int32_t>(size));
        while (reader.GetPosition() + 8 <= bits) {
            std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
            if (!message) break;
            if (IsGunMessage(message->type)) {
                gun->HandleMessage(static_cast<const MNetEntMsg&>(*message));
            } else if (message->type == MT_CATAPULT_FIRE) {
                catapult->HandleMessage(static_cast<const MNetEntMsg&>(*message));
                catapult->StepInWorld(0.05f);
                catapult->UpdateFrame(0.05f);
            } else if (IsUnitMessage(message->type)) {
                unit.HandleMessage(static_cast<const MNetEntMsg&>(*message));
            } else if (message->type == MT_GUN_CREATE) {
                std::unique_ptr<SEntity> created =
                    MNetEntityFactory::CreateEntity(static_cast<MGunCreateMsg&>(*message));
            } else if (message->IsKindOf(MT_GAMEUNITMSG)) {
                command.HandleMessage(static_cast<const MNetEntMsg&>(*message));
                command.Update(0.05f);
                command.GetPathCursor(0).AdvanceWhenReached(0.0f, 0.0f, 50.0f, true, 0.0f, 0.5f, true);
            } else if (auto* ship = dynamic_cast<MShipCreateMsg*>(message.get())) {
                MGameUnitSnapshot snapshot;
                snapshot.FromRecord(ship->orderState);
                snapshot.Apply(command);
            }
            gun->UpdateFrame(0.05f);
            gun->BuildGroupPatterns();
        }

        cBitReader whole(data, static_cast<int32_t>(size));
        MGameUnitSnapshotFull snapshot;
        snapshot.Read(whole);
        snapshot.Apply(command);
    }
    deviceClass->Release();
    ClearDeviceClasses();
    return 0;
}
