#pragma once
// The model instance of a unit in the world: ships, land forts, command buildings, stationary
// units and the landscape own one, the front end's viewers make entity-less ones. It holds the
// instanced node tree of the unit's model and
// - is the unit's item in the spatial grid, with a hit volume per collision geometry, so that
//   segment and sphere queries find the unit;
// - groups the nodes named "damage<k>" into damage variants and shows one of them;
// - keeps the nodes named "part_..." as animated parts that effects can be attached to;
// - paints the hull number (0..999) on the meshes prepared for it.
#include "core/RefCounted.h"
#include "world/SpatialGrid.h"
#include "world/scene/EntityModelPart.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class HitRecord;
class MEntityModel;
class MGeomMesh;
class SEntity;
class cString;
class c3dNode;
class cSceneGeometryInstance;
class cMesh;
class cMeshSubset;

// One hit volume: a geometry mesh placed by a node of the model. Its box is the mesh's bounds.
class cModelCollisionShape : public cGridShape {
public:
    cModelCollisionShape(c3dNode* node, MGeomMesh* mesh, MEntityModel* owner);

    // The mesh placed by the entity matrices the grid last stored in the owner: between two grid
    // updates a moving unit is met where the grid last saw it.
    bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override;
    // The mesh placed by the node's current world matrix; every struck piece goes to hit.parts.
    bool SphereTest(const cVector3& centre, float radius, HitRecord& hit) override;
    // The boxes of the mesh's pieces under the matrix; nothing without a mesh.
    void DebugDraw(const cMatrix4& matrix) const;

    c3dNode* Node() const { return node; }
    MGeomMesh* Mesh() const { return mesh; }
    MEntityModel* Owner() const { return owner; }

private:
    // Borrowed: both belong to the model's resource.
    c3dNode* node;
    MGeomMesh* mesh;
    MEntityModel* owner;
};

class MEntityModel : public cSpatialGridItem {
public:
    // Variant nodes out of sight are lifted this far above the scene, beyond hit tests and cameras.
    static constexpr float kHiddenLift = 100000.0f;
    // Variant numbers above this are taken for a fault of the model data and the node is skipped.
    static constexpr int32_t kMaxVariants = 64;

    // An empty model: no resource, no variants, never in the grid.
    MEntityModel();
    // Holds a reference to the resource, collects the damage variants and, with an entity, names
    // the root node after it, builds the hit volumes and joins the grid when any is permanent;
    // then collects the animated parts.
    MEntityModel(SEntity* entity, cSceneGeometryInstance* resource);
    ~MEntityModel() override;
    MEntityModel(const MEntityModel&) = delete;
    MEntityModel& operator=(const MEntityModel&) = delete;

    // Joins the spatial grid (under the grid parent of a mounted device's model); static for
    // command buildings, land forts, stationary units and the landscape. Nothing when shown.
    void Show();
    // Leaves the grid when shown.
    void Hide();
    bool IsShown() const { return shown; }

    // --- Damage variants ---
    int32_t GetVariantCount() const { return static_cast<int32_t>(variants.size()); }
    // The nodes of variant index (named "damage<index + 1>..."); empty out of range.
    const std::vector<c3dNode*>& VariantNodes(int32_t index) const;
    // Shows variant index and hides every other one; an index out of range (or no variants at all)
    // changes nothing. Switching to the variant already shown moves nothing.
    void SelectVariant(int32_t index);
    // The index last selected, -1 before any.
    int32_t GetVariant() const { return selectedVariant; }

    // --- Collision ---
    // The sphere test is the grid entry's own: the box test on the sphere's box, then every
    // permanent volume (all of them are asked).
    // For a mounted device's model: the model of the nearest ancestor entity that is in the grid;
    // null for any other model.
    MEntityModel* FindParentGridItem() const;
    const std::list<cModelCollisionShape>& PermanentVolumes() const { return permanentVolumes; }
    const std::list<cModelCollisionShape>& VariantVolumes() const { return variantVolumes; }
    // The grid's shapes are the model's active damage nodes: the permanent volumes at first. This
    // makes every volume active, the permanent ones and then those of the later variants, as many
    // as the grid entry holds, so that a destroyed unit is also struck on its ruin.
    void ActivateAllDamageNodes();

    // --- Animated parts ---
    int32_t GetPartCount() const { return static_cast<int32_t>(parts.size()); }
    MEntityModelPart* GetPart(int32_t index) const;
    // Attach the effect of the library's id or name to the part; an index out of range, or an
    // effect the library does not have, does nothing.
    void AddPartEffectById(int32_t partIndex, int32_t effectId);
    void AddPartEffectByName(int32_t partIndex, const cString& effectName);

    // --- Hull number ---
    // Paints the number (at most 999) on every subset prepared for it (shader definition named
    // "shipnumber...", first texture "shipnumber..." or "num_0..."), depth first from the root;
    // a node with such a subset is hidden for 0 and shown otherwise.
    void SetNumber(int32_t number);
    // Rewrites the subset's vertices so that each digit's quads show their digit of the "num_<d>"
    // atlas items: the vertex colour names the digit (red the hundreds, green the tens, blue the
    // ones, none a leading 0) and hidden digits get texture coordinates (0, 0). The coordinates from
    // before numbering stay in the new vertices, so the number can be painted again. Nothing happens
    // without the texture names, the normal, coordinate or colour element, or the atlas items.
    static void PaintNumber(cMesh* mesh, cMeshSubset* subset, int32_t number);
    // The number last painted.
    int32_t ShownNumber() const { return shownNumber; }
    // How often SetNumber ran.
    int32_t NumberChanges() const { return numberChanges; }

    SEntity* Entity() const { return entity; }
    cSceneGeometryInstance* Resource() const { return resource.Get(); }

private:
    void CollectDamageVariants();
    void CollectParts();
    void BuildHitVolumes();
    // True when node belongs to variant 2 or a later one.
    bool InLaterVariant(const c3dNode* node) const;

    cRefPtr<cSceneGeometryInstance> resource;
    SEntity* entity = nullptr;
    std::vector<std::vector<c3dNode*>> variants;
    bool shown = false;
    // Lists: the grid keeps pointers to the permanent volumes, which must not move.
    std::list<cModelCollisionShape> permanentVolumes;
    std::list<cModelCollisionShape> variantVolumes;
    std::vector<std::unique_ptr<MEntityModelPart>> parts;
    int32_t selectedVariant = -1;
    int32_t shownNumber = 0;
    int32_t numberChanges = 0;
};

// The entity model of an entity (a unit's), or null for an entity without one. The units own the
// models and register how to find an entity's; until they do, no entity has one.
MEntityModel* GetEntityModelOf(SEntity* entity);
using EntityModelLookupFn = MEntityModel* (*)(SEntity* entity);
void SetEntityModelLookup(EntityModelLookupFn lookup);
