// The demo's gunnery range (demo03): the target tug lets go of its two drogues over the party's
// destroyer, each opens under its parachute into a target of the other side, which falls at the
// parachute's terminal speed and is gone in the sea; the cargo ship lies in the neutral
// headquarters' landing range until its side holds the building, its depth-charge thrower showing
// its charge while it is loaded. The application runs demo03 headless in this process with
// "fixfps" (one 50 ms world step a frame); nothing on the range draws a random number that changes
// what is checked here but the thrower's reload time, which the check reads.
#include "app/Game.h"

#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "scene/3dNode.h"
#include "units/buildings/CommandBuilding.h"
#include "units/devices/Gun.h"
#include "units/classes/VehicleClass.h"
#include "units/naval/CargoShip.h"
#include "units/weapons/DummyObject.h"
#include "units/weapons/DummyTargetVehicle.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

class DemoGunneryRangeTest : public cDemoGameFixture {
protected:
    static const std::list<SEntity*>& Listed(int32_t code) { return g_World->worldObjects->TypeList(code); }
    // The log's lines that hold the text.
    static int32_t Count(const std::string& text) {
        std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
        const std::vector<std::string>& lines = cDebugLogCapture::Lines();
        return static_cast<int32_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
};

} // namespace

TEST_F(DemoGunneryRangeTest, TheTugsDroguesOpenIntoTargetsOfTheOtherSideThatFallAtTheParachutesSpeed) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond, true, "demo03.scn"));
    auto* freighter = dynamic_cast<MCargoShip*>(FindEntity("freighter"));
    ASSERT_NE(freighter, nullptr) << "the cargo class makes a cargo ship";
    EXPECT_EQ(freighter->GetCategory(), 5);
    auto* headquarters = dynamic_cast<MCommandBuilding*>(FindEntity("cb_island"));
    ASSERT_NE(headquarters, nullptr);
    ASSERT_EQ(headquarters->party, 2);

    // The decoys by their ids, the drogues each opened into, and what each drogue did.
    std::set<int32_t> decoyIds;
    std::map<SEntity*, int32_t> drogues;
    std::map<int32_t, float> terminalSpeed;
    float foreignTimer = 0.0f;
    float ownTimer = 0.0f;
    int32_t frames = 0;
    for (; frames < 1400; ++frames) {
        Frame(50000);
        for (SEntity* entity : Listed(MDummyTargetEntity::kTypeCode))
            if (auto* decoy = dynamic_cast<MDummyTargetEntity*>(entity)) {
                decoyIds.insert(decoy->dummyObjectID);
                // It hangs upright under the tug and after it (the step of the fall tilts it a little).
                EXPECT_GT(decoy->localMatrix.Axis(1).y, 0.999f);
            }
        for (SEntity* entity : Listed(MDummyTargetVehicle::kTypeCode)) {
            auto* drogue = dynamic_cast<MDummyTargetVehicle*>(entity);
            if (!drogue || drogues.count(drogue)) continue;
            drogues[drogue] = drogue->dummyObjectId;
            // The tug is party 0: its drogue is the other side's.
            EXPECT_EQ(drogue->party, 1);
            EXPECT_STREQ(drogue->VehicleClass()->Name().CStr(), "units.targetdrogue");
        }
        // Fully open, the parachute holds the fall where gravity's 9.81 x 0.05 a step and the drag's
        // 0.05 x 1 x 0.8 = 4 % a step balance: v = (v - 0.4905) x 0.96, so v = -11.772 m/s.
        for (SEntity* entity : Listed(MDummyTargetVehicle::kTypeCode))
            if (auto* drogue = dynamic_cast<MDummyTargetVehicle*>(entity); drogue && drogue->openState >= 1.0f)
                terminalSpeed[drogue->dummyObjectId] = drogue->velocity.y;
        // Lying still, the cargo ship looks for a foreign building's landing range once its timer
        // passes 1 s: the neutral headquarters restarts it each time, the own one no longer does.
        (headquarters->party == 2 ? foreignTimer : ownTimer) =
            std::max(headquarters->party == 2 ? foreignTimer : ownTimer, freighter->checkTimer);
        if (drogues.size() == 2 && Listed(MDummyTargetVehicle::kTypeCode).empty() && headquarters->party == 0 &&
            ownTimer > 1.9f)
            break;
    }
    EXPECT_LT(frames, 1400);
    // Both drogues went, each with its own id, and each drogue stands in for its decoy: the decoy
    // was taken out of play as the drogue took its id.
    EXPECT_EQ(decoyIds.size(), 2u);
    ASSERT_EQ(drogues.size(), 2u);
    for (const auto& [drogue, id] : drogues)
        EXPECT_EQ(decoyIds.count(id), 1u) << id;
    EXPECT_TRUE(Listed(MDummyTargetEntity::kTypeCode).empty());
    ASSERT_EQ(terminalSpeed.size(), 2u);
    for (const auto& [id, speed] : terminalSpeed)
        EXPECT_NEAR(speed, -11.772f, 0.02f) << id;
    // Nothing shoots at them on the range: both come down in the sea.
    EXPECT_EQ(Count("in the sea"), 2);
    EXPECT_EQ(Count("hit on the fly"), 0);
    // 1 s and a step at most before each restart while the building was foreign; up to 2 s after.
    EXPECT_GT(foreignTimer, 1.0f);
    EXPECT_LE(foreignTimer, 1.0f + 0.05f + 1e-4f);
    EXPECT_GT(ownTimer, 1.9f);
    EXPECT_LE(ownTimer, 2.0f + 1e-4f);

    // The cargo ship's depth-charge thrower shows its charge on the arbor (its muzzle, 1.25 m up
    // the mount) while it is loaded, none from the throw until it has reloaded 8 to 10 s later.
    MGun* thrower = nullptr;
    for (SEntity* child = freighter->firstChild; child && !thrower; child = child->nextSibling)
        thrower = dynamic_cast<MGun*>(child);
    ASSERT_NE(thrower, nullptr);
    ASSERT_EQ(thrower->BarrelCount(), 1);
    c3dNode* charge = thrower->LoadedShellNode(0);
    ASSERT_NE(charge, nullptr);
    EXPECT_NE(charge->GetParent(), nullptr);
    EXPECT_NEAR(charge->GetLocalMatrix().Translation().y, 1.25f, 1e-5f);
    ASSERT_EQ(thrower->FireBarrel(true, 0.0f, 0.0f), 1);
    EXPECT_EQ(thrower->LoadedShellNode(0), nullptr);
    const float reload = thrower->reloadTime[0];
    EXPECT_GE(reload, 8.0f);
    EXPECT_LE(reload, 10.0f);
    int32_t loadedAfter = 0;
    while (!thrower->LoadedShellNode(0) && loadedAfter < 220) {
        Frame(50000);
        ++loadedAfter;
    }
    // The countdown passes 0 in the step after the reload time's last whole step.
    EXPECT_EQ(loadedAfter, static_cast<int32_t>(std::floor(reload / 0.05f)) + 1);
    EXPECT_NE(thrower->LoadedShellNode(0), nullptr);
    // Loaded by a script (a time of exactly 0, as GunForceFire and ReloadTorpedoes load), the
    // charge is back at once.
    ASSERT_EQ(thrower->FireBarrel(true, 0.0f, 0.0f), 1);
    ASSERT_EQ(thrower->LoadedShellNode(0), nullptr);
    thrower->SetReloadTime(0, 0.0f, false);
    EXPECT_NE(thrower->LoadedShellNode(0), nullptr);
}
