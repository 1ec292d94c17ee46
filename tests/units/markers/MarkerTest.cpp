// Marker classes from "MarkerClasses" and the marker manager's maps: adding shows nothing,
// removing cleans up, and a deleted entity takes its markers with it.
#include "units/MarkerManager.h"
#include "units/markers/MarkerClass.h"

#include "core/link/LinkRegistry.h"
#include "support/GameScript.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class cCountingMarker : public MMarker {
public:
    explicit cCountingMarker(int& updates) : updates(updates) {}
    void Update(float dt) override { ++updates; }
    int& updates;
};

} // namespace

TEST(MarkerClasses, EntriesLoadWithDefaultsAndALaterNameInOtherCaseWins) {
    cGameScript script;
    ASSERT_TRUE(script.Run("MarkerClasses = {\n"
                           "  SzurkeNyil = {Mesh = 'markers/arrow.mmod', Anim = 2, Synchronized = true},\n"
                           "  [7] = {},\n"
                           "}\n"));
    LoadMarkerClasses();
    EXPECT_EQ(MarkerClassCount(), 2);
    const MMarkerClass* arrow = FindMarkerClass(cString("szurkenyil"));
    ASSERT_NE(arrow, nullptr);
    EXPECT_STREQ(arrow->Name().CStr(), "SzurkeNyil");
    EXPECT_STREQ(arrow->MeshName().CStr(), "markers/arrow.mmod");
    EXPECT_EQ(arrow->Mesh(), nullptr) << "no such model file here";
    EXPECT_EQ(arrow->Anim(), 2);
    EXPECT_TRUE(arrow->IsSynchronized());
    const MMarkerClass* bare = FindMarkerClass(cString("7"));
    ASSERT_NE(bare, nullptr);
    EXPECT_STREQ(bare->MeshName().CStr(), "");
    EXPECT_EQ(bare->Anim(), 0);
    EXPECT_FALSE(bare->IsSynchronized());

    // Two names that differ only in case leave the later one.
    ASSERT_TRUE(script.Run("MarkerClasses = {Ring = {Anim = 1}}"));
    LoadMarkerClasses();
    ASSERT_TRUE(script.Run("MarkerClasses = {RING = {Anim = 5}}"));
    LoadMarkerClasses();
    EXPECT_EQ(MarkerClassCount(), 3);
    EXPECT_EQ(FindMarkerClass(cString("ring"))->Anim(), 5);

    ReleaseMarkerClassesTable();
    EXPECT_EQ(script.Text("MarkerClasses"), "nil");
    LoadMarkerClasses();
    EXPECT_EQ(MarkerClassCount(), 3) << "a missing table loads nothing";
    ClearMarkerClasses();
    EXPECT_EQ(MarkerClassCount(), 0);
    EXPECT_EQ(FindMarkerClass(cString("ring")), nullptr);
}

TEST(MarkerManager, AddingShowsNothingAndADeletedEntityTakesItsMarkers) {
    WorldOperator world;
    auto* ship = new SEntity();
    ship->Insert(nullptr, &world, cMatrix4::Identity());
    MMarkerManager markers;
    markers.AddEntityMarker(cString("SzurkeNyil"), ship);
    markers.AddPositionMarker(cString("SzurkeNyil"), {1, 2, 3});
    EXPECT_TRUE(markers.EntityMarkers().empty());
    EXPECT_TRUE(markers.PositionMarkers().empty());
    // Removing what is not there only leaves empty entries.
    markers.RemovePositionMarker(cString("SzurkeNyil"), {1, 2, 3});
    markers.RemoveEntityMarker(cString("SzurkeNyil"), ship);
    EXPECT_EQ(markers.PositionMarkers().size(), 1u);
    EXPECT_EQ(markers.EntityMarkers().size(), 1u);

    int updates = 0;
    markers.PutEntityMarker(cString("a"), ship, std::make_unique<cCountingMarker>(updates));
    markers.PutEntityMarker(cString("b"), ship, std::make_unique<cCountingMarker>(updates));
    markers.Update(0.1f);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(GetLinkRegistry()->IsLinked(ship, &markers));
    // Names compare without case; the link stays while a marker is left.
    markers.RemoveEntityMarker(cString("A"), ship);
    markers.Update(0.1f);
    EXPECT_EQ(updates, 3);
    EXPECT_TRUE(GetLinkRegistry()->IsLinked(ship, &markers));
    markers.RemoveEntityMarker(cString("b"), ship);
    EXPECT_FALSE(GetLinkRegistry()->IsLinked(ship, &markers));

    markers.PutEntityMarker(cString("c"), ship, std::make_unique<cCountingMarker>(updates));
    ship->Remove(KillReason::kSoft);
    for (int i = 0; i < 4; ++i) {
        SEntity::ProcessKillsAndRemovals();
        world.MarkDeadForDeletion();
        world.DeleteCountedDown();
    }
    EXPECT_TRUE(markers.EntityMarkers().empty());
    markers.Update(0.1f);
    EXPECT_EQ(updates, 3);
}
