// The warning manager's ship sounds: the air-raid siren of a ship under orders while an enemy
// aircraft is near, checked every 4 s of game time, and the navigator's collision horn, once per
// ship in 30 s.
#include "core/SingletonRegistry.h"
#include "core/math/Matrix4.h"
#include "environment/Effect.h"
#include "environment/EffectRegistry.h"
#include "gui/core/GuiLayer.h"
#include "support/DebugLogCapture.h"
#include "support/QuietEffectDef.h"
#include "support/WarningManagerCleanup.h"
#include "world/WarningManager.h"
#include "world/entity/Entity.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// The scene as the air-raid check sees it.
struct SceneUnits : cWarningUnitInfo {
    int32_t LocalParty() const override { return 0; }
    int32_t ReconRelation(const SEntity*) const override { return 3; }
    bool IsIdentified(const SEntity*) const override { return false; }
    bool IsSmallCraft(const SEntity*) const override { return false; }
    cString ClassName(const SEntity*) const override { return cString(); }
    cString CategoryName(const SEntity*) const override { return cString(); }
    bool IsRadioMessage(const cString&) const override { return false; }
    bool IsPlayerUnit(const SEntity*) const override { return false; }
    void AirRaidUnits(std::vector<PlacedUnit>& shipList, std::vector<PlacedUnit>& aircraftList) const override {
        shipList = ships;
        aircraftList = aircraft;
    }
    int32_t ReconRelationOf(int32_t party, const SEntity* entity) const override {
        const auto found = relation.find({party, entity});
        return found == relation.end() ? 3 : found->second;
    }

    std::vector<PlacedUnit> ships;
    std::vector<PlacedUnit> aircraft;
    std::map<std::pair<int32_t, const SEntity*>, int32_t> relation;
};

SEntity* MakeUnit(int32_t type, int32_t party) {
    auto* entity = new SEntity();
    entity->SetTypeCode(type);
    entity->active = true;
    entity->party = party;
    entity->SetName(type == EntityType::kShip ? "ship" : "raider");
    return entity;
}

class WarningSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetWarningUnitInfo(&units);
        manager = GetWarningManager();
        horn.Attach(NewQuietEffectDef());
        siren.Attach(NewQuietEffectDef());
        manager->hornEffect = horn;
        manager->airRaidEffect = siren;
        SetWorldTime(100.0f);
        // The ship of party 0 at the origin under orders; the enemy raider 1,999 m away.
        units.ships.push_back({&ship, {0.0f, 0.0f, 0.0f}});
        units.aircraft.push_back({&raider, {0.0f, 0.0f, 1999.0f}});
        units.relation[{0, &raider}] = 1;
    }
    void TearDown() override {
        DeleteWarningManager(manager);
        GetEffectRegistry()->Clear();
        SetWorldTime(0.0f);
    }
    int32_t EffectsOf(const cRefPtr<cEffectDef>& def) const {
        int32_t count = 0;
        cEffectRegistry* registry = GetEffectRegistry();
        for (int32_t i = 0; i < registry->EffectCount(); ++i)
            if (registry->EffectAt(i)->Definition() == def.Get() && !registry->EffectAt(i)->stopped) ++count;
        return count;
    }

    SceneUnits units;
    std::unique_ptr<SEntity> shipHolder{MakeUnit(EntityType::kShip, 0)};
    std::unique_ptr<SEntity> raiderHolder{MakeUnit(EntityType::kPlane, 1)};
    SEntity& ship = *shipHolder;
    SEntity& raider = *raiderHolder;
    cRefPtr<cEffectDef> horn, siren;
    WarningManager* manager = nullptr;
};

} // namespace

TEST_F(WarningSoundsTest, TheCheckRunsOnceMoreThanFourSecondsHaveGatheredAndNeverInAPause) {
    manager->Update(0.0f);
    for (int32_t frame = 0; frame < 4; ++frame)
        manager->Update(1.0f);
    // 4.0 s is not more than 4 s.
    EXPECT_FALSE(manager->SirenSounding(&ship));
    manager->Update(1.0f);
    EXPECT_TRUE(manager->SirenSounding(&ship));
    EXPECT_EQ(EffectsOf(siren), 1);
}

