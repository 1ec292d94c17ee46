#include "units/naval/EntityModel.h"

#include "app/FocusNode.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "scene/3dNode.h"
#include "units/Vehicle.h"
#include "world/entity/Entity.h"
#include "world/entity/HitRecord.h"
#include "world/resource/GeomMesh.h"
#include "world/resource/SceneGeometryInstance.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>

namespace {

// Unit type codes whose model never moves: command building, land fort, stationary unit, landscape.
bool IsStaticOwner(SEntity* entity) {
    return entity->IsType(28) || entity->IsType(27) || entity->IsType(54) || entity->IsType(68);
}

constexpr int32_t kMountedDevice = 30;

// Depth first: the node, then each child in order.
template <class Visit> void WalkNodes(c3dNode* node, const Visit& visit) {
    if (!node) return;
    visit(node);
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        WalkNodes(child, visit);
}

// The variant number of a "damage<k>..." name: k read like atoi, 0 when it is not a number.
int32_t VariantNumber(const char* name) {
    // atoi would overflow on long digit runs: stop reading once the number is out of any range.
    const char* p = name;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT32_MAX) return 0;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

} // namespace

// --- cModelCollisionShape ---

cModelCollisionShape::cModelCollisionShape(c3dNode* node, MGeomMesh* mesh, MEntityModel* owner)
    : node(node), mesh(mesh), owner(owner) {}

bool cModelCollisionShape::SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) {
    if (!mesh) return false;
    return mesh->IntersectSegmentWorld(owner->GetWorldMatrix(), owner->GetInverseWorldMatrix(), start, end, hit);
}

bool cModelCollisionShape::SphereTest(const cVector3& centre, float radius, HitRecord& hit) {
    if (!mesh || !node) return false;
    // A stale world matrix is recomputed first.
    const cMatrix4 world = node->WorldMatrix();
    const cMatrix4& inverse = node->GetInvWorldMatrix();
    return mesh->QuerySphere(world, inverse, centre, radius, hit.parts);
}

void cModelCollisionShape::DebugDraw(const cMatrix4& matrix) const {
    if (mesh) mesh->DrawPartBoxes(matrix);
}

// --- MEntityModel ---

MEntityModel::MEntityModel() = default;

MEntityModel::MEntityModel(SEntity* owner, cSceneGeometryInstance* instance)
    : cSpatialGridItem(owner), resource(instance), entity(owner) {
    CollectDamageVariants();
    if (entity && resource) {
        if (c3dNode* root = resource->GetRootNode()) root->SetName(cString(entity->GetName()));
        BuildHitVolumes();
        if (!permanentVolumes.empty()) Show();
    }
    CollectParts();
}

MEntityModel::~MEntityModel() {
    if (entity && shown) Hide();
    ClearShapes();
    if (resource && resource->GetRootNode() && GetFocusNode() == resource->GetRootNode()) SetFocusNode(nullptr);
    resource.Reset();
    parts.clear();
}

void MEntityModel::Show() {
    if (shown || !entity) return;
    entity->UpdateWorldMatrix();
    GetSpatialGrid()->Insert(this, FindParentGridItem(), IsStaticOwner(entity));
    shown = true;
}

void MEntityModel::Hide() {
    if (!shown) return;
    if (cSpatialGrid* grid = cSpatialGrid::Instance()) grid->Remove(this);
    shown = false;
}

void MEntityModel::CollectDamageVariants() {
    if (!resource) return;
    WalkNodes(resource->GetRootNode(), [this](c3dNode* node) {
        const char* name = node->GetName().CStr();
        if (!name || std::strncmp(name, "damage", 6) != 0) return;
        // "damage" alone, with no number, 0 or a number past the cap names no variant.
        const int32_t number = VariantNumber(name + 6);
        if (number < 1 || number > kMaxVariants) return;
        if (static_cast<int32_t>(variants.size()) < number) variants.resize(static_cast<size_t>(number));
        variants[static_cast<size_t>(number - 1)].push_back(node);
    });
}

void MEntityModel::CollectParts() {
    if (!resource) return;
    WalkNodes(resource->GetRootNode(), [this](c3dNode* node) {
        // The name's text before the first "_" must be exactly "part".
        const char* name = node->GetName().CStr();
        if (name && std::strncmp(name, "part_", 5) == 0) parts.push_back(std::make_unique<MEntityModelPart>(node));
    });
}

MEntityModelPart* MEntityModel::GetPart(int32_t index) const {
    return index >= 0 && index < GetPartCount() ? parts[static_cast<size_t>(index)].get() : nullptr;
}

