#pragma once
// Reads the input as a packet body of messages, as the receive path does, and hands every squadron
// message (the creation, the new leader and the attack run) to a fixture squadron of three fighters, which then
// runs its step; a squadron left without planes is made anew.
// Shared by the fuzz target FuzzSquadronMessages and the tests that feed it chosen packets.
#include "core/BitReader.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/MultiMsg.h"
#include "net/messages/NetEntMsg.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PlaneKinds.h"
#include "units/classes/PlaneClass.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace fuzz_squadronmessages {

struct cFixtureSquadron {
    explicit cFixtureSquadron(MPlaneClass* cls) {
        squadron = std::make_unique<MPlaneSquadron>();
        squadron->SetPlaneClass(cls);
        for (int32_t i = 0; i < 3; ++i) {
            std::unique_ptr<MPlane> plane = CreatePlaneOfKind(cls->Kind(), 0);
            plane->AttachClass(cls);
            cMatrix4 at;
            at.SetTranslation({20.0f * static_cast<float>(i), 400.0f, 0.0f});
            plane->SetLocalMatrix(at);
            plane->InitPlane();
            plane->SetStateRaw(7);
            plane->Dynamics().SetForwardSpeed(60.0f);
            plane->active = true;
            squadron->AddPlane(plane.get(), i);
            planes.push_back(std::move(plane));
        }
        squadron->AssignFormationSlots();
        squadron->PlaceInFormation();
    }
    ~cFixtureSquadron() {
        // The squadron lets its planes go before they do.
        squadron.reset();
    }

    std::vector<std::unique_ptr<MPlane>> planes;
    std::unique_ptr<MPlaneSquadron> squadron;
};

} // namespace fuzz_squadronmessages

inline int RunSquadronMessagePacket(const uint8_t* data, size_t size) {
    using namespace fuzz_squadronmessages;
    // A packet holds at most 1,124 bytes.
    if (size > 1124) size = 1124;
    const int32_t bits = static_cast<int32_t>(size) * 8;

    auto* cls = new MPlaneClass(VehicleKind::Fighter);
    cls->stallSpd = 30.0f;
    cls->maxSpd = 150.0f;
    cls->travelSpeed = 100.0f;
    {
        auto fixture = std::make_unique<cFixtureSquadron>(cls);
        cBitReader reader(data, static_cast<int32_t>(size));
        while (reader.GetPosition() + 8 <= bits) {
            std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
            if (!message) break;
            const int32_t type = message->type;
            if (type == MT_PLANESQUADRON_CREATE) {
                fixture->squadron->ApplyCreateMessage(static_cast<const MPlaneSquadronCreateMsg&>(*message));
            } else if (type == MT_PLANESQUADRON_SETLEADER || type == MT_PLANESQUADRON_ATTACKRUN) {
                fixture->squadron->HandleMessage(static_cast<const MNetEntMsg&>(*message));
            } else {
                continue;
            }
            fixture->squadron->Update(0.05f);
            if (!fixture->squadron->Leader()) fixture = std::make_unique<cFixtureSquadron>(cls);
        }
    }
    cls->Release();
    return 0;
}
