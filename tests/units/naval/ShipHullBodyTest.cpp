// The hull body of a ship: the reserve buoyancy of its class's points under each physics set, the
// inertia of its box, the break-off sections its model names, and which contacts it hands on.
#include "ShipFixture.h"
#include "physics/dynamics/Body.h"
#include "physics/shapes/Shape.h"
#include "scene/3dNode.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "support/FileHelpers.h"
#include "units/naval/HullSections.h"
#include "units/net/NetEntity.h"
#include "world/scene/EntityModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A point of the class list: 1000 per metre, waterline 0, deck 5, keel -4.
ShipBuoyancyPoint Point(float z) {
    ShipBuoyancyPoint p;
    p.weight = 1000.0f;
    p.waterline = 0.0f;
    p.deck = 5.0f;
    p.keel = -4.0f;
    p.depth = 9.0f;
    p.draught = 4.0f;
    p.y = 5.0f;
    p.z = z;
    return p;
}

// A model's collision hull: a box of those half extents about the centre.
cRefPtr<MConvexObject> BoxHull(const cVector3& half, const cVector3& centre) {
    cRefPtr<MConvexObject> hull = Adopt(new MConvexObject());
    std::vector<Dyn::Vec3> corners;
    for (float x : {-half.x, half.x})
        for (float y : {-half.y, half.y})
            for (float z : {-half.z, half.z})
                corners.push_back({x, y, z});
    hull->hull.Rebuild(static_cast<int32_t>(corners.size()), corners.data());
    hull->halfExtents = half;
    hull->centre = centre;
    return hull;
}

} // namespace

class ShipHullBodyTest : public ShipFixture {
protected:
    // A destroyer of the fixture's class, its hull built from the model when there is one.
    std::unique_ptr<MDestroyerShip> Make(cSceneGeometryInstance* model, const cVector3& at, int32_t party) {
        auto made = std::make_unique<MDestroyerShip>();
        made->SetVehicleClass(shipClass.Get());
        cMatrix4 pose;
        pose.SetTranslation(at);
        made->SetLocalMatrix(pose);
        if (model) {
            made->SetEntityModel(std::make_unique<MEntityModel>(made.get(), model));
            made->modelRoot = model->GetRootNode();
        }
        made->maxHP = made->hp = 900.0f;
        made->active = true;
        made->party = party;
        made->CreateHull(scene.get());
        return made;
    }
    // A small box on the ship's body, as the contact reports name it.
    static Dyn::Shape* Touch(Dyn::Scene& in, Dyn::Body* body) {
        Dyn::ShapeDesc box;
        box.groupBits = MShipHull::kHullShapeKind;
        box.maskBits = 0;
        return in.CreateShape(box, body);
    }
    static Dyn::ShapeContactReport Report(const Dyn::Shape* own, const Dyn::Shape* other) {
        Dyn::ShapeContactReport report;
        report.ownShape = own;
        report.otherShape = other;
        report.points[0] = {0.0f, 0.0f, 5.0f};
        report.normal = {0.0f, 0.0f, 1.0f};
        report.count = 1;
        return report;
    }
};

// Per point: weight x e^Kitevo x Gravitacio / 10 x draught, with e = |keel - deck| / draught =
// 9 / 4; less Gravitacio x Mass. A ship of 1000 kg uses the "Ship" set (Kitevo 1): 2 x 1000 x 2.25
// x 4 - 10 x 1000 = 8000. One below 100 kg uses "TBoat" (Kitevo 2): 2 x 1000 x 5.0625 x 4 - 10 x
// 50 = 40000.
TEST_F(ShipHullBodyTest, TheReserveBuoyancyFollowsThePhysicsSetOfTheClassMass) {
    shipClass->buoyancyPoints = {Point(-40.0f), Point(40.0f)};
    struct Case { float mass; float reserve; };
    for (const Case c : {Case{1000.0f, 8000.0f}, Case{50.0f, 40000.0f}}) {
        shipClass->mass = c.mass;
        std::unique_ptr<MDestroyerShip> made = Make(nullptr, {}, 0);
        ASSERT_TRUE(made->hull);
        EXPECT_FLOAT_EQ(made->hull->GetReserveBuoyancy(), c.reserve) << c.mass;
    }
}

