#include "world/scene/EntityModel.h"

#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "gui/text/TextureAtlasManager.h"
#include "render/FocusNode.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/ShaderDefinition.h"
#include "render/Texture.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/NodeMatrices.h"
#include "scene/resources/GeomMesh.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "world/entity/Entity.h"
#include "world/entity/HitRecord.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Unit type codes whose model never moves: command building, land fort, stationary unit, landscape.
bool IsStaticOwner(SEntity* entity) {
    return entity->IsType(28) || entity->IsType(27) || entity->IsType(54) || entity->IsType(68);
}

constexpr int32_t kMountedDevice = 30;

std::atomic<EntityModelLookupFn> modelLookup{nullptr};

// The numbered vertex: position, normal, drawing coordinates, the coordinates from before
// numbering, colour.
constexpr const char* kNumberFormat = "pf43nf43uf44cc.mvfm";
constexpr uint32_t kNumberStride = 44;
constexpr uint32_t kManagedBuffer = 1;

bool IsNumberTexture(const cString& name) {
    const char* text = name.CStr();
    return text && (std::strstr(text, "shipnumber") || std::strstr(text, "num_0"));
}

// A subset drawn with the number shader and the number texture.
bool CarriesNumber(const cMaterial* material) {
    if (!material) return false;
    const cShaderDefinition* definition = material->GetShaderDefinition();
    const cTexture* texture = material->GetTexture(0);
    const char* shader = definition ? definition->GetName().CStr() : nullptr;
    return shader && std::strstr(shader, "shipnumber") && texture && IsNumberTexture(texture->GetName());
}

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
    MGeomMesh::SegmentHit found;
    if (!mesh->IntersectSegmentWorld(owner->GetWorldMatrix(), owner->GetInverseWorldMatrix(), start, end, found))
        return false;
    hit.hitPoint = found.point;
    hit.zone = found.zone;
    hit.value = found.value;
    hit.part = found.part;
    return true;
}

bool cModelCollisionShape::SphereTest(const cVector3& centre, float radius, HitRecord& hit) {
    if (!mesh || !node) return false;
    // A stale world matrix is recomputed first, but not stored: blasts on several workers test
    // the same unit at once.
    const cMatrix4 world = ReadWorldMatrix(*node);
    const cMatrix4 inverse = ReadInverseWorldMatrix(*node, world);
    std::vector<MGeomMesh::PartInRange> found;
    if (!mesh->QuerySphere(world, inverse, centre, radius, found)) return false;
    for (const MGeomMesh::PartInRange& part : found)
        hit.parts.push_back({part.zone, part.value, 0, part.distance});
    return true;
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

void MEntityModel::ActivateAllDamageNodes() {
    ClearShapes();
    for (std::list<cModelCollisionShape>* list : {&permanentVolumes, &variantVolumes})
        for (cModelCollisionShape& shape : *list)
            if (GetShapeCount() < kMaxShapes) AddShape(&shape);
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
    if (!resource) return;
    WalkNodes(resource->GetRootNode(), [number](c3dNode* node) {
        auto* object = dynamic_cast<c3dObject*>(node);
        cMesh* mesh = object ? object->GetMesh() : nullptr;
        if (!mesh) return;
        bool carried = false;
        for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i) {
            cMeshSubset* subset = mesh->GetSubset(i);
            if (!subset || !CarriesNumber(subset->GetMaterial())) continue;
            PaintNumber(mesh, subset, number);
            carried = true;
        }
        if (carried) node->SetDissolve(number == 0 ? 0.0f : 1.0f, false);
    });
}

