// Land vehicles: their class, the damage they take or hand to their convoy, their loss, and the
// steps a sync message re-times them by.
#include "units/ground/LandVehicle.h"

#include "bindings/BindingGame.h"
#include "environment/EffectDef.h"
#include "script/ScriptTableWriter.h"
#include "script/ScriptValue.h"
#include "units/VehicleModel.h"
#include "units/VehicleModelClass.h"
#include "units/ground/LandConvoy.h"
#include "units/classes/LandVehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/debris/Wreck.h"
#include "units/debris/WreckClass.h"
#include "units/net/NetEntity.h"
#include "units/net/NetSyncQueue.h"
#include "world/GameWorld.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LandVehicleTest : public ::testing::Test {
protected:
    void TearDown() override { ResetVehicleClasses(); }

    // A convoy of one row of three trucks of 100 hit points.
    MLandConvoy* Make(float hp) {
        auto* convoy = script.Adopt(new MLandConvoy(), "Convoy", MLandConvoy::kTypeCode, {});
        LandConvoyLayout layout;
        layout.SetSize(1, 3);
        layout.hp = hp;
        convoy->SetLayout(layout);
        for (int32_t slot = 0; slot < 3; ++slot) {
            auto* truck =
                script.Adopt(new MLandVehicle(), ("Truck" + std::to_string(slot)).c_str(), MLandVehicle::kTypeCode, {});
            truck->maxHP = truck->hp = 100.0f;
            convoy->SetMember(slot, truck);
            trucks.push_back(truck);
        }
        return convoy;
    }

    cBindingGame script;
    std::vector<MLandVehicle*> trucks;
};

// The wrecks standing in the world, in its order.
std::vector<MWreck*> WrecksIn(WorldOperator& world) {
    std::vector<MWreck*> found;
    for (SEntity* entity = world.FirstEntity(); entity; entity = entity->nextInWorld)
        if (entity->IsType(MWreck::kTypeCode)) found.push_back(static_cast<MWreck*>(entity));
    return found;
}

} // namespace

TEST_F(LandVehicleTest, TheClassOfTheKindMakesLandVehicles) {
    ASSERT_TRUE(script.Run("VehicleClass = {[21] = {Type = 'LandVehicle', Smoke = 2.5}}"));
    auto* landClass = dynamic_cast<MLandVehicleClass*>(GetVehicleClass(21, false));
    ASSERT_NE(landClass, nullptr);
    EXPECT_EQ(landClass->smokeEffect.Get(), nullptr);
    std::unique_ptr<SEntity> made(landClass->CreateUnit());
    auto* vehicle = dynamic_cast<MLandVehicle*>(made.get());
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->VehicleClass(), landClass);
    for (int32_t code : {0, 1, 2, 4, 5, 25})
        EXPECT_TRUE(vehicle->IsType(code)) << code;
    EXPECT_EQ(vehicle->GetCategory(), 14);
    EXPECT_EQ(vehicle->Convoy(), nullptr);
}

TEST_F(LandVehicleTest, MembersTakeTheirOwnDamageOrHandItToTheConvoysFirst) {
    MLandConvoy* own = Make(0.0f);
    trucks[2]->TakeDamage(30.0f);
    EXPECT_EQ(trucks[2]->hp, 70.0f);
    EXPECT_EQ(trucks[0]->hp, 100.0f);
    EXPECT_FLOAT_EQ(own->CollectedDamage(), 30.0f);
    EXPECT_EQ(trucks[1]->Convoy(), own);
    EXPECT_EQ(trucks[1]->ConvoyPosition(), 1);

    trucks.clear();
    MLandConvoy* shared = Make(1.0f);
    trucks[2]->TakeDamage(30.0f);
    EXPECT_EQ(trucks[2]->hp, 100.0f);
    EXPECT_EQ(trucks[0]->hp, 70.0f);
    EXPECT_FLOAT_EQ(shared->CollectedDamage(), 30.0f);
    // The first one's own damage counts once.
    trucks[0]->TakeDamage(10.0f);
    EXPECT_EQ(trucks[0]->hp, 60.0f);
    EXPECT_FLOAT_EQ(shared->CollectedDamage(), 40.0f);
}

