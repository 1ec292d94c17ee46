// The occlusion query's states on the scripted device, through a reset of the device.
#include "render/resources/OcclusionQuery.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(OcclusionQueryTest, AQueryWaitsFromItsEndUntilPolledAndSurvivesAReset) {
    cScriptedRenderer s;
    cRefPtr<cOcclusionQuery> query;
    query.Attach(new cOcclusionQuery(s.renderer->GetDevice()));
    ASSERT_EQ(s.Count("CreateQuery"), 1u);
    EXPECT_EQ(query->GetState(), cOcclusionQuery::kIdle);
    EXPECT_FALSE(query->Poll()); // nothing was issued yet
    ASSERT_TRUE(query->Begin());
    ASSERT_TRUE(query->End());
    EXPECT_EQ(query->GetState(), cOcclusionQuery::kWaiting);
    // While it waits, a new begin and end issue nothing.
    EXPECT_TRUE(query->Begin());
    EXPECT_TRUE(query->End());
    // The renderer polls it at the end of the frame.
    s.Frames(1);
    EXPECT_EQ(query->GetState(), cOcclusionQuery::kAvailable);
    EXPECT_EQ(query->GetResult(), 0u); // the null device draws nothing
    EXPECT_TRUE(query->Poll());

    // A reset of the device makes the query again.
    s.script->Inject("Present", D3DERR_DEVICELOST);
    s.Frames(1);
    s.script->Inject("TestCooperativeLevel", D3DERR_DEVICENOTRESET);
    s.Frames(1);
    ASSERT_EQ(s.Count("Reset"), 1u);
    EXPECT_EQ(s.Count("CreateQuery"), 2u);
    ASSERT_TRUE(query->Begin());
    ASSERT_TRUE(query->End());
    EXPECT_TRUE(query->Poll());

    // Lost while waiting: the awaited result went with the device, and the new device's query
    // may be issued again.
    ASSERT_TRUE(query->Begin());
    ASSERT_TRUE(query->End());
    query->ReleaseDeviceObject();
    EXPECT_EQ(query->GetState(), cOcclusionQuery::kIdle);
    EXPECT_FALSE(query->Poll());
    ASSERT_TRUE(query->RecreateDeviceObject(*s.renderer->GetDevice()));
    ASSERT_TRUE(query->Begin());
    ASSERT_TRUE(query->End());
    EXPECT_EQ(query->GetState(), cOcclusionQuery::kWaiting);
    EXPECT_TRUE(query->Poll());

    // Without a device query every call is a harmless no-op.
    cOcclusionQuery none(nullptr);
    EXPECT_TRUE(none.Begin());
    EXPECT_TRUE(none.End());
    EXPECT_FALSE(none.Poll());
    EXPECT_EQ(none.GetState(), cOcclusionQuery::kIdle);
}

TEST(OcclusionQueryTest, TheRendererMakesListedQueriesAndAQueryTakenOffIsNoLongerPolled) {
    cScriptedRenderer s;
    cRefPtr<cOcclusionQuery> query;
    query.Attach(s.renderer->CreateOcclusionQuery());
    ASSERT_TRUE(query);
    EXPECT_EQ(s.Count("CreateQuery"), 1u);
    ASSERT_TRUE(query->Begin());
    ASSERT_TRUE(query->End());
    EXPECT_TRUE(s.renderer->RemoveOcclusionQuery(query.Get()));
    EXPECT_FALSE(s.renderer->RemoveOcclusionQuery(query.Get()));
    s.Frames(1);
    EXPECT_EQ(query->GetState(), cOcclusionQuery::kWaiting);
}
