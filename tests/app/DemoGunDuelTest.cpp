// The demo's escort and raider, with their shipped guns, bots and tuning and no script firing for
// either, engage each other on their own: each weapon director picks the other as its artillery
// target (logging it once), the artillery gunners lead and range their shells, and the exchange
// goes on until one of the two is sunk. The raider is left with a few hit points so that the duel
// ends within the test's frames; the random streams start from a fixed seed. The application runs
// demo01 headless in this process with "fixfps" (one 50 ms world step a frame).
#include "app/Game.h"

#include "core/random/RandomThreads.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "units/Ship.h"

#include <gtest/gtest.h>

namespace {

class DemoGunDuelTest : public cDemoGameFixture {
protected:
    void Frame() { cDemoGameFixture::Frame(50000); }
};

} // namespace

TEST_F(DemoGunDuelTest, TheEscortAndTheRaiderExchangeFireUntilOneSinks) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    for (int32_t stream = 0; stream < kRandomStreams; ++stream)
        SeedRandom(stream, 1234u + static_cast<uint32_t>(stream));
    MShip* escort = MShip::FromEntity(FindEntity("escort"));
    MShip* raider = MShip::FromEntity(FindEntity("raider"));
    ASSERT_NE(escort, nullptr);
    ASSERT_NE(raider, nullptr);
    // The mission keeps the raider afloat while it takes the island's headquarters; this duel is
    // fought without that.
    raider->SetInvincible(0.0f);
    raider->hp = 250.0f;
    int32_t frames = 0;
    for (; frames < 2400 && !escort->deadMeat && !raider->deadMeat && raider->hp > 0.0f && escort->hp > 0.0f; ++frames)
        Frame();
    EXPECT_TRUE(log.Has("MUnitHelperBot raider: target escort"));
    EXPECT_TRUE(log.Has("MUnitHelperBot escort: target raider"));
    EXPECT_TRUE(log.Has("Projectile Shell 127mm from raider"));
    EXPECT_TRUE(raider->deadMeat || raider->hp <= 0.0f || escort->deadMeat || escort->hp <= 0.0f)
        << "after " << frames << " frames: escort " << escort->hp << ", raider " << raider->hp;
}