TEST_F(LandVehicleTest, ALostMemberLeavesItsSlot) {
    MLandConvoy* convoy = Make(0.0f);
    trucks[1]->Kill(true);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(convoy->Member(1), nullptr);
    EXPECT_EQ(convoy->ActualSize(), 2);
    EXPECT_TRUE(trucks[1]->removalPending);
    EXPECT_EQ(trucks[1]->Convoy(), nullptr);
}

// The members stand beside the convoy under its parent: they go when it goes, with its reason,
// and leave it first, so it counts no losses.
TEST_F(LandVehicleTest, ARemovedConvoyTakesItsMembersWithItsOwnReason) {
    for (const int32_t reason : {KillReason::kHarm, KillReason::kSoft}) {
        trucks.clear();
        MLandConvoy* convoy = Make(0.0f);
        convoy->Remove(reason);
        SEntity::ProcessKillsAndRemovals();
        for (MLandVehicle* truck : trucks) {
            EXPECT_TRUE(truck->removalPending) << reason;
            EXPECT_EQ(truck->killReason, reason) << truck->GetName();
            EXPECT_EQ(truck->Convoy(), nullptr);
        }
        EXPECT_EQ(convoy->ActualSize(), 3);
        EXPECT_EQ(convoy->Member(0), nullptr);
    }
}