void MEntityModel::AddPartEffectById(int32_t partIndex, int32_t effectId) {
    MEntityModelPart* part = GetPart(partIndex);
    if (!part) return;
    cRefPtr<cEffectDef> definition;
    definition.Attach(GetEffectById(effectId, false));
    part->AddEffect(definition.Get());
}

void MEntityModel::AddPartEffectByName(int32_t partIndex, const cString& effectName) {
    MEntityModelPart* part = GetPart(partIndex);
    if (!part) return;
    cRefPtr<cEffectDef> definition;
    definition.Attach(GetEffectByName(effectName, false));
    part->AddEffect(definition.Get());
}

const std::vector<c3dNode*>& MEntityModel::VariantNodes(int32_t index) const {
    static const std::vector<c3dNode*> none;
    if (index < 0 || index >= GetVariantCount()) return none;
    return variants[static_cast<size_t>(index)];
}

void MEntityModel::SelectVariant(int32_t index) {
    if (variants.empty() || index < 0 || index >= GetVariantCount()) return;
    for (int32_t k = 0; k < GetVariantCount(); ++k) {
        for (c3dNode* node : variants[static_cast<size_t>(k)]) {
            if (k != index && node->GetDissolve() == 1.0f) {
                node->SetDissolve(0.0f, false);
                node->SetPosition(node->GetPosition() + cVector3{0.0f, kHiddenLift, 0.0f});
            } else if (k == index && node->GetDissolve() == 0.0f) {
                node->SetDissolve(1.0f, false);
                node->SetPosition(node->GetPosition() - cVector3{0.0f, kHiddenLift, 0.0f});
            }
        }
    }
    selectedVariant = index;
}

bool MEntityModel::InLaterVariant(const c3dNode* node) const {
    for (size_t k = 1; k < variants.size(); ++k)
        if (std::find(variants[k].begin(), variants[k].end(), node) != variants[k].end()) return true;
    return false;
}

void MEntityModel::BuildHitVolumes() {
    cVector3 low{FLT_MAX, FLT_MAX, FLT_MAX};
    cVector3 high{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    bool any = false;
    for (const auto& pair : resource->Meshes()) {
        if (!pair.object) continue;
        cVector3 meshMin, meshMax;
        pair.object->GetBounds(meshMin, meshMax);
        std::list<cModelCollisionShape>& list = InLaterVariant(pair.node) ? variantVolumes : permanentVolumes;
        cModelCollisionShape& shape = list.emplace_back(pair.node, pair.object, this);
        shape.SetBox(meshMin, meshMax);
        // The grid entry holds a fixed number of shapes; the rest stay in the list unasked.
        if (&list == &permanentVolumes) AddShape(&shape);
        low = {std::min(low.x, meshMin.x), std::min(low.y, meshMin.y), std::min(low.z, meshMin.z)};
        high = {std::max(high.x, meshMax.x), std::max(high.y, meshMax.y), std::max(high.z, meshMax.z)};
        any = true;
    }
    if (any) SetLocalBox(low, high);
}

bool MEntityModel::SphereTest(const cVector3& centre, float radius, int32_t, HitRecord& hit) {
    cVector3 boxMin, boxMax;
    GetWorldBox(boxMin, boxMax);
    if (centre.x + radius < boxMin.x || centre.x - radius > boxMax.x) return false;
    if (centre.z + radius < boxMin.z || centre.z - radius > boxMax.z) return false;
    if (centre.y + radius < boxMin.y || centre.y - radius > boxMax.y) return false;
    bool result = false;
    for (int32_t i = 0; i < GetShapeCount(); ++i)
        if (GetShape(i)->SphereTest(centre, radius, hit)) result = true;
    return result;
}

MEntityModel* MEntityModel::FindParentGridItem() const {
    if (!entity || !entity->IsType(kMountedDevice)) return nullptr;
    for (SEntity* ancestor = entity->GetAncestor(1); ancestor; ancestor = ancestor->GetAncestor(1)) {
        MEntityModel* model = GetEntityModelOf(ancestor);
        if (model && model->InGrid()) return model;
    }
    return nullptr;
}

void MEntityModel::SetNumber(int32_t number) {
    shownNumber = number;
    ++numberChanges;
}

MEntityModel* GetEntityModelOf(SEntity* entity) {
    auto* vehicle = dynamic_cast<MVehicle*>(entity);
    return vehicle ? vehicle->EntityModel() : nullptr;
}
