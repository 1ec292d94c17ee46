#include "units/paths/PathEntities.h"

#include "net/messages/CreateMsgs.h"
#include "net/messages/GroundMsgs.h"
#include "net/messages/MessageTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(NetPathTest, EditsTravelAsMessagesAndBadIndicesAreRefused) {
    NetPath path;
    path.path.AddPoint({0, 0, 0}); // posted and handled locally
    path.path.AddPoint({10, 0, 0});
    path.path.AddPoint({20, 0, 0});
    ASSERT_EQ(path.path.GetPointCount(), 3);

    MPathSetMsg set;
    set.pointIndex = 2;
    set.point = {1, 2, 3};
    path.path.EnsureSegments();
    EXPECT_TRUE(path.HandleMessage(set));
    EXPECT_EQ(path.path.GetPoint(2), (cVector3{1, 2, 3}));
    EXPECT_FALSE(path.path.IsSegmentsValid());

    for (uint32_t index : {4u, 0xFFFFFFFFu, 0x80000000u}) {
        set.pointIndex = index;
        EXPECT_TRUE(path.HandleMessage(set));
        MPathDeleteMsg erase;
        erase.pointIndex = index == 4u ? 3u : index;
        path.HandleMessage(erase);
        MPathInsertMsg insert;
        insert.pointIndex = index;
        path.HandleMessage(insert);
    }
    EXPECT_EQ(path.path.GetPointCount(), 3);
    MPathInsertMsg append;
    append.pointIndex = 3;
    path.HandleMessage(append);
    EXPECT_EQ(path.path.GetPointCount(), 4);

    MPathCreateMsg create;
    EXPECT_FALSE(path.HandleMessage(create));
    EXPECT_EQ(GetEntityPath(&path), &path.path);
    EntityPath carried;
    EXPECT_EQ(GetEntityPath(&carried), &carried.path);
    EXPECT_EQ(GetEntityPath(nullptr), nullptr);
}

} // namespace
