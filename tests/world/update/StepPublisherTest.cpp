#include "world/update/StepPublisher.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Notes its number in the walk's log; may unregister or delete another publisher, or register a
// third, from its Publish.
class cLoggingPublisher : public cStepPublisher {
public:
    cLoggingPublisher(int32_t number, std::vector<int32_t>& log) : number(number), log(log) {}
    void Publish() override {
        log.push_back(number);
        inBatch = InStepBatch();
        if (unregister) unregister->Unregister();
        if (remove) remove->reset();
        if (add) add->Register();
    }
    int32_t number;
    std::vector<int32_t>& log;
    bool inBatch = true;
    cStepPublisher* unregister = nullptr;
    std::unique_ptr<cLoggingPublisher>* remove = nullptr;
    cStepPublisher* add = nullptr;
};

} // namespace

TEST(StepPublisherTest, PublishersPublishInTheOrderTheyRegisteredOutsideTheBatch) {
    std::vector<int32_t> log;
    cLoggingPublisher a(1, log), b(2, log), c(3, log);
    c.Register();
    a.Register();
    b.Register();
    // A second registration neither moves nor doubles it.
    c.Register();
    EXPECT_FALSE(InStepBatch());
    PublishStepValues();
    EXPECT_EQ(log, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_FALSE(a.inBatch);
    b.Unregister();
    EXPECT_FALSE(b.IsRegistered());
    log.clear();
    PublishStepValues();
    EXPECT_EQ(log, (std::vector<int32_t>{3, 1}));
    {
        cStepBatchScope batch;
        EXPECT_TRUE(InStepBatch());
    }
    EXPECT_FALSE(InStepBatch());
}

// A publisher that takes the next one off the list, or deletes it, during the walk: the walk passes
// over it and goes on with the one after. One registered during the walk is published by it.
TEST(StepPublisherTest, TheWalkSkipsPublishersThatLeaveDuringItAndTakesThoseThatJoin) {
    std::vector<int32_t> log;
    cLoggingPublisher a(1, log), c(3, log), d(4, log), e(5, log);
    auto b = std::make_unique<cLoggingPublisher>(2, log);
    a.Register();
    b->Register();
    c.Register();
    d.Register();
    a.unregister = b.get();
    c.remove = &b;
    c.unregister = &d;
    c.add = &e;
    PublishStepValues();
    EXPECT_EQ(log, (std::vector<int32_t>{1, 3, 5}));
    // Deleting a publisher that already left the list is safe too.
    EXPECT_EQ(b, nullptr);
    log.clear();
    a.unregister = nullptr;
    c.unregister = nullptr;
    c.remove = nullptr;
    c.add = nullptr;
    PublishStepValues();
    EXPECT_EQ(log, (std::vector<int32_t>{1, 3, 5}));
}
