#include "units/paths/PathEntities.h"

#include "core/text/TextLexer.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/GroundMsgs.h"
#include "net/messages/MessageTypes.h"
#include "script/proptree/PropTree.h"
#include "support/InGameFlow.h"
#include "world/entity/EntityPropertySource.h"

#include <gtest/gtest.h>

namespace {

TEST(NetPathTest, EditsTravelAsMessagesAndBadIndicesAreRefused) {
    cInGameFlow inGame;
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

    for (uint32_t index : {4u, 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu}) {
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

    // An insert goes before the point that had its index, a delete moves the later points up;
    // both leave the segments stale.
    path.path.ApplyDelete(3);
    MPathInsertMsg before;
    before.pointIndex = 1;
    before.point = {5, 0, 0};
    path.path.EnsureSegments();
    EXPECT_TRUE(path.HandleMessage(before));
    EXPECT_FALSE(path.path.IsSegmentsValid());
    MPathDeleteMsg first;
    first.pointIndex = 0;
    path.path.EnsureSegments();
    EXPECT_TRUE(path.HandleMessage(first));
    EXPECT_FALSE(path.path.IsSegmentsValid());
    const cVector3 order[] = {{5, 0, 0}, {10, 0, 0}, {1, 2, 3}};
    ASSERT_EQ(path.path.GetPointCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(path.path.GetPoint(i), order[i]) << i;

    MPathCreateMsg create;
    EXPECT_FALSE(path.HandleMessage(create));
    EXPECT_EQ(GetEntityPath(&path), &path.path);
    EntityPath carried;
    EXPECT_EQ(GetEntityPath(&carried), &carried.path);
    EXPECT_EQ(GetEntityPath(nullptr), nullptr);
}

TEST(NetPathTest, TheCreationMessageCarriesEveryPointInOrderAndMakesTheSamePathElsewhere) {
    NetPath host;
    for (const cVector3& p : {cVector3{0, 0, 0}, cVector3{100, 5, 0}, cVector3{100, 0, 100}})
        host.path.ApplyAdd(p);
    MPathCreateMsg create;
    host.FillCreateMessage(create);
    EXPECT_EQ(create.type, MT_PATH_CREATE);
    EXPECT_EQ(create.entityId, host.Id());
    // A replicated path's id travels in the 12 bits of every entity message.
    EXPECT_GE(host.Id(), 1);
    EXPECT_LE(host.Id(), 4095);
    ASSERT_EQ(create.points.size(), 3u);
    EXPECT_EQ(create.points[1], (cVector3{100, 5, 0}));
    EXPECT_EQ(create.points[2], (cVector3{100, 0, 100}));
    // Sending without a session reaches nobody and harms nothing.
    host.SendCreate(nullptr);

    // The receiving machine: the announced id (of the network range, free here), the points once
    // activated, a point that is not a number left out.
    create.unitId = 3000;
    create.points.push_back({0.0f / 0.0f, 0, 0});
    std::unique_ptr<NetPath> copy = NetPath::CreateFromMessage(create);
    EXPECT_EQ(copy->Id(), 3000);
    EXPECT_EQ(copy->path.GetPointCount(), 0);
    copy->Activate();
    ASSERT_EQ(copy->path.GetPointCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(copy->path.GetPoint(i), host.path.GetPoint(i)) << i;
    EXPECT_TRUE(copy->path.IsSegmentsValid());
}

TEST(NetPathTest, ScenePathsReadTheirPointsDirectly) {
    const std::string text = "{ PathPoints { Point00 { Pos = V3 1 0 1; } Point01 { Pos = V3 5 0 9; } } }";
    cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), "{}=:()");
    CPropTree tree;
    ASSERT_TRUE(tree.Parse(lexer, false, nullptr));
    // Every machine reads the scene: a replicated path takes the points without posting edits.
    NetPath replicated;
    replicated.SetPropertySource(std::make_unique<SEntityPropertySource>(tree));
    replicated.Activate();
    ASSERT_EQ(replicated.path.GetPointCount(), 2);
    EXPECT_EQ(replicated.path.GetPoint(1), (cVector3{5, 0, 9}));
    EntityPath carried;
    carried.SetPropertySource(std::make_unique<SEntityPropertySource>(tree));
    carried.Activate();
    ASSERT_EQ(carried.path.GetPointCount(), 2);
    EXPECT_EQ(carried.path.GetPoint(0), (cVector3{1, 0, 1}));
}

} // namespace
