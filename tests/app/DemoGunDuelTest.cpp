// The demo's escort and raider, with their shipped guns, bots and tuning and no script firing for
// either, engage each other on their own: each weapon director picks the other as its artillery
// target (logging it once), the artillery gunners lead and range their shells, and the exchange
// goes on until one of the two is sunk. The raider is left with a few hit points so that the duel
// ends within the test's frames; the random streams start from a fixed seed, and a second
// application in the same process, seeded alike, fights the same duel shot for shot. The
// application runs demo01 headless in this process with "fixfps" (one 50 ms world step a frame).
#include "app/Game.h"

#include "core/random/RandomThreads.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "units/Ship.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// How a duel went: its length, both ships' hit points at the end and every shot and hit the log
// told of, in order.
struct sDuel {
    int32_t frames = 0;
    float escortHp = 0.0f;
    float raiderHp = 0.0f;
    bool sunk = false;
    std::vector<std::string> shells;
    std::vector<std::string> lines;
};

class DemoGunDuelTest : public cDemoGameFixture {
protected:
    void Frame() { cDemoGameFixture::Frame(50000); }

    // Call through ASSERT_NO_FATAL_FAILURE.
    void Fight(sDuel& duel) {
        cDebugLogCapture log;
        ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
        for (int32_t stream = 0; stream < 4; ++stream)
            SeedRandom(stream, 1234u + static_cast<uint32_t>(stream));
        MShip* escort = MShip::FromEntity(FindEntity("escort"));
        MShip* raider = MShip::FromEntity(FindEntity("raider"));
        ASSERT_NE(escort, nullptr);
        ASSERT_NE(raider, nullptr);
        raider->hp = 250.0f;
        const auto sunk = [&] {
            return escort->deadMeat || raider->deadMeat || raider->hp <= 0.0f || escort->hp <= 0.0f;
        };
        for (; duel.frames < 2400 && !sunk(); ++duel.frames)
            Frame();
        duel.escortHp = escort->hp;
        duel.raiderHp = raider->hp;
        duel.sunk = sunk();
        std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
        duel.lines = cDebugLogCapture::Lines();
        for (const std::string& line : duel.lines)
            if (line.rfind("Projectile Shell", 0) == 0) duel.shells.push_back(line);
    }
    static bool Has(const sDuel& duel, const std::string& line) {
        for (const std::string& l : duel.lines)
            if (l == line) return true;
        return false;
    }
};

} // namespace

TEST_F(DemoGunDuelTest, TheEscortAndTheRaiderExchangeFireUntilOneSinksAlikeFromTheSameSeed) {
    sDuel first;
    ASSERT_NO_FATAL_FAILURE(Fight(first));
    EXPECT_TRUE(Has(first, "MUnitHelperBot raider: target escort"));
    EXPECT_TRUE(Has(first, "MUnitHelperBot escort: target raider"));
    EXPECT_TRUE(Has(first, "Projectile Shell 127mm from raider"));
    EXPECT_TRUE(first.sunk) << "after " << first.frames << " frames: escort " << first.escortHp << ", raider "
                            << first.raiderHp;

    cDemoGameFixture::TearDown();
    cDemoGameFixture::SetUp();
    app = std::make_unique<cSkeletonAppTessmark>();
    sDuel second;
    ASSERT_NO_FATAL_FAILURE(Fight(second));
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.escortHp, first.escortHp);
    EXPECT_EQ(second.raiderHp, first.raiderHp);
    EXPECT_EQ(second.shells, first.shells);
}