// The inertia is that of a solid box the size of the body's box: the class's 10 x 9 x 100 m, or
// taller where a hull shape of the model reaches further (12 m here): m / 12 (dy^2 + dz^2) etc.
TEST_F(ShipHullBodyTest, TheInertiaIsThatOfTheBodysWholeBox) {
    const float m = shipClass->mass;
    std::unique_ptr<MDestroyerShip> plain = Make(nullptr, {}, 0);
    Dyn::Vec3 inertia = plain->hull->body->GetInertia();
    EXPECT_NEAR(inertia.x, m / 12.0f * (81.0f + 10000.0f), 1e3f);
    EXPECT_NEAR(inertia.y, m / 12.0f * (100.0f + 10000.0f), 1e3f);
    EXPECT_NEAR(inertia.z, m / 12.0f * (100.0f + 81.0f), 1e2f);

    cRefPtr<c3dNode> root = Adopt(new c3dNode("ship"));
    cRefPtr<cSceneGeometryInstance> model = Adopt(new cSceneGeometryInstance());
    model->SetRootNode(root.Get());
    cRefPtr<MConvexObject> tall = BoxHull({5.0f, 6.0f, 50.0f}, {});
    model->AddObject(tall.Get(), root.Get());
    std::unique_ptr<MDestroyerShip> shaped = Make(model.Get(), {0.0f, 0.0f, 300.0f}, 0);
    // (The convex hull's skin adds 2 cm on each side: 0.3 % and 1 % leave room for it, not for
    // the class's 9 m height, which is 0.7 % and 26 % off.)
    inertia = shaped->hull->body->GetInertia();
    EXPECT_NEAR(inertia.x, m / 12.0f * (144.0f + 10000.0f), 0.003f * inertia.x);
    EXPECT_NEAR(inertia.y, m / 12.0f * (100.0f + 10000.0f), 0.003f * inertia.y);
    EXPECT_NEAR(inertia.z, m / 12.0f * (100.0f + 144.0f), 0.01f * inertia.z);
}

