#include "screens/map/MapShapeLines.h"

#include "core/String.h"
#include "gui/core/GuiElement.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiCurve.h"
#include "gui/elements/GuiLine.h"
#include "screens/map/Map.h"

#include <algorithm>
#include <cmath>

namespace {

// Menus take the input over the map: the lines step aside rather than vanish.
constexpr float kMenuOffset = 1000.0f;
constexpr float kSegmentWidth = 0.02f;
constexpr float kPathWidth = 0.014f;
constexpr float kPlayfieldMargin = 10.0f;

} // namespace

MapShapeLines::MapShapeLines(cGuiElement* root) {
    if (!root) return;
    // Made as the layouts make theirs: with a node to draw and a material, which a bare element
    // lacks (its texture would have nowhere to go, and its geometry nothing to draw it with).
    line = static_cast<cGuiLine*>(CreateGuiElementWithNode(kGuiLine, cString(""), nullptr));
    line->SetPosZ(0.0f);
    root->AddChild(line);
    line->SetVisible(false);
    for (cGuiCurve*& curve : curves) {
        curve = static_cast<cGuiCurve*>(CreateGuiElementWithNode(kGuiCurve, cString(""), nullptr));
        curve->SetTexture(cString(kStyleTextures[0]));
        curve->SetPosZ(0.0f);
        root->AddChild(curve);
        curve->SetVisible(false);
    }
}

MapShapeLines::~MapShapeLines() {
    delete line;
    for (cGuiCurve* curve : curves)
        delete curve;
}

void MapShapeLines::HideAll() {
    if (line) line->SetVisible(false);
    for (cGuiCurve* curve : curves)
        if (curve) curve->SetVisible(false);
    for (sDrawn& d : drawn)
        d.shown = false;
    outlineShown = false;
}

void MapShapeLines::MapPoint(const GIMap& map, const cVector3& world, float& x, float& y) {
    x = map.WorldToMapX(world.x) + (map.menuInput ? kMenuOffset : 0.0f);
    y = map.WorldToMapY(world.z);
}

std::array<float, 4> MapShapeLines::DisplayColour(const float colour[4]) {
    const float strongest = std::max({colour[0], colour[1], colour[2]});
    if (strongest <= 0.0f) return {colour[0], colour[1], colour[2], colour[3]};
    return {colour[0] / strongest, colour[1] / strongest, colour[2] / strongest, colour[3]};
}

void MapShapeLines::ShowCurve(int32_t i, float ax, float ay, float bx, float by, float width, const float colour[4],
                              int32_t style) {
    sDrawn& d = drawn[static_cast<size_t>(i)];
    d.shown = true;
    d.from[0] = ax;
    d.from[1] = ay;
    d.to[0] = bx;
    d.to[1] = by;
    d.width = width;
    for (int32_t c = 0; c < 4; ++c)
        d.colour[c] = colour[c];
    d.style = style;
    cGuiCurve* curve = curves[static_cast<size_t>(i)];
    if (!curve) return;
    curve->ClearPoints();
    curve->AddPoint({ax, ay}, width);
    curve->AddPoint({bx, by}, width);
    const std::array<float, 4> shown = DisplayColour(colour);
    curve->SetColor(shown[0], shown[1], shown[2], shown[3]);
    curve->SetTexture(cString(kStyleTextures[style < 0 || style > 2 ? 0 : style]));
    // The two points become the arrow's spline (its ends extended), then its geometry.
    curve->BuildExtended();
    curve->SetVisible(true);
}

void MapShapeLines::DrawSegment(const GIMap& map, const cVector3& from, const cVector3& to, const float colour[4],
                                int32_t style) {
    HideAll();
    float ax, ay, bx, by;
    MapPoint(map, from, ax, ay);
    MapPoint(map, to, bx, by);
    ShowCurve(0, ax, ay, bx, by, map.levelFactor * kSegmentWidth, colour, style);
}

void MapShapeLines::DrawPath(const GIMap& map, const cVector3& start, const std::vector<cVector3>& points,
                             int32_t first, const float colour[4], int32_t style) {
    HideAll();
    if (first < 0) first = 0;
    const int32_t count = static_cast<int32_t>(points.size()) - first;
    // Point k of the walk: the start, then the path from its first point on.
    auto at = [&](int32_t k) -> const cVector3& { return k == 0 ? start : points[static_cast<size_t>(first + k - 1)]; };
    for (int32_t k = 0; k < count && k < kCurves; ++k) {
        const cVector3& a = at(k);
        const cVector3& b = at(k + 1);
        if (k != 0 && map.IsOutsidePlayfield(a, kPlayfieldMargin)) continue;
        if (map.IsOutsidePlayfield(b, kPlayfieldMargin)) continue;
        float ax, ay, bx, by;
        MapPoint(map, a, ax, ay);
        MapPoint(map, b, bx, by);
        ShowCurve(k, ax, ay, bx, by, map.levelFactor * kPathWidth, colour, style);
    }
}

std::array<std::array<float, 2>, 7> MapShapeLines::CorridorOutline(const cVector3& from, const cVector3& to, float w) {
    float u = to.x - from.x;
    float v = to.z - from.z;
    const float length = std::sqrt(u * u + v * v);
    if (length > 0.0f) {
        u /= length;
        v /= length;
    } else {
        u = v = 0.0f;
    }
    return {{{from.x - w * u, from.z - w * v},
             {from.x - v * w, from.z + u * w},
             {to.x - v * w, to.z + u * w},
             {to.x + w * u, to.z + w * v},
             {to.x + v * w, to.z - u * w},
             {from.x + v * w, from.z - u * w},
             {from.x - w * u, from.z - w * v}}};
}

void MapShapeLines::DrawCorridor(const GIMap& map, const cVector3& from, const cVector3& to, float halfWidth) {
    HideAll();
    outlineShown = true;
    if (!line) return;
    line->Clear();
    for (const auto& p : CorridorOutline(from, to, halfWidth)) {
        float x, y;
        MapPoint(map, {p[0], 0.0f, p[1]}, x, y);
        line->AddPoint(x, y);
    }
    line->BuildLine();
    line->SetColor(0.0f, 1.0f, 0.0f, 1.0f);
    line->SetVisible(true);
}
