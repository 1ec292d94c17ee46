#include "units/Vehicle.h"

#include "core/SingletonRegistry.h"
#include "media/InputActionMap.h"
#include "units/HudTarget.h"
#include "units/naval/ShipGlobals.h"
#include "scene/3dNode.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "world/DecalManager.h"
#include "world/GameWorld.h"
#include "world/entity/EntityPropertySource.h"
#include "script/proptree/PropTree.h"
#include "world/scene/EntityModel.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(VehicleTest, OnlyShipsAndLandFortsShowAChangedHullNumber) {
    struct cCase {
        int32_t typeCode;
        bool shown;
    };
    const cCase cases[] = {{6, true}, {27, true}, {15, false}, {26, false}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.typeCode);
        MVehicle unit;
        unit.SetTypeCode(c.typeCode);
        unit.SetEntityModel(std::make_unique<MEntityModel>());
        unit.SetHullNumber(42);
        EXPECT_EQ(unit.HullNumber(), 42);
        EXPECT_EQ(unit.EntityModel()->NumberChanges(), c.shown ? 1 : 0);
        EXPECT_EQ(unit.EntityModel()->ShownNumber(), c.shown ? 42 : 0);
        // The stored number again touches nothing.
        unit.SetHullNumber(42);
        EXPECT_EQ(unit.EntityModel()->NumberChanges(), c.shown ? 1 : 0);
    }

    MVehicle withoutModel;
    withoutModel.SetTypeCode(6);
    withoutModel.SetHullNumber(7);
    EXPECT_EQ(withoutModel.HullNumber(), 7);
}

TEST(VehicleTest, TheHullNumberComesFromTheScenesNumberingOrIsOne) {
    struct cCase {
        const char* name;
        bool model;
        bool numbering;
        int32_t expected;
    };
    const cCase cases[] = {{"numbered", true, true, 17}, {"unnumbered", true, false, 1}, {"no model", false, true, 0}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.name);
        MVehicle unit;
        unit.SetTypeCode(6);
        if (c.model) unit.SetEntityModel(std::make_unique<MEntityModel>());
        CPropTree tree;
        if (c.numbering) tree.SetInt("Numbering", 17);
        unit.SetPropertySource(std::make_unique<SEntityPropertySource>(tree));
        unit.InitModel();
        EXPECT_EQ(unit.HullNumber(), c.expected);
        if (c.model) {
            EXPECT_EQ(unit.EntityModel()->ShownNumber(), c.expected);
        }
    }
}

// "XOceanReflect" puts the whole model tree into the ocean's reflection (pass bit 2) or takes it
// out; without the key the tree keeps its own bits. The unit gets a decal list of its own.
TEST(VehicleTest, TheScenesOceanReflectionKeySetsTheWholeModelTree) {
    constexpr uint32_t kReflection = 2u;
    cDecalManager decals;
    struct cCase {
        const char* name;
        int32_t reflect;  // -1 no key, else the boolean
        bool rootHas, childHas;
    };
    const cCase cases[] = {{"no key", -1, true, false}, {"false", 0, false, false}, {"true", 1, true, true}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.name);
        cRefPtr<c3dNode> root;
        root.Attach(new c3dNode("hull"));
        auto* child = new c3dNode("turret");
        root->AddChild(child);
        child->SetPassMask(child->GetPassMask() & ~kReflection);
        ASSERT_NE(root->GetPassMask() & kReflection, 0u);
        cRefPtr<cSceneGeometryInstance> instance;
        instance.Attach(new cSceneGeometryInstance());
        instance->SetRootNode(root.Get());
        MVehicle unit;
        unit.SetEntityModel(std::make_unique<MEntityModel>(&unit, instance.Get()));
        CPropTree tree;
        if (c.reflect >= 0) tree.SetBool("XOceanReflect", c.reflect != 0);
        unit.SetPropertySource(std::make_unique<SEntityPropertySource>(tree));
        unit.InitModel();
        EXPECT_EQ((root->GetPassMask() & kReflection) != 0, c.rootHas);
        EXPECT_EQ((child->GetPassMask() & kReflection) != 0, c.childHas);
        EXPECT_NE(unit.DecalList(), nullptr);
    }
}

// The throw factor of the local player's gunnery: it grows while the fire input is held after a
// shot (faster with a target on the HUD), holds for the after-shot time and then decays.
TEST(VehicleTest, ThePlayersThrowFactorFollowsTheFireInputAndTheHudsTarget) {
    GameWorld world;
    world.localPlayer = 0;
    MShipGlobals* tuning = GetShipGlobals();
    tuning->afterShotFireTime = 3.0f;
    tuning->afterShotWaitTime = 3.0f;
    tuning->throwIncrementTimeHasTarget = 0.5f;
    tuning->throwIncrementTimeNoTarget = 0.25f;
    tuning->throwDecrementTime = 0.1f;
    cInputActionMap* input = GetInputManager();
    constexpr int32_t kFire = 193;
    ASSERT_TRUE(input->DefineAction(kFire, {-1}, false));
    MVehicle unit;
    unit.SetRoleOwner(4, 0);
    unit.throwFactor = 0.5f;
    unit.lastArtilleryFireTime = 9.5f;
    GetWorldClock().worldTime = 10.0f;
    input->ForceActionValue(kFire, 1.0f);
    unit.UpdateThrow(1.0f);
    EXPECT_FLOAT_EQ(unit.throwFactor, 0.75f) << "held after a shot, no target: 0.25 a second";
    SetHudTargetQuery([] { return true; });
    GetWorldClock().worldTime = 10.2f;
    unit.UpdateThrow(0.2f);
    EXPECT_FLOAT_EQ(unit.throwFactor, 0.85f) << "with a target: 0.5 a second";
    SetHudTargetQuery(nullptr);
    input->ForceActionValue(kFire, 0.0f);
    GetWorldClock().worldTime = 14.0f;
    unit.UpdateThrow(1.0f);
    EXPECT_FLOAT_EQ(unit.throwFactor, 0.85f) << "3.8 s after the last shot: held";
    GetWorldClock().worldTime = 17.0f;
    unit.UpdateThrow(1.0f);
    EXPECT_FLOAT_EQ(unit.throwFactor, 0.75f) << "past 3 + 3 s: 0.1 a second off";
    unit.SetRoleOwner(4, 1);
    unit.UpdateThrow(1.0f);
    EXPECT_FLOAT_EQ(unit.throwFactor, 1.0f) << "another player's gunnery";
    GetWorldClock().worldTime = 0.0f;
    DestroySingletons();
}

} // namespace
