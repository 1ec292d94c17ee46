#pragma once
// A row of buoys along each side of the map rectangle, one metre outside it, about every 100 m,
// whose class shows who holds the border zone at its place, seen from the local player: "OwnBuoy",
// "EnemyBuoy" or "NeutralBuoy". Entities exist only for the sections of a side that the camera
// sees, and float on the water. A layout (made, or the border zones laid out again) removes every
// buoy; they come back with the zones' current parties as their sections show again.
#include "core/math/BoundingBox.h"
#include "core/math/Vector3.h"
#include "units/traffic/TrafficItem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class MSceneObject;
class MSceneObjectClass;
class cDebrisSurface;
class cTrafficView;
struct BorderZone;

// Where the line asks for the map's corners and the zone of a point: the running game's world, or
// a test's.
class cBorderSource {
public:
    virtual ~cBorderSource() = default;
    // The north-west and south-east corners of the map.
    virtual void MapCorners(cVector3& northWest, cVector3& southEast) const = 0;
    // The party holding the border at the point; 2 (nobody) where no zone is.
    virtual int32_t ZonePartyAt(const cVector3& point) const = 0;

    static const cBorderSource& World();
};

class BorderBuoyLine : public TrafficItem {
public:
    static constexpr float kSpacingTarget = 100.0f;
    static constexpr int32_t kSectionDivisor = 8;

    BorderBuoyLine(TrafficItem* parent, const cTrafficView& view, const cDebrisSurface& surface,
                   const cBorderSource& border = cBorderSource::World());
    ~BorderBuoyLine() override;

    // Lays the sides and sections out from the map's corners, removing every buoy first. Each side
    // runs its own extent; a side shorter than the spacing carries none.
    void Layout();
    void Update(float dt) override;
    void OnMemberDestroyed(MSceneObject* member) override;

    // 0 own, 1 enemy, 2 neutral from the local player's side; a player of the neutral party sees
    // the neutral zones as its own and every other as neutral.
    static int32_t RelationToLocal(int32_t zoneParty, int32_t localParty);

    int32_t Sections() const { return sections; }
    int32_t Count(int32_t side) const { return sides[size_t(side)].count; }
    float Spacing(int32_t side) const { return sides[size_t(side)].spacing; }
    MSceneObject* Buoy(int32_t side, int32_t k) const { return sides[size_t(side)].buoys[size_t(k)]; }
    cVector3 BuoyPosition(int32_t side, int32_t k) const;

private:
    struct Side {
        cBoundingBox box;
        cVector3 start;
        cVector3 dir;
        cVector3 offset;
        float length = 0.0f;
        float spacing = 0.0f;
        int32_t count = 0;
        std::vector<MSceneObject*> buoys;
        std::vector<cBoundingBox> sectionBoxes;
        bool shown = false;
        std::vector<bool> sectionShown;
    };

    MSceneObject* GetOrCreateBuoy(int32_t side, int32_t k);
    void RemoveBuoy(int32_t side, int32_t k);
    void RemoveAll();
    int32_t SectionFirst(const Side& s, int32_t j) const { return j * s.count / sections; }
    int32_t SectionLast(const Side& s, int32_t j) const { return (j + 1) * s.count / sections - 1; }

    const cTrafficView& view;
    const cDebrisSurface& surface;
    const cBorderSource& border;
    std::array<MSceneObjectClass*, 3> classes{};
    int32_t sections = 0;
    std::array<Side, 4> sides;
};
