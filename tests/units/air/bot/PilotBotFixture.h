#pragma once
// What the pilot tests share: fighters of the demo class flying under their pilots, placed and
// turned by hand, and a squadron round them whose order the tests set.
#include "units/air/PlaneFixture.h"

#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "script/proptree/PropTree.h"
#include "world/OrderTarget.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneMath.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "world/entity/EntityScriptIds.h"

#include <memory>
#include <vector>

class PilotBotTest : public PlaneTest {
protected:
    static constexpr float kStep = 0.05f;

    void SetUp() override {
        PlaneTest::SetUp();
        cls.Attach(MakeClass(kFighterKeys));
        // Saved entity references travel as game ids.
        InstallEntityScriptCallbacks();
    }

    // A fighter at the point flying along the compass heading, pitched and banked by the angles
    // (bank positive with the left wing down), at its travel speed under its pilot.
    MPlane* AddFighter(const cVector3& at, float heading = 0.0f, float pitch = 0.0f, float bank = 0.0f) {
        std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
        plane->AttachClass(cls.Get());
        plane->SetLocalMatrix(PlaneMatrixFromAngles({heading, pitch, bank}, at));
        CPropTree properties;
        properties.SetFloat("VelocitySI", cls->travelSpeed);
        plane->ReadCreationProperties(&properties);
        plane->active = true;
        planes.push_back(std::move(plane));
        return planes.back().get();
    }
    static void Turn(MPlane* plane, float heading, float pitch, float bank) {
        plane->SetLocalMatrix(PlaneMatrixFromAngles({heading, pitch, bank}, plane->GetWorldPosition()));
    }

    // A squadron of the fighters, led by the first, under the order.
    MPlaneSquadron& MakeSquadron(const std::vector<MPlane*>& members, UnitOrderType* order) {
        squadron = std::make_unique<MPlaneSquadron>();
        squadron->SetPlaneClass(cls.Get());
        for (size_t i = 0; i < members.size(); ++i)
            EXPECT_TRUE(squadron->AddPlane(members[i], static_cast<int32_t>(i)));
        squadron->Activate();
        if (order) squadron->GameUnit()->SetCommand(order, OrderTarget(cVector3{0.0f, 1500.0f, 20000.0f}));
        return *squadron;
    }

    cRefPtr<MPlaneClass> cls;
    std::vector<std::unique_ptr<MPlane>> planes;
    std::unique_ptr<MPlaneSquadron> squadron;
};
