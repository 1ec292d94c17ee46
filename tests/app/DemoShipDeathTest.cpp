// The demo mission's escort destroyer, with its shipped class, model and tuning, is sunk where it
// sails: at zero hit points it either burns and sinks whole, or breaks in two and both halves
// flood and sink; with a break certain, its model's bow and stern halves break. Every part goes
// below the kill depth and leaves the world, and the sinking hull leaves floating debris from the
// shipped debris models when the tuning has debris on. The application runs demo01 headless in
// this process with "fixfps" (one 50 ms world step a frame).
#include "app/Game.h"

#include "physics/dynamics/Body.h"
#include "support/DemoGameFixture.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "scene/3dNode.h"
#include "units/naval/ShipHull.h"
#include "units/naval/ShipPiece.h"
#include "world/ObjectIds.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/DebrisManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

class DemoShipDeathTest : public cDemoGameFixture {
protected:
    void Frame() { cDemoGameFixture::Frame(50000); }
    static MShip* FindShip(const char* name) { return MShip::FromEntity(FindEntity(name)); }
    static std::vector<MShipPiece*> Pieces() {
        std::vector<MShipPiece*> pieces;
        for (MShipPiece* piece = MShipPiece::FirstPiece(); piece; piece = piece->NextPiece())
            pieces.push_back(piece);
        return pieces;
    }
};

} // namespace

TEST_F(DemoShipDeathTest, TheEscortAtZeroHitPointsSinksWholeOrInTwoHalvesAndEveryPartGoes) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    // The derelict that the mission sinks in the bay is taken away first: its halves would count
    // among the escort's.
    if (SEntity* hulk = FindEntity("hulk")) hulk->Remove(KillReason::kSoft);
    MShip* escort = FindShip("escort");
    ASSERT_NE(escort, nullptr);
    const uint16_t escortId = escort->Id();
    MShipGlobals* globals = GetShipGlobals();
    ASSERT_NE(globals, nullptr);
    const float killDepth = globals->water.killDepth;
    // Certain to break when its hull has the bow and stern halves a break needs; without them it
    // sinks whole.
    globals->physics.wreckChance = 1.0f;
    // Let it get under way first.
    for (int32_t i = 0; i < 100; ++i)
        Frame();
    const bool breaks = escort->hull && escort->hull->GetFrontNode() && escort->hull->GetBackNode();
    EXPECT_TRUE(breaks) << "the demo destroyer's model has lost its bow and stern halves";
    escort->AddDamage(escort->hp + 1.0f);

    bool brokeInTwo = false;
    size_t mostDebris = 0;
    float lowestHull = 0.0f;
    std::vector<float> lowestPiece;
    bool gone = false;
    // Once the ship has left the world its memory may hold something else.
    bool shipThere = true;
    for (int32_t frame = 0; frame < 20 * 900 && !gone; ++frame) {
        Frame();
        shipThere = shipThere && GetObjectById(escortId) == escort;
        if (shipThere) {
            EXPECT_TRUE(escort->deadMeat);
            lowestHull = std::min(lowestHull, escort->GetWorldPosition().y);
        }
        const std::vector<MShipPiece*> pieces = Pieces();
        if (!pieces.empty() && !brokeInTwo) {
            brokeInTwo = true;
            // Both halves float on a body of their own, each knowing the other.
            ASSERT_EQ(pieces.size(), 2u);
            EXPECT_EQ(pieces[0]->partner, pieces[1]);
            EXPECT_EQ(pieces[1]->partner, pieces[0]);
            lowestPiece.assign(2, 0.0f);
            for (MShipPiece* piece : pieces) {
                ASSERT_NE(piece->GetBody(), nullptr);
                EXPECT_GT(piece->size.z, 40.0f);
                ASSERT_NE(piece->node, nullptr);
                EXPECT_TRUE(std::strcmp(piece->node->GetName().CStr(), "ELELLYE") == 0 ||
                            std::strcmp(piece->node->GetName().CStr(), "HATULLYA") == 0);
            }
        }
        if (brokeInTwo) {
            EXPECT_LE(pieces.size(), 2u);
            for (size_t i = 0; i < pieces.size() && i < lowestPiece.size(); ++i)
                if (pieces[i]->GetBody())
                    lowestPiece[i] = std::min(lowestPiece[i], pieces[i]->GetBody()->GetTransform().translation.y);
        }
        if (g_World->timedEntities) mostDebris = std::max(mostDebris, g_World->timedEntities->Pieces().size());
        gone = !shipThere && pieces.empty();
    }
    ASSERT_TRUE(gone) << "the ship or a half of it is still afloat after 15 minutes";
    EXPECT_EQ(brokeInTwo, breaks);
    if (breaks) {
        // The second half to go may go in the same frame as the first; each went down before.
        for (float lowest : lowestPiece)
            EXPECT_LT(lowest, killDepth + 15.0f);
    } else {
        EXPECT_LT(lowestHull, killDepth + 15.0f);
    }
    // 0.3 pieces a metre of a hull (or half-hull) 5 m under water, when the tuning spills them.
    if (globals->debrisEnabled) { EXPECT_GE(mostDebris, 10u); }
}