void MEntityModel::PaintNumber(cMesh* mesh, cMeshSubset* subset, int32_t number) {
    cMaterial* material = mesh && subset ? subset->GetMaterial() : nullptr;
    cTexture* texture = material ? material->GetTexture(0) : nullptr;
    if (!texture || !IsNumberTexture(texture->GetName())) return;
    cD3DVertexBuffer* old = mesh->GetVertexStream(0);
    if (!old || old->NormalOffset() < 0 || old->TexCoordOffset() < 0 || old->ColorOffset() < 0) return;
    // A quantised position must have its record, or its decoding would read past the table.
    const bool quantised = old->RecordCount() > 0;
    if (quantised && (old->PositionElement() < 0 || old->PositionElement() >= old->RecordCount())) return;
    cRenderer* renderer = cRenderer::Instance();
    cTextureAtlasManager* atlases = cTextureAtlasManager::Instance();
    if (!renderer || !atlases) return;
    const cTextureAtlasItem* digits[10] = {};
    for (int32_t d = 0; d < 10; ++d) {
        char name[24];
        std::snprintf(name, sizeof name, "num_%d.tga", d);
        digits[d] = atlases->FindItem(name);
        if (!digits[d]) return;
    }
    // The material's texture gives way to the atlas's only when there is one to draw.
    if (!digits[0]->Texture()) return;
    // The subset's vertices, never more than the old buffer holds.
    const int32_t count = std::min(std::max(subset->GetVertexCount(), 0), static_cast<int32_t>(old->GetVertexCount()));
    if (count == 0) return;

    const int32_t n = std::clamp(number, 0, 999);
    const int32_t hundreds = n / 100;
    const int32_t tens = n % 100 / 10;
    const int32_t ones = n % 10;

    cRefPtr<cVertexFormat> format;
    format.Attach(renderer->GetVertexFormat(cString(kNumberFormat)));
    if (!format || format->GetStride() != kNumberStride) return;
    cRefPtr<cD3DVertexBuffer> fresh;
    fresh.Attach(renderer->CreateVertexBuffer(static_cast<uint32_t>(count), kManagedBuffer, format.Get()));
    if (!fresh) return;
    uint8_t* target = fresh->Lock(0);
    const uint8_t* source = old->Lock(0, 0, true);
    if (!target || !source) {
        if (target) fresh->Unlock();
        if (source) old->Unlock();
        return;
    }
    // Every digit lies in the one atlas texture.
    material->SetTexture(0, digits[0]->Texture());

    const cVertexElementView position{source,
                                      static_cast<int32_t>(old->GetStride()),
                                      old->PositionOffset(),
                                      old->PositionType(),
                                      old->PositionElement(),
                                      quantised ? old->GetRecord(0) : nullptr};
    const bool numberedBefore = old->TexCoordType() == kDeclTypeFloat4;
    for (int32_t v = 0; v < count; ++v) {
        uint8_t* out = target + static_cast<ptrdiff_t>(v) * kNumberStride;
        const cVector3 p = cMesh::GetVertexVector(position, v);
        float normal[3] = {0.0f, 0.0f, 0.0f};
        old->GetNormal(v, count, normal);
        float uv[2] = {0.0f, 0.0f};
        const uint8_t* vertex = source + static_cast<ptrdiff_t>(v) * old->GetStride();
        if (numberedBefore)
            std::memcpy(uv, vertex + old->TexCoordOffset() + 2 * sizeof(float), sizeof uv);
        else
            old->GetTexCoord(v, count, uv);
        // Blue, green, red, alpha.
        uint8_t colour[4];
        std::memcpy(colour, vertex + old->ColorOffset(), sizeof colour);

        int32_t digit = 0;
        bool shown = hundreds != 0;
        if (colour[2] >= 250) {
            digit = hundreds;
            shown = hundreds != 0;
        } else if (colour[1] >= 250) {
            digit = tens;
            shown = hundreds != 0 || tens != 0;
        } else if (colour[0] >= 250) {
            digit = ones;
            shown = true;
        }
        float draw[2] = {0.0f, 0.0f};
        if (shown) {
            const cTextureAtlasItem& item = *digits[digit];
            draw[0] = item.u1 + (item.u2 - item.u1) * uv[0];
            draw[1] = item.v1 + (item.v2 - item.v1) * uv[1];
        }
        const float position3[3] = {p.x, p.y, p.z};
        std::memcpy(out, position3, sizeof position3);
        std::memcpy(out + 12, normal, sizeof normal);
        std::memcpy(out + 24, draw, sizeof draw);
        std::memcpy(out + 32, uv, sizeof uv);
        std::memcpy(out + 40, colour, sizeof colour);
    }
    fresh->Unlock();
    old->Unlock();
    mesh->SetVertexStream(0, fresh.Get());
    subset->BuildVertexDeclaration(mesh);
}

MEntityModel* GetEntityModelOf(SEntity* entity) {
    const EntityModelLookupFn lookup = modelLookup.load(std::memory_order_acquire);
    return lookup ? lookup(entity) : nullptr;
}

void SetEntityModelLookup(EntityModelLookupFn lookup) {
    modelLookup.store(lookup, std::memory_order_release);
}
