#pragma once
// The break-off sections of a ship's model: up to twenty numbered node groups ("fizika_00" ..
// "fizika_19"), each with its own hit points and its intact ("ep_fizika"), wreck ("roncs_fizika")
// and loose physics nodes; the rigging, the hull interior and the "front" and "back" nodes that
// the break in two needs. A section that loses its hit points explodes once: its intact nodes
// vanish, its wreck nodes appear and its loose nodes fly off.
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <vector>

class c3dNode;
class MShip;

struct HullPieceNode {
    c3dNode* node = nullptr;
    // Where the node's collision shape lies in the model; no shape: the node throws no debris.
    bool hasShape = false;
    cVector3 shapePosition;
};

struct HullSectionAttachments {
    std::vector<c3dNode*> nodes;
    // Indexes into the ship's funnel smoke effects.
    std::vector<int32_t> smokeIndexes;
};

// One loose node thrown off by an explosion, as handed to the debris manager.
struct HullDebrisThrow {
    c3dNode* node = nullptr;
    cVector3 velocity;
    cVector3 spin;
    cVector3 centreOffset;
};

class MHullSections {
public:
    static constexpr int32_t kSections = 20;
    // The hit points of an exploded section.
    static constexpr float kExploded = -10000.0f;
    // Hidden nodes are moved this far on every axis.
    static constexpr float kHideOffset = 100000.0f;

    // Reads the tables from the ship's model; the class's hit points are shared among the pieces.
    void Build(MShip* ship, c3dNode* root, float hitPoints);

    // Section damage: an intact section at 0 or below is marked exploded and its explosion posted.
    void DamageSection(int32_t section, float damage);
    // The explosion of one section (an index outside the sections, or a section that exploded
    // before, does nothing).
    void ExplodePart(int32_t section, const cVector3& direction);
    // Every section that still has hit points explodes.
    void ExplodeAllParts();

    float SectionHP(int32_t section) const;
    int32_t PieceIndex(int32_t section) const;
    bool WasExploded(int32_t section) const;
    // A thrown node goes to the game's debris manager as a piece of its own (nothing without one).
    void HandToDebrisManager(const HullDebrisThrow& thrown) const;
    // The loose nodes the last explosion threw, with their velocities.
    const std::vector<HullDebrisThrow>& LastThrows() const { return lastThrows; }

    std::array<float, kSections> sectionHP{};
    std::array<int8_t, kSections> pieceIndex{};
    std::array<HullSectionAttachments, kSections> attachments{};
    std::vector<std::vector<HullPieceNode>> pieceCollision;
    std::vector<std::vector<HullPieceNode>> pieceIntact;
    std::vector<std::vector<HullPieceNode>> pieceWreck;
    std::vector<c3dNode*> ropeNodes;
    std::vector<c3dNode*> interiorNodes;
    c3dNode* frontNode = nullptr;
    c3dNode* backNode = nullptr;

private:
    MShip* ship = nullptr;
    std::array<bool, kSections> exploded{};
    std::vector<HullDebrisThrow> lastThrows;
};

// Hides a node (fully transparent, moved far away) or shows it again.
void HideHullNode(c3dNode* node);
void ShowHullNode(c3dNode* node);
