#pragma once
// Reads the input as a packet body of messages, as the receive path does, and hands every plane
// message (the failures, state changes, touch-down and take-off, bomb trigger, disappearing, death
// spin, control factors, hits, command time and shipyard launch) to a fixture plane flying over a
// runway, which runs its late step and its step after each one; a plane that a message destroyed
// is made anew. The three forms of MT_PLANE_SYNC are applied as a client applies them; an
// MT_PLANE_CREATE sets up a new plane as the receiving machine does, which then takes the messages.
// Shared by the fuzz target FuzzPlaneMessages and the tests that feed it chosen packets.
#include "core/BitReader.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/MultiMsg.h"
#include "net/messages/NetEntMsg.h"
#include "units/bases/AirBaseRunway.h"
#include "units/air/Plane.h"
#include "units/air/PlaneKinds.h"
#include "units/classes/PlaneClass.h"
#include "units/devices/DeviceKinds.h"
#include "units/devices/FireMode.h"
#include "units/weapons/BombEntity.h"
#include "units/weapons/BombPlatformEntity.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fuzz_planemessages {

inline bool IsPlaneMessage(const MMultiMsg& message) {
    if (message.IsKindOf(MT_FAILURE)) return true;
    const int32_t type = message.type;
    return type == MT_VEHICLE_SHIPYARD_LAUNCH || type == MT_PLANE_SYNC ||
           (type >= MT_PLANE_CHANGE_STATE && type <= MT_PLANE_HIT) || type == MT_PLANE_PCMDLASTTIME;
}

// The bomb rack every fixture plane carries: a platform class dropping a plain bomb class.
struct BombRack {
    BombRack() : bombs(3, cString("Bomb")), platformClass(new MBombPlatform()) {
        MFireMode mode;
        mode.bulletClass = &bombs;
        platformClass->fireModes.Append(mode);
    }
    ~BombRack() { platformClass->Release(); }
    BombRack(const BombRack&) = delete;
    BombRack& operator=(const BombRack&) = delete;

    // A platform with two bombs (one hanging) under the plane, in single play.
    void Mount(MPlane& plane) {
        std::unique_ptr<SEntity> made = platformClass->CreateEntity(0);
        auto* platform = MBombPlatformEntity::FromEntity(made.get());
        if (!platform) return;
        made.release()->SetParent(&plane);
        platform->sessionOverride = 0;
        platform->SetAmmo(2);
        platform->GenerateBomb();
    }

    MBomb bombs;
    MBombPlatform* platformClass;
};

inline std::unique_ptr<MPlane> MakePlane(MPlaneClass* cls, BombRack& rack) {
    std::unique_ptr<MPlane> plane = CreatePlaneOfKind(cls->Kind(), 0);
    plane->AttachClass(cls);
    cMatrix4 at;
    at.SetTranslation({0.0f, 30.0f, -100.0f});
    plane->SetLocalMatrix(at);
    plane->InitPlane();
    plane->SetStateRaw(7);
    plane->Dynamics().SetForwardSpeed(60.0f);
    plane->active = true;
    plane->maxHP = 100.0f;
    plane->RestoreHP();
    rack.Mount(*plane);
    return plane;
}

} // namespace fuzz_planemessages

inline int RunPlaneMessagePacket(const uint8_t* data, size_t size) {
    using namespace fuzz_planemessages;
    // A packet holds at most 1,124 bytes.
    if (size > 1124) size = 1124;
    const int32_t bits = static_cast<int32_t>(size) * 8;

    auto* cls = new MPlaneClass(VehicleKind::Fighter);
    cls->numEngines = 2;
    cls->engineFirePoints = {cVector3{}, cVector3{}};
    cls->stallSpd = 30.0f;
    cls->maxSpd = 150.0f;
    cls->minWaterSpd = 10.0f;
    cls->wheelHeight = 1.5f;
    cls->bombDelay = 0.3f;
    {
        AirBaseRunway runway(nullptr, Party::kNeutral, cMatrix4{}, 400.0f, 40.0f, false);
        BombRack rack;
        std::unique_ptr<MPlane> plane = MakePlane(cls, rack);
        cBitReader reader(data, static_cast<int32_t>(size));
        while (reader.GetPosition() + 8 <= bits) {
            std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
            if (!message) break;
            if (message->type == MT_PLANE_CREATE) {
                plane = std::make_unique<MPlane>();
                plane->AttachClass(cls);
                plane->ApplyCreateMessage(static_cast<const MPlaneCreateMsg&>(*message));
                plane->active = true;
                plane->LateStep(0.05f);
                if (plane->IsDestroyed()) plane = MakePlane(cls, rack);
                plane->Step(0.05f);
                continue;
            }
            if (!IsPlaneMessage(*message)) continue;
            plane->HandleMessage(static_cast<const MNetEntMsg&>(*message));
            if (plane->IsDestroyed()) plane = MakePlane(cls, rack);
            plane->LateStep(0.05f);
            if (plane->IsDestroyed()) plane = MakePlane(cls, rack);
            plane->Step(0.05f);
        }
    }
    cls->Release();
    return 0;
}
