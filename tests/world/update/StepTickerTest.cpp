#include "world/update/StepTicker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A ticker whose tick logs its name and then runs the test's action.
class cTestTicker : public cStepTicker {
public:
    cTestTicker(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void Tick(float dt) override {
        log.push_back(name);
        if (action) action();
    }

    std::string name;
    std::vector<std::string>& log;
    std::function<void()> action;
};

using Log = std::vector<std::string>;

} // namespace

TEST(StepTicker, WithoutKeepATickerIsTickedOnceWithKeepUntilItUnregisters) {
    Log log;
    cTestTicker once("once", log);
    cTestTicker kept("kept", log);
    once.Register(false);
    kept.Register(true);
    RunStepTickers(0.05f);
    RunStepTickers(0.05f);
    EXPECT_FALSE(once.IsRegistered());
    kept.Unregister();
    RunStepTickers(0.05f);
    EXPECT_EQ(log, (Log{"once", "kept", "kept"}));
}

TEST(StepTicker, ATickerThatUnregistersOrDeletesItselfLeavesTheWalkIntact) {
    Log log;
    auto doomed = std::make_unique<cTestTicker>("doomed", log);
    cTestTicker quitter("quitter", log);
    cTestTicker after("after", log);
    doomed->action = [&] { doomed.reset(); };
    quitter.action = [&] { quitter.Unregister(); };
    doomed->Register(true);
    quitter.Register(true);
    after.Register(true);
    RunStepTickers(0.05f);
    RunStepTickers(0.05f);
    EXPECT_EQ(log, (Log{"doomed", "quitter", "after", "after"}));
}

TEST(StepTicker, ATickerThatDeletesTheNextOneSkipsIt) {
    Log log;
    cTestTicker first("first", log);
    auto second = std::make_unique<cTestTicker>("second", log);
    cTestTicker third("third", log);
    first.action = [&] { second.reset(); };
    first.Register(true);
    second->Register(true);
    third.Register(true);
    RunStepTickers(0.05f);
    EXPECT_EQ(log, (Log{"first", "third"}));
}

TEST(StepTicker, TickersRegisteredDuringAWalkStartWithTheNextStep) {
    Log log;
    cTestTicker host("host", log);
    cTestTicker guest("guest", log);
    cTestTicker again("again", log);
    host.action = [&] { guest.Register(false); };
    // Leaving and joining again in every tick must not keep one walk going.
    again.action = [&] {
        again.Unregister();
        again.Register(false);
    };
    host.Register(false);
    again.Register(false);
    RunStepTickers(0.05f);
    EXPECT_EQ(log, (Log{"host", "again"}));
    RunStepTickers(0.05f);
    EXPECT_EQ(log, (Log{"host", "again", "guest", "again"}));
}
