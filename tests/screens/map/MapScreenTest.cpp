// The map screen's rules without a GUI or a scene: its zoom table and zoom about the cursor, the
// clamping of the centre, a forced cursor, picking the unit under the cursor (the first of two at one
// distance, never a torpedo), the stick snap's directions, a popup that fits keeping corner 0, the
// unit kinds each zoom level shows, the terrain name rule of the script row, the icon grid, the
// filter cycle and a marker's element and popup animation.
#include "screens/map/Map.h"
#include "screens/map/Minimap.h"

#include "gui/core/GuiElement.h"
#include "support/NetTestEntity.h"
#include "world/entity/Entity.h"
#include "world/entity/TargetingRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A playfield of 7000 x 5000 around the origin: the first zoom level is 2, 7700 wide.
sMapPlayfield SmallField() {
    return {-3500.0f, 3500.0f, 2500.0f, -2500.0f};
}

std::unique_ptr<cNetTestEntity> UnitAt(float x, float z, int32_t typeCode) {
    auto unit = std::make_unique<cNetTestEntity>();
    unit->typeCode = typeCode;
    unit->SetLocalPosition(cVector3{x, 0.0f, z});
    return unit;
}

} // namespace

TEST(MapScreenTest, ZoomAboutTheCursorStaysWithinTheTableAndThePlayfield) {
    GIMap map;
    map.SetPlayfield(SmallField());
    EXPECT_EQ(map.FirstZoomLevel(), 2);
    EXPECT_EQ(map.GetZoom(), 2);
    EXPECT_FLOAT_EQ(map.viewWidth, 7700.0f);
    EXPECT_FLOAT_EQ(map.viewHeight, 5775.0f);
    // The first level is the widest: zooming out does nothing.
    map.Zoom(false);
    EXPECT_EQ(map.GetZoom(), 2);
    EXPECT_FLOAT_EQ(map.zoomRemaining, 0.0f);

    // In at the right edge of the view: 4700 of width go, 3850 / 7700 of them on the cursor's side.
    map.cursorX = 3850.0f;
    map.cursorZ = 0.0f;
    map.Zoom(true);
    EXPECT_EQ(map.GetZoom(), 3);
    EXPECT_FLOAT_EQ(map.zoomRemaining, map.zoomTime);
    map.StepZoomAnimation(map.zoomTime * 0.5f);
    // Half the time: half of the way.
    EXPECT_NEAR(map.viewWidth, (7700.0f + 3000.0f) / 2.0f, 0.5f);
    EXPECT_NEAR(map.oldLevelWeight, 0.5f, 1e-5f);
    EXPECT_NEAR(map.newLevelWeight, 0.5f, 1e-5f);
    map.StepZoomAnimation(map.zoomTime);
    EXPECT_FLOAT_EQ(map.viewWidth, 3000.0f);
    EXPECT_FLOAT_EQ(map.viewHeight, 2250.0f);
    EXPECT_NEAR(map.centreX, 2350.0f, 0.01f);
    EXPECT_NEAR(map.WorldToMapX(3850.0f), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(map.zoomRemaining, 0.0f);
    // The closest level is the last.
    map.Zoom(true);
    EXPECT_EQ(map.GetZoom(), 3);

    // The centre keeps within 500 of the playfield.
    float x = 10000.0f;
    float z = -10000.0f;
    map.ClampToPlayfield(x, z);
    EXPECT_FLOAT_EQ(x, 4000.0f);
    EXPECT_FLOAT_EQ(z, -3000.0f);
    x = -10000.0f;
    z = 10000.0f;
    map.ClampToPlayfield(x, z);
    EXPECT_FLOAT_EQ(x, -4000.0f);
    EXPECT_FLOAT_EQ(z, 3000.0f);
    EXPECT_TRUE(map.IsOutsidePlayfield({3600.0f, 0.0f, 0.0f}, 50.0f));
    EXPECT_FALSE(map.IsOutsidePlayfield({3600.0f, 0.0f, 0.0f}, 100.0f));
    EXPECT_TRUE(map.IsOutsidePlayfield({0.0f, 0.0f, -2600.0f}, 50.0f));
}

TEST(MapScreenTest, CoordinatesRoundTripAndAForcedCursorStaysOnItsPoint) {
    GIMap map;
    map.SetPlayfield({0.0f, 40000.0f, 30000.0f, 0.0f});
    EXPECT_EQ(map.FirstZoomLevel(), 0);
    EXPECT_FLOAT_EQ(map.viewWidth, 44000.0f);
    EXPECT_FLOAT_EQ(map.centreX, 20000.0f);
    EXPECT_FLOAT_EQ(map.centreZ, 15000.0f);
    // World z grows up the screen, map y down.
    EXPECT_FLOAT_EQ(map.WorldToMapX(20000.0f + 11000.0f), 0.75f);
    EXPECT_FLOAT_EQ(map.WorldToMapY(15000.0f + 8250.0f), 0.25f);
    EXPECT_FLOAT_EQ(map.MapToWorldX(0.75f), 31000.0f);
    EXPECT_FLOAT_EQ(map.MapToWorldY(0.25f), 23250.0f);

    map.ForceCursorPos({123.0f, 50.0f, 456.0f});
    EXPECT_TRUE(map.CursorForced());
    const cVector3 at = map.CursorPosition();
    EXPECT_FLOAT_EQ(at.x, 123.0f);
    EXPECT_FLOAT_EQ(at.y, 0.0f);
    EXPECT_FLOAT_EQ(at.z, 456.0f);
    map.ClearForcedCursorPos();
    EXPECT_FLOAT_EQ(map.CursorPosition().x, map.cursorX);
}

TEST(MapScreenTest, PickingTakesTheFirstNearestUnitWithinThreeHundredthsAndNeverATorpedo) {
    // The units outlive the map, as the world's do.
    auto torpedo = UnitAt(10.0f, 0.0f, 43);
    auto first = UnitAt(100.0f, 0.0f, EntityType::kVehicle);
    auto tie = UnitAt(-100.0f, 0.0f, EntityType::kVehicle);
    auto far = UnitAt(300.0f, 0.0f, EntityType::kVehicle);
    GIMap map;
    map.SetPlayfield(SmallField());
    // 7700 wide: 0.03 map units are 231 world units.
    for (cNetTestEntity* unit : {torpedo.get(), first.get(), tie.get(), far.get()})
        map.TouchMarker(unit);
    EXPECT_EQ(map.MarkerCount(), 4u);
    map.cursorX = 0.0f;
    map.cursorZ = 0.0f;
    // Of the two at 100 the one first in the table wins; the nearer torpedo is never picked.
    SEntity* expected = std::less<SEntity*>()(first.get(), tie.get()) ? first.get() : tie.get();
    EXPECT_EQ(map.PickUnitNearCursor(false), expected);
    EXPECT_EQ(map.HoveredUnit(), expected);
    map.cursorX = 2000.0f;
    EXPECT_EQ(map.PickUnitNearCursor(false), nullptr);
    EXPECT_EQ(map.HoveredUnit(), nullptr);
    // 230 away (0.0299 map units) is near enough, 300 away (0.039) is not.
    map.cursorX = 300.0f + 230.0f;
    EXPECT_EQ(map.PickUnitNearCursor(false), far.get());
    map.cursorX = 300.0f + 300.0f;
    EXPECT_EQ(map.PickUnitNearCursor(false), nullptr);

    // A unit that goes away takes its marker with it.
    map.OnMarkerSubjectGone(far.get());
    EXPECT_EQ(map.FindMarker(far.get()), nullptr);
    EXPECT_EQ(map.MarkerCount(), 3u);
    // No shipyard or airfield owns these units.
    EXPECT_EQ(map.FindBaseMarkerOfOwner(first.get()), nullptr);
}

TEST(MapScreenTest, APopupThatFitsKeepsCornerZeroAndOneThatDoesNotTurnsToTheCentre) {
    auto unit = UnitAt(0.0f, 0.0f, EntityType::kVehicle);
    auto corner = UnitAt(3500.0f, -2500.0f, EntityType::kVehicle);
    auto right = UnitAt(3000.0f, 0.0f, EntityType::kVehicle);
    GIMap map;
    map.SetPlayfield(SmallField());
    MapUnitMarker* marker = map.TouchMarker(unit.get());
    ASSERT_NE(marker, nullptr);
    marker->popupParts[0] = new cGuiElement(0);
    marker->targetSize[0] = 100.0f;
    marker->targetSize[1] = 40.0f;
    marker->anchor = 1;
    marker->corner = 0;
    map.PlacePopup(*marker);
    // At the map centre, with corner 0 the popup fits (any corner would): a corner left from before
    // goes back to 0.
    marker->corner = 3;
    EXPECT_TRUE(map.FitPopup(*marker));
    EXPECT_EQ(marker->corner, 0);
    const cVector3 at = marker->popupParts[0]->GetAbsolutePosition();
    EXPECT_NEAR(at.x, 0.5f + 0.02f, 1e-5f);
    EXPECT_NEAR(at.y, 0.5f + 0.03f, 1e-5f);
    EXPECT_FLOAT_EQ(at.z, -12.0f);

    // Near the bottom right of the view the frame's far corner leaves it: the popup turns up and left.
    MapUnitMarker* edge = map.TouchMarker(corner.get());
    edge->popupParts[0] = new cGuiElement(0);
    edge->targetSize[0] = 100.0f;
    edge->targetSize[1] = 40.0f;
    edge->anchor = 1;
    edge->highlightKind = 1;
    map.PlacePopup(*edge);
    EXPECT_FALSE(map.FitPopup(*edge));
    EXPECT_EQ(edge->corner, 3);
    EXPECT_FLOAT_EQ(edge->popupParts[0]->GetAbsolutePosition().z, -2.0f);
    // A popup whose far corner reaches x = 1.076 fits a wide screen only (there x may reach 1.1).
    MapUnitMarker* wide = map.TouchMarker(right.get());
    wide->popupParts[0] = new cGuiElement(0);
    wide->targetSize[0] = 100.0f;
    wide->targetSize[1] = 40.0f;
    wide->anchor = 1;
    map.PlacePopup(*wide);
    EXPECT_FALSE(map.FitPopup(*wide));
    EXPECT_EQ(wide->corner, 3);
    map.wideScreen = true;
    wide->corner = 0;
    map.PlacePopup(*wide);
    EXPECT_TRUE(map.FitPopup(*wide));
    EXPECT_EQ(wide->corner, 0);
}

TEST(MapScreenTest, EachZoomLevelShowsItsKindsOfUnit) {
    auto plane = UnitAt(0, 0, EntityType::kPlane);
    auto squadron = UnitAt(0, 0, EntityType::kPlaneSquadron);
    auto building = UnitAt(0, 0, EntityType::kCommandBuilding);
    auto ship = UnitAt(0, 0, EntityType::kShip);
    auto torpedo = UnitAt(0, 0, 43);
    const struct {
        const char* name;
        SEntity* unit;
        bool objective, follower;
        int32_t detection;
        bool shown[4];
    } cases[] = {
        {"command building", building.get(), false, false, 0, {true, true, true, true}},
        {"plane", plane.get(), false, false, 2, {false, false, true, true}},
        {"objective plane", plane.get(), true, false, 2, {false, true, true, true}},
        {"squadron", squadron.get(), false, false, 2, {true, true, false, false}},
        {"ship", ship.get(), false, false, 2, {true, true, true, true}},
        {"formation ship", ship.get(), false, true, 2, {false, true, true, true}},
        {"torpedo, identified", torpedo.get(), false, false, 2, {false, false, true, true}},
        {"torpedo, only seen", torpedo.get(), false, false, 1, {false, false, false, false}},
    };
    for (const auto& c : cases)
        for (int32_t level = 0; level < 4; ++level)
            EXPECT_EQ(GIMap::ShownAtZoomRule(*c.unit, level, c.objective, c.follower, c.detection), c.shown[level])
                << c.name << " at level " << level;
}

TEST(MapScreenTest, AnObjectivePlaneShowsFromTheSecondLevelAndAnotherOnlyFromTheThird) {
    auto objective = UnitAt(0, 0, EntityType::kPlane);
    auto other = UnitAt(0, 0, EntityType::kPlane);
    static const SEntity* target = nullptr;
    target = objective.get();
    cTargetingRules::Register(nullptr, [](const SEntity* entity, int32_t) { return entity == target; });
    GIMap map;
    ASSERT_EQ(map.GetZoom(), 0);
    EXPECT_FALSE(map.IsShownAtZoom(objective.get()));
    map.Zoom(true);
    ASSERT_EQ(map.GetZoom(), 1);
    EXPECT_TRUE(map.IsShownAtZoom(objective.get()));
    EXPECT_FALSE(map.IsShownAtZoom(other.get()));
    cTargetingRules::Register(nullptr, nullptr);
}

TEST(MapScreenTest, SmallHelpersGridNamesFiltersAndMarkerSizes) {
    const struct { int32_t n, cols, rows; } grids[] = {{1, 1, 1}, {4, 2, 2}, {5, 3, 2}, {7, 3, 3}, {10, 4, 3}};
    for (const auto& g : grids) {
        int32_t cols = 0, rows = 0;
        GIMap::GridSize(g.n, cols, rows);
        EXPECT_EQ(cols, g.cols) << g.n;
        EXPECT_EQ(rows, g.rows) << g.n;
    }
    int32_t cols = 9, rows = 9;
    GIMap::GridSize(0, cols, rows);
    EXPECT_EQ(cols, 9);
    EXPECT_EQ(rows, 9);

    EXPECT_TRUE(GIMap::NodeNameMatches("Island1:Palm", "Palm"));
    EXPECT_TRUE(GIMap::NodeNameMatches("PALM", "palm"));
    EXPECT_FALSE(GIMap::NodeNameMatches("Palm2", "Palm"));
    EXPECT_FALSE(GIMap::NodeNameMatches("Island1:Palm2", "Palm"));
    EXPECT_FALSE(GIMap::NodeNameMatches("A:B:Palm", "Palm"));

    GIMap map;
    map.SetPlayfield(SmallField());
    // Five presses return to the first filter; the text shows for a second and fades over the next.
    const char* seen[5] = {};
    for (int32_t press = 0; press < 5; ++press) {
        map.CycleFilter(10.0f);
        seen[press] = GIMap::kFilterTexts[map.FilterIndex()];
    }
    EXPECT_STREQ(seen[0], "ingame.filters_health");
    EXPECT_STREQ(seen[3], "ingame.filters_failures");
    EXPECT_STREQ(seen[4], "ingame.filters_nofilter");
    EXPECT_FLOAT_EQ(map.FilterAlpha(10.9f), 1.0f);
    EXPECT_NEAR(map.FilterAlpha(11.5f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(map.FilterAlpha(12.0f), 0.0f);

    // Level 2 of this playfield: icon scale 7700 x 0.75 / 3000, marker size 0.6 of it.
    map.unitIconScale = 7700.0f * 0.75f / 3000.0f;
    EXPECT_NEAR(map.MarkerSizeForLevel(), 0.6f * 1.925f, 1e-5f);
}

TEST(MapUnitMarkerTest, ClearingKeepsTheFrameOnlyWhenAskedAndThePopupSizeAnimatesInEvenPixels) {
    auto unit = UnitAt(0, 0, EntityType::kVehicle);
    MapUnitMarker marker(unit.get());
    const auto fill = [&marker] {
        for (cGuiElement*& part : marker.popupParts)
            part = new cGuiElement(0);
        marker.popupPowerUps.push_back(new cGuiElement(0));
        marker.contentIcons.push_back(new cGuiElement(0));
        marker.popupState = 4;
    };
    fill();
    marker.ClearElements(true);
    EXPECT_NE(marker.popupParts[0], nullptr);
    for (size_t part = 1; part < marker.popupParts.size(); ++part)
        EXPECT_EQ(marker.popupParts[part], nullptr) << part;
    EXPECT_TRUE(marker.popupPowerUps.empty());
    EXPECT_TRUE(marker.contentIcons.empty());
    EXPECT_EQ(marker.popupState, 4);
    MapUnitMarker::DeleteOwned(marker.popupParts[0]);
    fill();
    marker.ClearElements(false);
    EXPECT_EQ(marker.popupParts[0], nullptr);
    EXPECT_EQ(marker.popupState, 0);

    // From nothing to 103 x 39 over 0.2 s: halfway is 51.5 x 19.5, laid down to even 50 x 18.
    marker.popupParts[0] = new cGuiElement(0);
    marker.onScreen = true;
    marker.startSize[0] = marker.startSize[1] = 0.0f;
    marker.targetSize[0] = 103.0f;
    marker.targetSize[1] = 39.0f;
    marker.startTime = 0.0f;
    marker.endTime = 0.2f;
    EXPECT_FALSE(marker.AnimatePopupSize(false, 0.1f));
    EXPECT_FLOAT_EQ(marker.currentSize[0], 50.0f);
    EXPECT_FLOAT_EQ(marker.currentSize[1], 18.0f);
    EXPECT_FLOAT_EQ(marker.popupParts[0]->GetWidth(), 102.0f / 960.0f);
    EXPECT_FLOAT_EQ(marker.popupParts[0]->GetHeight(), 70.0f / 720.0f);
    EXPECT_NEAR(marker.popupParts[0]->GetColor().w, 0.5f, 1e-5f);
    EXPECT_TRUE(marker.AnimatePopupSize(false, 0.2f));
    EXPECT_FLOAT_EQ(marker.currentSize[0], 103.0f);
    EXPECT_FLOAT_EQ(marker.currentSize[1], 39.0f);
    // Closing fades out.
    marker.startTime = 0.0f;
    marker.endTime = 1.0f;
    marker.AnimatePopupSize(true, 0.25f);
    EXPECT_NEAR(marker.popupParts[0]->GetColor().w, 0.75f, 1e-5f);

    // Removal shrinks from the current size and clears the popup.
    marker.StartRemoval(3.0f);
    EXPECT_FLOAT_EQ(marker.startSize[0], marker.currentSize[0]);
    EXPECT_FLOAT_EQ(marker.targetSize[0], 0.0f);
    EXPECT_EQ(marker.popupParts[0], nullptr);
    EXPECT_EQ(marker.popupState, 0);

    // An unknown unit is neutral whatever its party.
    EXPECT_EQ(MapUnitMarker::SideIndex(1, 3), 2);
    EXPECT_EQ(MapUnitMarker::SideIndex(1, 1), 1);
    EXPECT_EQ(MapUnitMarker::SideIndex(0, 0), 0);
    EXPECT_EQ(MapUnitMarker::SideIndex(2, 2), 2);
}

TEST(MinimapTest, TheGaugeGrowsAndShrinksOverAQuarterSecondAndUnitsTakeTheirKindsPool) {
    const struct {
        float elapsed;
        bool fading;
        float size;
    } cases[] = {{0.0f, false, 0.0f}, {0.125f, false, 0.5f}, {0.25f, false, 1.0f}, {0.4f, false, 1.0f},
                 {0.0f, true, 1.0f},  {0.125f, true, 0.5f},  {0.25f, true, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GIMinimap::GaugeSize(c.elapsed, c.fading), c.size) << c.elapsed << " fading " << c.fading;

    auto submarine = UnitAt(0, 0, EntityType::kSubmarine);
    auto ship = UnitAt(0, 0, EntityType::kShip);
    auto plane = UnitAt(0, 0, EntityType::kPlane);
    auto building = UnitAt(0, 0, EntityType::kCommandBuilding);
    EXPECT_EQ(GIMinimap::PoolOf(nullptr), 0);
    EXPECT_EQ(GIMinimap::PoolOf(submarine.get()), 1);
    EXPECT_EQ(GIMinimap::PoolOf(ship.get()), 2);
    EXPECT_EQ(GIMinimap::PoolOf(plane.get()), 3);
    EXPECT_EQ(GIMinimap::PoolOf(building.get()), 4);
}

TEST(MapScreenTest, ThePointerShapeAndTheSessionsMapTimeReport) {
    // Over a unit the pointer says so, whatever lies below; else an avoid zone of the ship's.
    struct sCase {
        bool hovered;
        bool inAvoidZone;
        int32_t shape;
    } cases[] = {{false, false, 0}, {false, true, 2}, {true, false, 1}, {true, true, 1}};
    for (const sCase& c : cases)
        EXPECT_EQ(GIMap::CursorShape(c.hovered, c.inAvoidZone), c.shape) << c.hovered << c.inAvoidZone;

    // The timer starts at 1 s: frames of 0.3 s report on the fourth (1.0 0.7 0.4 0.1 -0.2) and then
    // every fourth again; a long frame reports at once.
    float timer = 1.0f;
    std::vector<int32_t> reports;
    for (int32_t frame = 1; frame <= 8; ++frame)
        if (GIMap::MapTimeReportDue(timer, 0.3f)) reports.push_back(frame);
    EXPECT_EQ(reports, (std::vector<int32_t>{4, 8}));
    EXPECT_NEAR(timer, 1.0f, 1e-6f);
    EXPECT_TRUE(GIMap::MapTimeReportDue(timer, 1.5f));
    EXPECT_FALSE(GIMap::MapTimeReportDue(timer, 1.0f)) << "down to 0 is not below it";
    EXPECT_TRUE(GIMap::MapTimeReportDue(timer, 0.01f));
}

TEST(MapScreenTest, EachRangeDrawsOneRimInItsKindsColourAndTheOuterShapesStayClear) {
    const struct {
        int32_t priority;
        float colour[4];
    } cases[] = {
        {5, {0.62f, 0.78f, 1.0f, 0.45f}},  // anti-aircraft
        {9, {1.0f, 1.0f, 1.0f, 0.4f}},     // torpedoes, a command building's capture range
        {13, {0.39f, 0.92f, 0.51f, 0.6f}}, // artillery
        {3, {0, 0, 0, 0}},
        {7, {0, 0, 0, 0}},
        {11, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        float colour[4] = {9, 9, 9, 9};
        GIMap::RangeTint(c.priority, colour);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(colour[i], c.colour[i]) << "priority " << c.priority << " channel " << i;
    }
}
