#include "mission/ObjectiveRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectiveRecordTest, HiddenObjectivesShowOnlyOnceCompleted) {
    using R = ObjectiveRecord;
    struct cCase {
        int32_t type, state;
        bool shown;
    };
    const cCase cases[] = {
        {R::kHidden, R::kActive, false},   {R::kHidden, R::kFailed, false},      {R::kHidden, R::kCompleted, true},
        {R::kSecondary, R::kActive, true}, {R::kSecondary, R::kCompleted, true}, {R::kSecondary, R::kFailed, true},
        {R::kPrimary, R::kFailed, true},   {R::kMarker3, R::kActive, true},
    };
    for (const cCase& c : cases) {
        const ObjectiveRecord record{c.type, c.state};
        EXPECT_EQ(record.IsShown(), c.shown) << c.type << " " << c.state;
        EXPECT_EQ(record.IsActive(), c.state == R::kActive);
    }
}

} // namespace