TEST(LandVehicleSync, AMessageRetimesByTheSignedTickDifferenceCapped) {
    const struct {
        uint16_t messageTick;
        int32_t now;
        int32_t steps;
    } cases[] = {
        {100, 103, 3},
        {100, 100, 0},
        // Ahead of ours: nothing to catch up.
        {103, 100, 0},
        {static_cast<uint16_t>(40000 + 32000), 40000, 0},
        // Long ago, or garbage: capped.
        {8000, 40000, MLandVehicle::kMaxSyncSteps},
        // Across the 16-bit wrap.
        {65534, 65537, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MLandVehicle::SyncSteps(c.messageTick, c.now), c.steps) << c.messageTick << " " << c.now;
}

TEST_F(LandVehicleTest, TheSavedConvoyLinkMustNameAConvoyAndOneOfItsSlots) {
    MLandConvoy* convoy = Make(0.0f);
    // The record a member saves.
    ASSERT_TRUE(script.Run("saved = {}"));
    {
        cScriptTableWriter writer(script.game.Context().Globals().Field("saved"));
        trucks[1]->Save(writer);
    }
    EXPECT_EQ(script.Text("saved._landVehicle.convoyID"), std::to_string(convoy->Id()));
    EXPECT_EQ(script.Text("saved._landVehicle.convoyPosition"), "1");

    auto* loner = script.Adopt(new MLandVehicle(), "Loner", MLandVehicle::kTypeCode, {});
    const auto read = [&](const std::string& record) {
        EXPECT_TRUE(script.Run("record = " + record)) << script.lastError;
        loner->ReadSaveRecord(script.game.Context().Globals().Field("record"));
    };
    read("saved._landVehicle");
    EXPECT_EQ(loner->Convoy(), convoy);
    EXPECT_EQ(loner->ConvoyPosition(), 1);
    // A place outside the slots is ignored; an id of another kind is refused.
    read("{convoyID = " + std::to_string(convoy->Id()) + ", convoyPosition = 3}");
    EXPECT_EQ(loner->Convoy(), convoy);
    EXPECT_EQ(loner->ConvoyPosition(), -1);
    read("{convoyID = " + std::to_string(trucks[0]->Id()) + ", convoyPosition = 0}");
    EXPECT_EQ(loner->Convoy(), nullptr);
    EXPECT_EQ(loner->ConvoyPosition(), -1);
}

TEST_F(LandVehicleTest, ChimneysSmokeWhileTheVehicleLives) {
    ASSERT_TRUE(script.Run("Effects = {[6] = {Name = 'Exhaust', Q = {Type = 'Flare'}}}\n"
                           "VehicleClass = {[22] = {Type = 'LandVehicle', Smoke = 6}, [23] = {Type = 'LandVehicle'}}"));
    auto* smoky = dynamic_cast<MLandVehicleClass*>(GetVehicleClass(22, false));
    ASSERT_NE(smoky, nullptr);
    smoky->chimneyPoints = {{0.5f, 3.0f, -1.0f}, {-0.5f, 3.0f, -1.0f}};
    auto* truck = script.Adopt(static_cast<MLandVehicle*>(smoky->CreateUnit()), "Smoky", MLandVehicle::kTypeCode, {});
    EXPECT_EQ(truck->SmokeCount(), 2);
    truck->killReason = KillReason::kHarm;
    truck->OnKilled();
    EXPECT_EQ(truck->SmokeCount(), 0);
    // A class without smoke, or without chimneys, starts none.
    auto* plain = dynamic_cast<MLandVehicleClass*>(GetVehicleClass(23, false));
    ASSERT_NE(plain, nullptr);
    plain->chimneyPoints = {{0.0f, 2.0f, 0.0f}};
    EXPECT_EQ(script.Adopt(static_cast<MLandVehicle*>(plain->CreateUnit()), "Plain", MLandVehicle::kTypeCode, {})
                  ->SmokeCount(),
              0);
}

TEST_F(LandVehicleTest, DestroyedByDamageItLeavesItsWreckWhereItStood) {
    MWreckClass::ClearAll();
    ASSERT_TRUE(script.Run("WreckClass = {TruckWreck = {Remain = {TimeMin = 5, TimeMax = 5}}}\n"
                           "VehicleClass = {[24] = {Type = 'LandVehicle', Wreck = 'TruckWreck'},\n"
                           "  [25] = {Type = 'LandVehicle', Wreck = 'NoSuchWreck'},\n"
                           "  [26] = {Type = 'LandVehicle', Wreck = 7}, [27] = {Type = 'LandVehicle'}}"));
    std::vector<MLandVehicleClass*> classes;
    for (int32_t index : {24, 25, 26, 27}) {
        classes.push_back(dynamic_cast<MLandVehicleClass*>(GetVehicleClass(index, false)));
        ASSERT_NE(classes.back(), nullptr) << index;
    }
    MLandVehicleClass* wrecking = classes[0];
    // Loaded with the vehicle's class: the table is released before any vehicle dies.
    ASSERT_TRUE(script.Run("WreckClass = nil"));
    MWreckClass* truckWreck = wrecking->WreckClass();
    ASSERT_NE(truckWreck, nullptr);
    EXPECT_EQ(truckWreck, MWreckClass::Find(cString("truckwreck")));
    // A name the table lacks, a number or nothing: no wreck class, and no record made up for it.
    for (size_t i = 1; i < classes.size(); ++i)
        EXPECT_EQ(classes[i]->WreckClass(), nullptr) << i;
    EXPECT_EQ(MWreckClass::Find(cString("NoSuchWreck")), nullptr);

    WorldOperator& world = *script.game.world.worldObjects;
    const auto wrecks = [&world] { return WrecksIn(world); };
    const auto destroy = [this](MVehicleClass* cls, const char* name, int32_t reason) {
        auto* truck = script.Adopt(static_cast<MLandVehicle*>(cls->CreateUnit()), name, MLandVehicle::kTypeCode,
                                   {40.0f, 2.0f, -25.0f});
        truck->killReason = reason;
        truck->OnKilled();
    };
    // Removed otherwise (by a script) it leaves none.
    destroy(wrecking, "Removed", KillReason::kSoft);
    EXPECT_TRUE(wrecks().empty());
    destroy(GetVehicleClass(25, false), "Unwrecked", KillReason::kHarm);
    EXPECT_TRUE(wrecks().empty());
    destroy(wrecking, "Destroyed", KillReason::kHarm);
    const std::vector<MWreck*> left = wrecks();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->WreckClass(), truckWreck);
    const cVector3 at = left[0]->GetWorldPosition();
    EXPECT_FLOAT_EQ(at.x, 40.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_FLOAT_EQ(at.z, -25.0f);
    DeleteEntityTree(left[0]);
    // Once the registries are cleared the class answers none rather than a stale record.
    MWreckClass::ClearAll();
    EXPECT_EQ(wrecking->WreckClass(), nullptr);
}

// A landing troop's decorative model of the vehicle, blown apart, leaves the same wreck where it
// stood, once, as it leaves the world; a class without a wreck leaves none.
TEST_F(LandVehicleTest, ADestroyedModelOfTheVehicleLeavesTheClassWreck) {
    MWreckClass::ClearAll();
    ASSERT_TRUE(script.Run("WreckClass = {TruckWreck = {}}\n"
                           "VehicleClass = {[24] = {Type = 'LandVehicle', Wreck = 'TruckWreck'},\n"
                           "  [27] = {Type = 'LandVehicle'}}"));
    WorldOperator& world = *script.game.world.worldObjects;
    const auto wrecks = [&world] { return WrecksIn(world); };
    const auto blowUp = [&world](MVehicleClass* cls) {
        auto* model = static_cast<SVehicleModel*>(cls->GetVehicleModelClass()->CreateEntity());
        cMatrix4 at = cMatrix4::Identity();
        at.SetTranslation({-12.0f, 1.5f, 70.0f});
        model->AddToScene(nullptr, &world, at);
        model->Activate();
        model->AddDamage(60.0f);
        model->AddDamage(60.0f);
        EXPECT_TRUE(model->removalPending);
    };
    blowUp(GetVehicleClass(27, false));
    EXPECT_TRUE(wrecks().empty());
    blowUp(GetVehicleClass(24, false));
    const std::vector<MWreck*> left = wrecks();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_STREQ(left[0]->WreckClass()->Name().CStr(), "TruckWreck");
    const cVector3 at = left[0]->GetWorldPosition();
    EXPECT_FLOAT_EQ(at.x, -12.0f);
    EXPECT_FLOAT_EQ(at.y, 1.5f);
    EXPECT_FLOAT_EQ(at.z, 70.0f);
    DeleteEntityTree(left[0]);
    MWreckClass::ClearAll();
}

TEST_F(LandVehicleTest, TheSyncIntervalGrowsWithTheObserversDistance) {
    auto* truck = script.Adopt(new MLandVehicle(), "Truck", MLandVehicle::kTypeCode, {});
    MNetEntity* net = truck->GetNetEntity();
    ASSERT_NE(net, nullptr);
    GetWorldClock().stepCounter = 5000;
    // The observer plays position 3.
    PlayerRecord& player = *script.game.world.players[3];
    // No fresh camera report: the plain distance counts.
    player.cameraTick = -1000000;
    MNetObserver observer;
    observer.player = &player;
    // A message is due once the interval has passed since the last: one tick earlier it is not.
    const struct {
        float distance;
        int32_t interval;
    } cases[] = {{0.0f, 1}, {200.0f, 3}, {350.0f, 4}, {500.0f, 5}, {1000.0f, 12}, {2000.0f, 20}, {6000.0f, 20}};
    for (const auto& c : cases) {
        player.cameraPosition = {c.distance, 0.0f, 0.0f};
        observer.lastSyncTick = 5000 - c.interval;
        truck->ComputeUnitSync(observer);
        EXPECT_EQ(net->syncLevel, 1) << c.distance;
        observer.lastSyncTick = 5000 - c.interval + 1;
        truck->ComputeUnitSync(observer);
        EXPECT_EQ(net->syncLevel, 0) << c.distance;
    }
    // The player holding one of its roles is always due.
    truck->SetRoleOwner(2, 3);
    player.cameraPosition = {5000.0f, 0.0f, 0.0f};
    truck->ComputeUnitSync(observer);
    EXPECT_EQ(net->syncLevel, 64);
    MNetSyncQueue::Get().Clear();
    GetWorldClock().stepCounter = 0;
}