TEST_F(WarningSoundsTest, OnlyAnEnemyAircraftCloserThanTwoKilometresSoundsTheSiren) {
    const struct {
        const char* what;
        float distance;
        int32_t aircraftParty;
        int32_t relation;
        bool alive;
        bool sounds;
    } rows[] = {
        {"enemy at 1,999 m", 1999.0f, 1, 1, true, true},  {"enemy at 2,000 m", 2000.0f, 1, 1, true, false},
        {"own party's plane", 10.0f, 0, 1, true, false},  {"seen as neutral", 10.0f, 1, 2, true, false},
        {"not yet identified", 10.0f, 1, 3, true, false}, {"dead raider", 10.0f, 1, 1, false, false},
    };
    for (const auto& r : rows) {
        // A ship of its own per row: no siren of an earlier row is still sounding for it.
        std::unique_ptr<SEntity> target(MakeUnit(EntityType::kShip, 0));
        units.ships = {{target.get(), {0.0f, 0.0f, 0.0f}}};
        raider.party = r.aircraftParty;
        raider.active = r.alive;
        units.relation[{0, &raider}] = r.relation;
        // The distance is measured in every direction, not along one axis only.
        units.aircraft[0].position = {r.distance * 0.6f, r.distance * 0.8f, 0.0f};
        manager->CheckAirRaids();
        EXPECT_EQ(manager->SirenSounding(target.get()), r.sounds) << r.what;
        manager->OnKill(target.get());
    }
}

TEST_F(WarningSoundsTest, TheSirenStopsAtTheFirstCheckMoreThanTwoSecondsAfterTheRaidAndAKillSilencesIt) {
    manager->CheckAirRaids();
    ASSERT_TRUE(manager->SirenSounding(&ship));
    // Still there: the siren goes on, once.
    SetWorldTime(101.0f);
    manager->CheckAirRaids();
    EXPECT_EQ(EffectsOf(siren), 1);
    units.aircraft.clear();
    SetWorldTime(103.0f);
    manager->CheckAirRaids();
    EXPECT_TRUE(manager->SirenSounding(&ship));
    SetWorldTime(103.5f);
    manager->CheckAirRaids();
    EXPECT_FALSE(manager->SirenSounding(&ship));
    EXPECT_EQ(EffectsOf(siren), 0);

    units.aircraft.push_back({&raider, {0.0f, 0.0f, 100.0f}});
    manager->CheckAirRaids();
    ASSERT_TRUE(manager->SirenSounding(&ship));
    manager->OnKill(&ship);
    EXPECT_FALSE(manager->SirenSounding(&ship));
    EXPECT_EQ(EffectsOf(siren), 0);
}

TEST_F(WarningSoundsTest, AShipSoundsItsHornAtMostOnceIn30Seconds) {
    std::unique_ptr<SEntity> second(MakeUnit(EntityType::kShip, 0));
    manager->PlayCollisionHorn(&ship);
    manager->PlayCollisionHorn(&ship);
    EXPECT_EQ(EffectsOf(horn), 1);
    manager->PlayCollisionHorn(second.get());
    EXPECT_EQ(EffectsOf(horn), 2);
    SetWorldTime(130.0f);
    manager->PlayCollisionHorn(&ship);
    EXPECT_EQ(EffectsOf(horn), 2);
    SetWorldTime(130.5f);
    manager->PlayCollisionHorn(&ship);
    EXPECT_EQ(EffectsOf(horn), 3);
}

TEST_F(WarningSoundsTest, LoadHooksTheScreensVisibilityUpToTheGuiEventUntilTheManagerGoes) {
    cDebugLogCapture log;
    manager->Load();
    ASSERT_NE(cGuiLayer::visibilityObserver, nullptr);
    cGuiLayer::visibilityObserver(cString("Map"), true);
    EXPECT_TRUE(log.Has("event gui Map true"));
    cSingletonRegistry* registry = FindSingletonRegistry();
    if (registry && registry->Contains(manager)) registry->Remove(manager);
    delete manager;
    manager = nullptr;
    EXPECT_EQ(cGuiLayer::visibilityObserver, nullptr);
}
