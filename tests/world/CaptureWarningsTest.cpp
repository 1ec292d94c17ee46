// The command buildings' capture warnings: the ids composed from how the local party sees a change
// of hands or a ship near a building, and their report in a multiplayer match.
#include "world/CaptureWarnings.h"
#include "core/SingletonRegistry.h"
#include "support/DebugLogCapture.h"
#include "support/WarningManagerCleanup.h"
#include "world/GameWorld.h"
#include "world/WarningDisplay.h"
#include "world/WarningManager.h"
#include "world/entity/Entity.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t kLocalParty = 0;
constexpr int32_t kLocalPlayer = 3;

CaptureChange Change(int32_t party, int32_t knockout, int32_t before, bool base) {
    CaptureChange change;
    change.party = party;
    change.knockoutParty = knockout;
    change.partyBefore = before;
    change.base = base;
    return change;
}

} // namespace

TEST(CaptureWarnings, AChangeOfHandsComposesItsIdFromTheLocalPartysView) {
    const auto with = [](CaptureChange change, auto edit) {
        edit(change);
        return change;
    };
    const struct {
        CaptureChange change;
        const char* id;
    } rows[] = {
        // Neutralised: an enemy's building, then one of ours.
        {Change(2, 1, 1, false), "capturecommandbuildingneutralizenmysupply"},
        {Change(2, 1, 1, true), "capturecommandbuildingneutralizenmybase"},
        {with(Change(2, 1, 1, true), [](auto& c) { c.playerShipInRange = true; }),
         "capturecommandbuildingneutralizenmybaseplayer"},
        {Change(2, 0, 0, false), "capturecommandbuildingneutralizeown"},
        {with(Change(2, 0, 0, true), [](auto& c) { c.ownerBefore = kLocalPlayer, c.localBuildings = 1; }),
         "capturecommandbuildingneutralizeownbaseoneleft"},
        {with(Change(2, 0, 0, true), [](auto& c) { c.ownerBefore = kLocalPlayer, c.localBuildings = 0; }),
         "capturecommandbuildingneutralizeownbaselast"},
        {with(Change(2, 0, 0, true), [](auto& c) { c.ownerBefore = kLocalPlayer, c.localBuildings = 2; }),
         "capturecommandbuildingneutralizeownbaseplayer"},
        {with(Change(2, 0, 0, true), [](auto& c) { c.ownerBefore = 5, c.localBuildings = 1; }),
         "capturecommandbuildingneutralizeownbase"},
        // Taken from neutral (never knocked out), by us or the enemy.
        {with(Change(0, 2, 2, true), [](auto& c) { c.owner = kLocalPlayer; }),
         "capturecommandbuildingcapneutownbaseplayer"},
        {with(Change(0, 2, 2, true), [](auto& c) { c.owner = 6; }), "capturecommandbuildingcapneutownbase"},
        {Change(0, 2, 2, false), "capturecommandbuildingcapneutownsupply"},
        {Change(1, 2, 2, true), "capturecommandbuildingcapneutnmybase"},
        {Change(1, 2, 2, false), "capturecommandbuildingcapneutnmysupply"},
        // Taken after a knock-out from neutral, and straight from a party.
        {Change(0, 1, 2, false), "capturecommandbuildingcapnmyownsupply"},
        {Change(1, 0, 0, true), "capturecommandbuildingcap"},
        // Still neutral.
        {Change(2, 2, 2, true), "capturecommandbuilding"},
        {Change(2, 1, 2, true), "capturecommandbuilding"},
        {with(Change(2, 1, 1, false), [](auto& c) { c.commandBuilding = false; }), "captureneutralizenmysupply"},
    };
    for (const auto& r : rows)
        EXPECT_STREQ(CaptureChangeId(r.change, kLocalParty, kLocalPlayer).CStr(), r.id) << r.id;
}

TEST(CaptureWarnings, AShipNearABuildingComposesTheRangeIds) {
    SEntity building, ship;
    const struct {
        CaptureRange range;
        const char* id;
    } rows[] = {
        {{nullptr, &ship, true}, "captureshiprange"},
        {{nullptr, &ship, false}, ""},
        {{&building, nullptr, false, true, true, true}, "captureshipbaseown"},
        {{&building, nullptr, false, false, false, true}, "captureshipsupplynmy"},
        {{&building, nullptr, false, true, true, false}, ""},
        {{&building, &ship, true, true, true, true}, ""},
    };
    for (const auto& r : rows)
        EXPECT_STREQ(CaptureRangeId(r.range).CStr(), r.id) << r.id;
}

namespace {

struct LocalPartyUnits : cWarningUnitInfo {
    int32_t LocalParty() const override { return kLocalParty; }
    int32_t ReconRelation(const SEntity*) const override { return 0; }
    bool IsIdentified(const SEntity*) const override { return true; }
    bool IsSmallCraft(const SEntity*) const override { return false; }
    cString ClassName(const SEntity*) const override { return cString(); }
    cString CategoryName(const SEntity*) const override { return cString(); }
    bool IsRadioMessage(const cString&) const override { return false; }
    bool IsPlayerUnit(const SEntity*) const override { return false; }
};

} // namespace

TEST(CaptureWarnings, OnlyAKnownIdOfAMultiplayerMatchIsReported) {
    cDebugLogCapture log;
    GameWorld world;
    world.SetLocalPlayerSlot(0);
    LocalPartyUnits units;
    SetWarningUnitInfo(&units);
    WarningManager* manager = GetWarningManager();
    manager->Texts().messages[cString("capturecommandbuildingcapneutownsupply")] = {cString("m1")};
    GetWorldClock().worldTime = 10.0f;
    SEntity building;
    building.active = true;
    CaptureChange known = Change(0, 2, 2, false);
    known.building = &building;
    CaptureChange unknown = Change(1, 2, 2, false);
    unknown.building = &building;

    OnCaptureChange(*manager, known, false);
    EXPECT_TRUE(manager->WaitingIds().empty());
    OnCaptureChange(*manager, unknown, true);
    EXPECT_TRUE(log.Has("---WarningManager invalid Message--- 1"));
    EXPECT_TRUE(manager->WaitingIds().empty());
    OnCaptureChange(*manager, known, true);
    EXPECT_TRUE(log.Has("Capture warning msg"));
    ASSERT_EQ(manager->WaitingIds().size(), 1u);
    EXPECT_STREQ(manager->WaitingIds()[0].CStr(), "capturecommandbuildingcapneutownsupply");

    DeleteWarningManager(manager);
    GetWorldClock().worldTime = 0.0f;
}
