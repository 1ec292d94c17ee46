#pragma once
// Repair zone areas: flat capsules owned by a ship or a land fort, inside which the owner's own
// party can repair. The shape comes from a path entity named in the owner's scene properties: its
// first two points give the axis, the third the radius. A ship's area follows the ship; a fort's
// stays where the path put it. Every area stands in one registry, in creation order.
#include "core/math/Vector3.h"

#include <cstdint>
#include <memory>

class CPropTree;
class PathBase;
class SEntity;

class RepairZoneArea {
public:
    // Joins the registry; the owner is kept by its id (an owner that went owns nothing).
    explicit RepairZoneArea(SEntity* owner);
    // Leaves the registry.
    ~RepairZoneArea();
    RepairZoneArea(const RepairZoneArea&) = delete;
    RepairZoneArea& operator=(const RepairZoneArea&) = delete;

    // The shape from the path's first three world points; false for a path of fewer points.
    bool Build(PathBase& path);
    // A ship owner carries the area along its heading.
    void Update();
    // The owner is another live unit of the party and the position (x and z) lies in the capsule.
    bool Contains(const SEntity* asker, int32_t party, const cVector3& position) const;

    SEntity* Owner() const;
    // The entity id of the path's owner (0 without a path), for the messages.
    uint16_t PathOwnerId() const { return pathOwnerId; }

    cVector3 end0;
    cVector3 end1;
    float radius = 0.0f;
    float halfLength = 0.0f;
    cVector3 centre;
    float reachSq = 0.0f;

private:
    SEntity* owner;
    uint16_t ownerId;
    uint16_t pathOwnerId = 0;
};

// The area of a ship or land fort.
class RepairZoneHolder {
public:
    // From the scene properties: "RepairZoneArea" names the path entity. No name, no such path or a
    // path of fewer than three points leaves the unit without an area.
    void Init(SEntity* unit, const CPropTree& properties);
    // From a creation message's reference to the path's owner entity (valid false: no area).
    void InitFromReference(SEntity* unit, bool valid, uint16_t pathOwnerId);
    void Update();
    RepairZoneArea* Area() const { return area.get(); }

private:
    void Create(SEntity* unit, SEntity* pathEntity);
    std::unique_ptr<RepairZoneArea> area;
};

// The first area, in creation order, that contains the position for the party.
RepairZoneArea* FindRepairZone(const SEntity* asker, int32_t party, const cVector3& position);
// The reference that messages carry: valid when the holder has an area, with the id of its path's owner.
void SetRepairZoneRef(bool& valid, uint16_t& id, const RepairZoneHolder& holder);
// Areas registered now.
int32_t RepairZoneCount();
