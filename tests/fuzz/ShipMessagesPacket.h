#pragma once
// Reads the input as a packet body of messages and hands every one to a fixture destroyer's
// message handler (the ship's own messages, its sync and its guns' sync, the failure, repair and
// break-up messages, the order messages of its command part), stepping the ship after each, as a
// client that received them would, and applies a creation message to it; then to a submarine's
// and to a shipyard's of two slots and one hangar.
// Shared by the fuzz target FuzzShipMessages and the tests that feed it chosen packets.
#include "core/BitReader.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MultiMsg.h"
#include "net/messages/NetEntMsg.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/TaskScheduler.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/naval/Shipyard.h"
#include "units/naval/Submarine.h"
#include "world/entity/GameEntity.h"
#include "world/scene/SceneMarkers.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

inline int RunShipMessagePacket(const uint8_t* data, size_t size) {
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
    cRefPtr<MSubmarineClass> subClass;
    subClass.Attach(new MSubmarineClass());
    subClass->length = 60.0f;
    subClass->width = 6.0f;
    subClass->height = 7.0f;
    subClass->mass = 1500000.0f;
    subClass->maxSpeed = 8.0f;
    subClass->hullSegments = 4;
    subClass->BuildBuoyancyPoints({{0, 3, -30}, {0, 3, 30}}, {{0, -4, 30}, {0, -4, -30}}, 0.5f);
    GamePath path;
    for (cVector3 p : {cVector3{0, 0, 0}, cVector3{0, 0, 100}})
        path.path.AddPoint(p);
    path.path.EnsureSegments();
    struct Building : SGameEntity {
        Building() : SGameEntity(true, 0) { active = true; }
    } building;
    std::vector<std::unique_ptr<MShip>> launched;
    {
        MDestroyerShip ship;
        ship.SetVehicleClass(shipClass.Get());
        ship.maxSpeed = 15.0f;
        ship.maxHP = ship.hp = 1000.0f;
        ship.active = true;
        ship.CreateHull(&scene);
        ship.CreateCommandPart();

        MSubmarine sub;
        sub.SetVehicleClass(subClass.Get());
        sub.maxHP = sub.hp = 700.0f;
        sub.active = true;
        sub.CreateHull(&scene);
        sub.ComputeDepthHeights();

        MShipyard yard;
        yard.stock.push_back({shipClass.Get(), 3, {cString("A"), cString("B")}, 0});
        yard.hangars.push_back({static_cast<uint16_t>(building.Id()), static_cast<uint16_t>(path.Id()), 0});
        yard.slots.assign(2, ShipyardSlot{});
        yard.creator = [&launched](MVehicleClass& vehicleClass, const cString& name, const cMatrix4& frame,
                                   const CPropTree&) -> SEntity* {
            launched.push_back(std::make_unique<MShip>());
            launched.back()->SetVehicleClass(&vehicleClass);
            launched.back()->SetName(name.CStr());
            launched.back()->SetLocalMatrix(frame);
            return launched.back().get();
        };

        cBitReader reader(data, static_cast<int32_t>(size));
        while (reader.GetPosition() + 8 <= bits) {
            std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
            if (!message) break;
            if (!message->IsKindOf(MT_NETENT)) continue;
            const auto& entityMessage = static_cast<const MNetEntMsg&>(*message);
            // A creation message builds the fixture ship anew from it.
            if (const auto* create = dynamic_cast<const MShipCreateMsg*>(message.get()))
                ship.ApplyCreateMessage(*create);
            ship.HandleMessage(entityMessage);
            sub.HandleMessage(entityMessage);
            yard.HandleMessage(entityMessage);
            yard.Step(0.05f);
            sub.StepTransform(0.05f);
            sub.StoreTransform();
            sub.Step(0.05f);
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
