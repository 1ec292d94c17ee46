#pragma once
// The per-scene store of the areas that computer-controlled ships keep out of, grouped by an
// integer depth (a deep-draught class looks at a deeper group and so avoids more water). Build
// reads the scene's "AvoidZone" path entities into zone groups kept in ascending depth order, and
// turns the zones of every depth that a ship class uses into tall static barrier bodies whose
// collision group holds exactly those classes' bits, so the physics stops such a ship at the
// border whoever steers it. Queries run from many worker jobs at once and only read, except a
// corner's lazy free distance, which takes the map's lock.
#include "ai/map/ZoneGroup.h"
#include "core/RecursiveLock.h"
#include "core/Singleton.h"
#include "world/scene/LandingApproach.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class SEntity;
namespace Dyn {
class Body;
class Scene;
struct ConvexMeshHolder;
} // namespace Dyn

class AiMap : public cSingleton<AiMap>, public cShoreLayers {
public:
    // The collision bits of the classes that get barrier bodies, with the row of their first depth
    // value in the tuning's depth block.
    struct ClassBit {
        int32_t row;
        uint32_t bit;
    };
    static const std::array<ClassBit, 9> kClassBits;

    AiMap();
    ~AiMap() override;
    AiMap(const AiMap&) = delete;
    AiMap& operator=(const AiMap&) = delete;

    // Rebuilds everything from the loaded scene's entities, the ship tuning's depth block and the
    // game's physics scene; with the debug log on, reports the groups, outlines and bodies.
    void Build();
    // Build's work on an explicit entity list (linked through nextInWorld), scene border, depth
    // block and physics scene.
    void BuildFrom(SEntity* firstEntity, const cBox2& border, const std::array<int32_t, 28>& classDepths,
                   Dyn::Scene* scene);
    // The barrier bodies of one depth with the class bits b; nothing unless a group has exactly
    // that depth.
    void BuildPieces(int32_t depth, uint32_t classBits);
    // Deletes every group, then the bodies.
    void Reset();
    // Hands every body to the physics scene's removal queue, then frees their hulls.
    void ClearBodies();
    // The historic name of Reset (scene end).
    void Clear() { Reset(); }

    ZoneGroup* GetOrCreateGroup(int32_t depth);
    // The group of exactly the depth; else the deepest group below it; else the shallowest; null
    // without groups.
    ZoneGroup* FindGroup(int32_t depth) const;
    int32_t GetShallowerDepth(int32_t depth) const;
    int32_t GetDeeperDepth(int32_t depth) const;
    int32_t GetShallowestDepth() const;
    int32_t GetDeepestDepth() const;

    ZoneOutline* ZoneAt(const cVector2& p, int32_t depth) const;
    bool SegmentHitZone(int32_t depth, const cVector2& from, const cVector2& to, ZoneOutline** zone,
                        int32_t* edge) const;
    bool SegmentHitPoint(int32_t depth, const cVector2& from, const cVector2& to, cVector2& hit) const;
    cVector2 PushOut(const cVector2& p, float margin, int32_t depth) const;

    int32_t GetGroupCount() const { return static_cast<int32_t>(groups.size()); }
    ZoneGroup* GetGroup(int32_t i) const { return groups[static_cast<size_t>(i)].get(); }
    const std::vector<Dyn::Body*>& GetBodies() const { return bodies; }
    cRecursiveLock& GetLock() { return lock; }

    // The landing points' view (lent while the map exists): a layer is the group of the key or the
    // deepest below it, never a shallower one.
    bool FindLayer(int32_t key) const override;
    bool AreaEdgeHit(int32_t key, const cVector2& from, const cVector2& to, cVector2& hit, bool& inside) const override;
    bool EdgeHit(int32_t key, const cVector2& from, const cVector2& to, cVector2& hit) const override;

    // The depth a zone entity's name gives; false for a name that is no zone's.
    static bool DepthFromName(const char* name, int32_t& depth);

private:
    const ZoneGroup* LayerAtOrBelow(int32_t key) const;

    cRecursiveLock lock;
    // Ascending depth, no two alike.
    std::vector<std::unique_ptr<ZoneGroup>> groups;
    std::vector<Dyn::Body*> bodies;
    std::vector<std::unique_ptr<Dyn::ConvexMeshHolder>> meshes;
    Dyn::Scene* bodyScene = nullptr;
};

AiMap* GetAiMap();
