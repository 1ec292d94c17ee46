#include "scene/DebugFlags.h"

#include "core/SingletonRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

int32_t Registrations(const cSingletonBase* flags) {
    const auto& entries = GetSingletonRegistry()->Entries();
    return static_cast<int32_t>(std::count(entries.begin(), entries.end(), flags));
}

} // namespace

TEST(DebugFlagsTest, MadeOnceWithItsDefaultsAndAgainAfterTeardown) {
    cDebugFlags* flags = GetDebugFlags();
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->showBoundings, 0);
    EXPECT_EQ(flags->shadow, 1);
    EXPECT_EQ(flags->logRenderNodes, 0);
    EXPECT_EQ(GetDebugFlags(), flags);
    EXPECT_EQ(Registrations(flags), 1);
    flags->showBoundings = 1;

    DestroySingletons();
    EXPECT_EQ(cDebugFlags::Instance(), nullptr);
    cDebugFlags* fresh = GetDebugFlags();
    EXPECT_EQ(fresh->showBoundings, 0);
    EXPECT_EQ(Registrations(fresh), 1);
    DestroySingletons();
}
