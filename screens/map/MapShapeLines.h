#pragma once
// One set of order arrows on the tactical map: a closed outline (a unit's movement corridor) and
// eight textured curves (an arrow each: to a target, to a waypoint, along a path). The map keeps a
// pool of them and hands one to every line it draws in a frame; the ones not used are hidden.
//
// Points are world points (x, z), drawn at their map points; while an in-game menu holds the input
// they are drawn 1000 to the right, out of view, so the lines come back where they were.
#include "core/math/Vector3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class GIMap;
class cGuiCurve;
class cGuiElement;
class cGuiLine;

class MapShapeLines {
public:
    static constexpr int32_t kCurves = 8;
    // Line styles: 0 another side's or the computer's units, 1 the player's own (or the side's, or
    // forced), 2 the units the player's unit commands.
    static constexpr const char* kStyleTextures[3] = {"gui/map/arrow_ai.tga", "gui/map/arrow_other.tga",
                                                      "gui/map/arrow_actunit.tga"};
    // The order colours: an attack, a move, a friendly target (8-bit values / 255).
    static constexpr float kRed[4] = {124.0f / 255.0f, 17.0f / 255.0f, 9.0f / 255.0f, 0.8f};
    static constexpr float kBlue[4] = {17.0f / 255.0f, 44.0f / 255.0f, 89.0f / 255.0f, 0.8f};
    static constexpr float kGreen[4] = {20.0f / 255.0f, 69.0f / 255.0f, 9.0f / 255.0f, 0.8f};

    // The colour a curve is tinted with for an order colour: the same hue with its strongest
    // channel at full, the alpha kept. The order colours are dark, and the map's sea is a dark
    // blue: a move order's arrow drawn as it is could not be told from the sea.
    static std::array<float, 4> DisplayColour(const float colour[4]);

    // The elements go under root (hidden, nameless); without a root none is made and drawing
    // only does the arithmetic.
    explicit MapShapeLines(cGuiElement* root);
    virtual ~MapShapeLines();
    MapShapeLines(const MapShapeLines&) = delete;
    MapShapeLines& operator=(const MapShapeLines&) = delete;

    void HideAll();
    // The elements went with their parent: nothing is left to delete.
    void ForgetElements() {
        line = nullptr;
        curves.fill(nullptr);
    }
    // One arrow from one world point to another, as wide as the map's level factor x 0.02.
    void DrawSegment(const GIMap& map, const cVector3& from, const cVector3& to, const float colour[4], int32_t style);
    // Arrows from start through points[first], points[first + 1], ...: a segment is drawn when its
    // first end is the start or lies inside the playfield widened by 10, and its second end too;
    // at most eight segments, the later ones left out.
    void DrawPath(const GIMap& map, const cVector3& start, const std::vector<cVector3>& points, int32_t first,
                  const float colour[4], int32_t style);
    // A closed green outline around a segment, halfWidth on every side and beyond both ends.
    void DrawCorridor(const GIMap& map, const cVector3& from, const cVector3& to, float halfWidth);

    // The map point a curve or the outline takes for a world point (with the menu offset).
    static void MapPoint(const GIMap& map, const cVector3& world, float& x, float& y);
    // The seven world points (x, z) of a corridor's outline, the first repeated last.
    static std::array<std::array<float, 2>, 7> CorridorOutline(const cVector3& from, const cVector3& to,
                                                               float halfWidth);

    // What the last draw left: the curves shown with their two ends (map points), and the outline.
    struct sDrawn {
        bool shown = false;
        float from[2] = {0.0f, 0.0f};
        float to[2] = {0.0f, 0.0f};
        float width = 0.0f;
        float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        int32_t style = 0;
    };
    const std::array<sDrawn, kCurves>& Drawn() const { return drawn; }
    bool OutlineShown() const { return outlineShown; }
    cGuiLine* Line() const { return line; }
    cGuiCurve* Curve(int32_t i) const { return curves[static_cast<std::size_t>(i)]; }

private:
    void ShowCurve(int32_t i, float ax, float ay, float bx, float by, float width, const float colour[4],
                   int32_t style);

    cGuiLine* line = nullptr;
    std::array<cGuiCurve*, kCurves> curves{};
    std::array<sDrawn, kCurves> drawn{};
    bool outlineShown = false;
};
