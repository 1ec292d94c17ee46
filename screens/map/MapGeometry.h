#pragma once
// The arithmetic of the tactical map and the minimap, kept apart from their screens so that every
// rule can be checked without a GUI or a scene: the zoom tables a playfield gives, the map's screen
// bands, the popup's corners and icon rows, the distance text, the leader arrow, the stick's
// direction codes, the edge arrow of a unit out of view and the minimap's rim and radar shot.
//
// Map coordinates are fractions of the 960 x 720 GUI frame; (0.5, 0.5) is the map centre, y grows
// downwards while world z grows up the screen.
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <string>

// The playfield rectangle as the map reads it: top z above bottom z.
struct sMapPlayfield {
    float minX = 0.0f;
    float maxX = 0.0f;
    float topZ = 0.0f;
    float bottomZ = 0.0f;

    float CentreX() const { return (minX + maxX) * 0.5f; }
    float CentreZ() const { return (topZ + bottomZ) * 0.5f; }
};

// The zoom levels a playfield allows: the widest one and the view width of each level.
struct sMapZoomTable {
    int32_t firstLevel = 0;
    std::array<float, 4> widths{48000.0f, 18000.0f, 8000.0f, 3000.0f};
};

namespace map_geometry {

constexpr float kGuiWidth = 960.0f;
constexpr float kGuiHeight = 720.0f;

// The table for a playfield, starting from the given widths: levels 0 to 2 are fitted to the larger
// of the playfield's width and its height over 0.75, both widened by 10 %; level 3 stays. A
// playfield of no extent keeps the widths (every conversion divides by them) and allows level 2.
sMapZoomTable ComputeZoomTable(const sMapPlayfield& field, const std::array<float, 4>& widths);

// The visible map area (bounds exclusive): x in (58/960, 902/960), or (-0.1, 1.1) on a wide
// screen, and y in (0.05, 0.95).
bool IsInsideMapScreen(float x, float y, bool wideScreen);

// A point clamped into the edge-arrow band (x within 1/48 inside the screen band, y in
// [56/720, 664/720]), and the angle that turns the arrow from there towards the point.
void EdgeArrow(float x, float y, bool wideScreen, float& outX, float& outY, float& angle);

// The corner (0 to 3) that turns a popup from the unit towards the map centre, both given as world
// x and z (z grows up the screen).
int32_t ChooseCorner(float unitX, float unitZ, float centreX, float centreZ);
// The popup frame's offset from its anchor for a corner, the popup being w x h map units.
void CornerOffset(int32_t corner, float w, float h, float& dx, float& dy);

// Power-up icons per popup row (never fewer than one, also for an icon wider than the popup), and
// the height the rows add for n icons.
int32_t PopupIconsPerRow(float targetWidth, float iconWidth);
float PopupIconRowsHeight(int32_t count, int32_t perRow);

// The distance text of a popup: ". <whole>.<tenths> |globals.kilometer|. " (or mile), the tenths of
// a kilometre (or of 1852 world units) rounded up only above one half, ten tenths carrying.
std::string DistanceText(float distance, bool miles);

// The formation leader arrow from a follower at p to its leader: its position (raised by 1200), its
// yaw and its length scale. False (no arrow) when the two stand on one point.
bool LeaderArrow(const cVector3& p, const cVector3& leader, cVector3& position, float& yaw, float& lengthScale);

// The two accepted direction codes of the stick (V action 287, H action 286); false inside the dead
// zone on both axes.
bool StickCodes(float v, float h, int32_t& c1, int32_t& c2);
// The direction code of a map offset: +1 left, +2 up, +4 mainly vertical.
int32_t DirectionCode(float dx, float dy);

// The map's triangle-wave blink value, rising or falling by 1.5 a second within 0..1.
void PulseStep(float& pulse, bool& rising, float frameTime);

// The alpha of the filter text: 1 for a second after the change, fading out over the next one.
float FilterTextAlpha(float now, float changedAt, bool visible);

// The centre a zoom moves to so that the world point under the cursor stays under it.
void ZoomCentre(bool zoomIn, float oldWidth, float newWidth, float oldHeight, float centreX, float centreZ,
                float cursorX, float cursorZ, float& outX, float& outZ);

// Interpolates four values by the smooth zoom level (1 widest to 4 closest).
float ZoomLerp(float s1, float s2, float s3, float s4, float zoom);

// The minimap position (in 1024 x 768 units) of a world point q seen from c with rim range R, turned
// by r; a point beyond R sits on the rim. A range not above 0 counts as 1.
void MinimapPosition(const cVector3& q, const cVector3& c, float range, float r, float& x, float& y);
// The radar shot's texture for a scene file and a game mode.
std::string RadarShotTexture(const std::string& scenePath, int32_t gameMode);
// A radar shot pictures a square of this many world units round the world's origin, north up (the
// support manager's minimap reads it so too), whatever the playfield inside it.
constexpr float kRadarShotExtent = 30000.0f;
// The shot's square as a border (minimum x, top z, maximum x, bottom z).
constexpr std::array<float, 4> kRadarShotBorder = {-0.5f * kRadarShotExtent, 0.5f * kRadarShotExtent,
                                                  0.5f * kRadarShotExtent, -0.5f * kRadarShotExtent};
// The part of the radar shot (left, top, right, bottom in 0..1) that the round minimap shows round
// the centre: the shot spans the border (minimum x, top z, maximum x, bottom z) and the minimap's
// rim lies a little beyond the icons' range. The whole shot for an empty border.
std::array<float, 4> RadarWindow(const cVector3& centre, float range, const std::array<float, 4>& border);
// The visual state of a ping item: 1 beyond the rim, else 2 for attack, 3 for defend, 0 for others.
int32_t PingState(int32_t type, bool beyondRim);
// The ping's alpha: (end - now) / 2 clamped to 0..1.
float PingAlpha(float endTime, float now);

} // namespace map_geometry
