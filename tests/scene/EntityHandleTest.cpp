#include "scene/EntityHandle.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class cHeld : public SEntityHandle {};

TEST(EntityHandleTest, WeakHoldersSeeTheObjectGoAndKeepTheRecordUntilTheyLetGo) {
    const int32_t before = SEntityHandleRecord::LiveCount();
    auto* object = new cHeld;
    SEntityHandleRecord* weak = object->HandleRecord();
    ASSERT_NE(weak, nullptr);
    EXPECT_EQ(weak->Target(), object);
    EXPECT_EQ(weak->RefCount(), 1);
    EXPECT_EQ(object->RefCount(), 1);

    weak->AddRef();
    object->Release();
    EXPECT_EQ(weak->Target(), nullptr);
    EXPECT_EQ(weak->RefCount(), 1);
    EXPECT_EQ(SEntityHandleRecord::LiveCount(), before + 1);
    weak->Release();
    EXPECT_EQ(SEntityHandleRecord::LiveCount(), before);
}

TEST(EntityHandleTest, RecordsAreDroppedOnAnyThread) {
    const int32_t before = SEntityHandleRecord::LiveCount();
    std::vector<cHeld*> objects(300);
    for (auto*& object : objects) {
        object = new cHeld;
        object->HandleRecord()->AddRef();
    }
    std::vector<SEntityHandleRecord*> records;
    for (auto* object : objects)
        records.push_back(object->HandleRecord());
    std::thread killer([&] {
        for (auto* object : objects)
            object->Release();
    });
    std::thread dropper([&] {
        for (auto* record : records)
            record->Release();
    });
    killer.join();
    dropper.join();
    EXPECT_EQ(SEntityHandleRecord::LiveCount(), before);
}

} // namespace