// Sections 0, 3 and 7 of the model are pieces 0, 1 and 2, each with a third of the hit points; an
// "ep_fizika" node is the intact look of its section, a "roncs_fizika" one its wreck (hidden and
// moved 100000 away on each axis), the rest its loose parts, hidden, with their collision hull's
// place; ropes, the two halves and the hidden interior are found.
TEST_F(ShipHullBodyTest, TheModelsFizikaNodesMakeThePiecesOfTheirSections) {
    cRefPtr<c3dNode> root = Adopt(new c3dNode("ship"));
    const auto add = [&](const char* name, const cVector3& at = {}) {
        c3dNode* node = new c3dNode(name);
        cMatrix4 pose;
        pose.SetTranslation(at);
        node->SetLocalMatrix(pose);
        root->AddChild(node);
        return node;
    };
    c3dNode* loose0 = add("fizika_00");
    c3dNode* loose3 = add("fizika_03");
    c3dNode* intact3 = add("fizika_03_ep_fizika");
    add("fizika_07");
    c3dNode* wreck7 = add("fizika_07_roncs_fizika", {1.0f, 2.0f, 3.0f});
    c3dNode* rope = add("rope_fore");
    c3dNode* interior = add("hajobelso");
    c3dNode* front = add("front");
    c3dNode* back = add("back");
    cRefPtr<cSceneGeometryInstance> model = Adopt(new cSceneGeometryInstance());
    model->SetRootNode(root.Get());
    cRefPtr<MConvexObject> part = BoxHull({1.0f, 1.0f, 1.0f}, {0.0f, 4.0f, 10.0f});
    model->AddObject(part.Get(), loose3);

    std::unique_ptr<MDestroyerShip> made = Make(model.Get(), {}, 0);
    const MHullSections& s = made->hull->sections;
    for (int32_t nn = 0; nn < MHullSections::kSections; ++nn) {
        const int32_t expected = nn == 0 ? 0 : nn == 3 ? 1 : nn == 7 ? 2 : -1;
        EXPECT_EQ(s.pieceIndex[static_cast<size_t>(nn)], expected) << nn;
        EXPECT_FLOAT_EQ(s.sectionHP[static_cast<size_t>(nn)], 300.0f) << nn;
    }
    ASSERT_EQ(s.pieceCollision.size(), 3u);
    ASSERT_EQ(s.pieceCollision[1].size(), 1u);
    EXPECT_EQ(s.pieceCollision[1][0].node, loose3);
    EXPECT_TRUE(s.pieceCollision[1][0].hasShape);
    EXPECT_EQ(s.pieceCollision[1][0].shapePosition, (cVector3{0.0f, 4.0f, 10.0f}));
    EXPECT_FALSE(s.pieceCollision[0][0].hasShape);
    ASSERT_EQ(s.pieceIntact[1].size(), 1u);
    EXPECT_EQ(s.pieceIntact[1][0].node, intact3);
    EXPECT_TRUE(s.pieceIntact[0].empty());
    ASSERT_EQ(s.pieceWreck[2].size(), 1u);
    EXPECT_EQ(s.pieceWreck[2][0].node, wreck7);
    EXPECT_FLOAT_EQ(loose0->GetDissolve(), 0.0f);
    EXPECT_FLOAT_EQ(intact3->GetDissolve(), 1.0f);
    EXPECT_FLOAT_EQ(wreck7->GetDissolve(), 0.0f);
    EXPECT_EQ(wreck7->GetLocalMatrix().Translation(), (cVector3{100001.0f, 100002.0f, 100003.0f}));
    EXPECT_FLOAT_EQ(interior->GetDissolve(), 0.0f);
    EXPECT_EQ(s.ropeNodes, (std::vector<c3dNode*>{rope}));
    EXPECT_EQ(made->hull->GetFrontNode(), front);
    EXPECT_EQ(made->hull->GetBackNode(), back);
}

