#pragma once
// The scene's playfield: an axis-aligned rectangle in the horizontal plane (x east, z north) and
// the ring of border zones around it. Each side (0 north, 1 east, 2 south, 3 west) is cut into
// zones that carry a party, so scripts can hand stretches of the border to a side and ask which
// zone a straying unit is in. The game object owns one and sets it up when a scene's map sizes
// are read.
//
// Zones lie outside their edge: a band from 50 to 950 units out, 50 units short of their stretch
// at both ends; the first and last zone of a side reach 1000 units past the corners.
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct BorderZone {
    // Stretch of the side the zone covers.
    float length = 0.0f;
    // The owning party; 2 (nobody) at creation.
    int32_t party = 2;
    int32_t side = 0;
    // Position in the side's list, from 0.
    int32_t index = 0;
    // The quadrilateral outside the edge; only x and z are set.
    std::array<cVector3, 4> corners{};
    // Distance of the zone's start from the side's first end.
    float start = 0.0f;
};

class cPlayfield {
public:
    static constexpr int32_t kSides = 4;
    static constexpr int32_t kZonesPerSide = 3;
    static constexpr int32_t kModes = 8;

    // Replaces the zones: the rectangle is the mode's corner pair for the multiplayer modes 0 to 7,
    // else centred on the origin with the border sizes; every side gets three equal zones of
    // party 2.
    void Setup(int32_t gameMode, const std::array<cVector3, kModes * 2>& modeCorners, float borderSizeX,
               float borderSizeY);
    // Deletes every zone.
    void FreeBorderZones();

    // Outside the rectangle (its boundary belongs to the playfield).
    bool IsInBorderZone(const cVector3& point) const;
    // The zone of a point beyond the playfield; null when no side qualifies (a point inside, or
    // exactly on a corner's diagonal).
    BorderZone* FindBorderZone(const cVector3& point) const;
    void GetPlayfieldCentre(cVector3& centre) const;
    // Sides 0 and 2 run along x, any other value along z.
    float GetPlayfieldSideLength(int32_t side) const;
    // Pulls a target outside the playfield back inside along the course from start, 1 unit in
    // from the edge, and gives the exit point 3000 units on along the course beyond it. False
    // (target and exit untouched) when the target lies inside.
    bool ClipToPlayfield(const cVector3& start, cVector3& target, cVector3& exit) const;
    // The first edge (north, east, south, west) the segment a to b crosses in the x-z plane.
    void GetBorderCross(const cVector3& a, const cVector3& b, cVector3& crossing, cVector3& edgeStart,
                        cVector3& edgeEnd, bool& found) const;
    // The party of zone n of a side; out-of-range indexes are ignored.
    void SetZoneParty(int32_t side, int32_t zone, int32_t party);

    const cVector3& NorthWest() const { return northWest; }
    const cVector3& SouthEast() const { return southEast; }
    const std::vector<std::unique_ptr<BorderZone>>& Zones(int32_t side) const {
        return borderZones[static_cast<size_t>(side)];
    }

private:
    void LayoutBorderZones();

    cVector3 northWest;
    cVector3 southEast;
    std::array<cVector3, kModes * 2> modeCorners{};
    std::array<std::vector<std::unique_ptr<BorderZone>>, kSides> borderZones;
};
