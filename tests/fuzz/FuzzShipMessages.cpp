// Reads the input as a packet body of messages and hands every one to a fixture destroyer's
// message handler (the ship's own messages, its sync and its guns' sync, the failure, repair and
// break-up messages, the order messages of its command part), stepping the ship after each, as a
// client that received them would.
#include "core/BitReader.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MultiMsg.h"
#include "net/messages/NetEntMsg.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/TaskScheduler.h"
#include "units/Ship.h"
#include "units/classes/ShipClass.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A packet holds at most 1,124 bytes.
    if (size > 1124) size = 1124;
    const int32_t bits = static_cast<int32_t>(size) * 8;

    Dyn::TaskScheduler scheduler;
    scheduler.Init(1);
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    cRefPtr<MDestroyer> shipClass;
    shipClass.Attach(new MDestroyer());
    shipClass->length = 100.0f;
    shipClass->width = 10.0f;
    shipClass->height = 9.0f;
    shipClass->mass = 2100000.0f;
    shipClass->maxSpeed = 15.0f;
    shipClass->maxRotAngle = 0.1f;
    shipClass->maxRotAngleChangeRatio = 0.05f;
    shipClass->hullSegments = 4;
    shipClass->repairable = true;
    shipClass->BuildBuoyancyPoints({{0, 5, -50}, {0, 5, 50}}, {{0, -4, 50}, {0, -4, -50}}, 0.5f);
    {
        MDestroyerShip ship;
        ship.SetVehicleClass(shipClass.Get());
        ship.maxSpeed = 15.0f;
        ship.maxHP = ship.hp = 1000.0f;
        ship.active = true;
        ship.CreateHull(&scene);
        ship.CreateCommandPart();

        cBitReader reader(data, static_cast<int32_t>(size));
        while (reader.GetPosition() + 8 <= bits) {
            std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
            if (!message) break;
            if (!message->IsKindOf(MT_NETENT)) continue;
            ship.HandleMessage(static_cast<const MNetEntMsg&>(*message));
            ship.StepTransform(0.05f);
            ship.StoreTransform();
            ship.GetUpdateCallback()->RunCallbacks(0.05f);
            ship.Step(0.05f);
            ship.Update(0.05f);
            scene.Simulate(0.05f);
        }
    }
    return 0;
}