// The faster of two touching hostile ships hands the contact on (a kamikaze boat then goes off); a
// kamikaze boat touching what is no ship goes off as well, a plain ship does nothing; a ship that
// replaced a yard's dummy hands nothing on, nor is handed, in its first 3 s (60 steps).
TEST_F(ShipHullBodyTest, TheFasterShipHandsTheContactOnUnlessOneIsFreshFromItsYard) {
    shipClass->kamikazeDamage = 300.0f;
    cRefPtr<MDestroyer> plainClass;
    plainClass.Attach(new MDestroyer());
    SetUpTestDestroyerClass(*plainClass);
    ASSERT_TRUE(plainClass->Validate());
    Dyn::BodyDesc rockDesc;
    rockDesc.flags = Dyn::kBodyStatic;
    Dyn::Body* rock = scene->CreateBody(rockDesc);
    Dyn::Shape* rockShape = Touch(*scene, rock);

    struct Case {
        const char* what;
        float boatSpeed;
        float otherSpeed;
        bool otherIsShip;
        int32_t boatSteps;  // world steps the boat has lived, with a yard dummy id
        int32_t otherSteps; // the same of the other ship (-1: no yard dummy)
        bool goesOff;
    };
    const Case cases[] = {
        {"faster boat", 5.0f, 2.0f, true, -1, -1, true},
        {"same speed", 3.0f, 3.0f, true, -1, -1, true},
        {"slower boat", 2.0f, 5.0f, true, -1, -1, false},
        {"boat into the shore", 0.0f, 0.0f, false, -1, -1, true},
        {"boat 2.9 s out of the yard", 5.0f, 2.0f, true, 58, -1, false},
        {"boat 3 s out of the yard", 5.0f, 2.0f, true, 60, -1, true},
        {"other 2.9 s out of the yard", 5.0f, 2.0f, true, -1, 58, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MDestroyerShip> boat = Make(nullptr, {0.0f, -0.5f, 0.0f}, 0);
        auto other = std::make_unique<MDestroyerShip>();
        other->SetVehicleClass(plainClass.Get());
        cMatrix4 pose;
        pose.SetTranslation({0.0f, -0.5f, 40.0f});
        other->SetLocalMatrix(pose);
        other->maxHP = other->hp = 900.0f;
        other->active = true;
        other->party = 1;
        other->CreateHull(scene.get());
        boat->hull->body->SetLinearVelocity({0.0f, 0.0f, c.boatSpeed});
        other->hull->body->SetLinearVelocity({0.0f, 0.0f, -c.otherSpeed});
        if (c.boatSteps >= 0) {
            boat->dummyObjectId = 3;
            boat->hull->stepsAlive = c.boatSteps;
        }
        if (c.otherSteps >= 0) {
            other->dummyObjectId = 4;
            other->hull->stepsAlive = c.otherSteps;
        }
        const Dyn::Shape* own = Touch(*scene, boat->hull->body);
        const Dyn::Shape* against = c.otherIsShip ? Touch(*scene, other->hull->body) : rockShape;
        boat->hull->contactListener.OnContact(Report(own, against));
        EXPECT_EQ(boat->kamikazeDetonated, c.goesOff) << c.what;
    }

    // A plain ship against the shore: nothing.
    shipClass->kamikazeDamage = 0.0f;
    std::unique_ptr<MDestroyerShip> plain = Make(nullptr, {0.0f, -0.5f, 0.0f}, 0);
    const int32_t posted = MNetEntity::postedMessages.Count();
    plain->hull->contactListener.OnContact(Report(Touch(*scene, plain->hull->body), rockShape));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);
    EXPECT_FALSE(plain->kamikazeDetonated);
}

// A hull step counts the ship's age.
TEST_F(ShipHullBodyTest, EachHullStepAddsToTheShipsAge) {
    MDestroyerShip& s = Launch();
    ASSERT_EQ(s.hull->stepsAlive, 0);
    Run(1.0f);
    EXPECT_EQ(s.hull->stepsAlive, 20);
}

// A film places a driven ship through its observed-transform operation: the ship is not moved by
// it; the drawn ship takes the sample's x, z and heading and keeps the body's height. Undriven,
// the body's pose shows.
TEST_F(ShipHullBodyTest, AShipPlacedByAFilmShowsWhereAndWhitherTheFilmPutIt) {
    MDestroyerShip& s = Launch({0.0f, -0.5f, 0.0f});
    s.externallyDriven = true;
    // Heading 90 degrees: forward along +x.
    s.SetLocalFrame(30.0f, 7.0f, 40.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(s.localMatrix.Translation(), (cVector3{0.0f, -0.5f, 0.0f}));
    EXPECT_FLOAT_EQ(s.controlEstimator.lastHeading, 1.5707964f);
    s.hull->UpdateEntityTransform(0.0f);
    const cVector3 at = s.localMatrix.Translation();
    EXPECT_NEAR(at.x, 30.0f, 1e-4f);
    EXPECT_NEAR(at.y, -0.5f, 1e-4f);
    EXPECT_NEAR(at.z, 40.0f, 1e-4f);
    const cVector3 forward = s.localMatrix.Axis(2);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    // Heading 225 degrees (wrapped into 0..2 pi): forward toward -x, -z.
    s.SetLocalFrame(20.0f, 7.0f, 30.0f, -1.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 2.0f);
    EXPECT_NEAR(s.controlEstimator.lastHeading, 3.9269909f, 1e-5f);
    s.externallyDriven = false;
    s.hull->UpdateEntityTransform(0.0f);
    EXPECT_NEAR(s.localMatrix.Translation().x, 0.0f, 1e-4f);
    EXPECT_NEAR(s.localMatrix.Axis(2).z, 1.0f, 1e-5f);
}
