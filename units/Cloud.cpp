#include "units/Cloud.h"

#include "core/properties/PropertySink.h"
#include "environment/sky/CloudInstance.h"
#include "environment/sky/CloudSystem.h"
#include "environment/sky/Sky.h"
#include "render/Material.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/ModelResource.h"
#include "scene/Scene.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/proptree/PropTree.h"
#include "script/proptree/PropValue.h"
#include "units/CloudClass.h"
#include "units/CloudPuffCentres.h"
#include "world/GameWorld.h"
#include "world/entity/EntityPropertySource.h"

#include <vector>

namespace {

cCloudSystem* Clouds() {
    cSky* sky = g_World ? g_World->sky.Get() : nullptr;
    return sky ? sky->GetClouds() : nullptr;
}

// A numeric property as a float: integers converted, floats as they are. A missing or
// non-numeric value reads 0 (the required ones) or leaves the value (the optional ones).
bool ReadNumber(const CPropTree& tree, const char* path, float& out) {
    const CPropValue* value = tree.Find(path);
    if (!value) return false;
    if (value->Type() == kPropInt) {
        out = static_cast<float>(value->GetInt());
        return true;
    }
    if (value->Type() == kPropFloat) {
        out = value->GetFloat();
        return true;
    }
    return false;
}

float Required(const CPropTree& tree, const char* path) {
    float value = 0.0f;
    ReadNumber(tree, path, value);
    return value;
}

// The channels of a colour group ("R", "G", "B", and "A" when count is 4); false when the group
// is absent.
bool ReadColour(const CPropTree& tree, const char* group, float* out, int32_t count, bool required) {
    const CPropValue* value = tree.Find(group);
    const CPropTree* channels = value && value->Type() == kPropTree ? value->GetTree() : nullptr;
    if (!channels && !required) return false;
    static const char* const kNames[4] = {"R", "G", "B", "A"};
    for (int32_t i = 0; i < count; ++i)
        out[i] = channels ? Required(*channels, kNames[i]) : 0.0f;
    return true;
}

void ForEachMesh(c3dNode* node, void (*visit)(cMesh*, void*), void* user) {
    if (!node) return;
    if (auto* object = ClassCast<c3dObject>(node); object && object->GetMesh()) visit(object->GetMesh(), user);
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        ForEachMesh(child, visit, user);
}

cMesh* FirstMesh(c3dNode* node) {
    cMesh* found = nullptr;
    ForEachMesh(
        node,
        [](cMesh* mesh, void* user) {
            auto** first = static_cast<cMesh**>(user);
            if (!*first) *first = mesh;
        },
        &found);
    return found;
}

} // namespace

sModelCloudParams& ModelCloudParams() {
    static sModelCloudParams params;
    return params;
}

SCloud::SCloud(MCloudClass* cloudClass) : MSceneObject(cloudClass) {
    SetTypeCode(kTypeCode);
}

SCloud::~SCloud() {
    if (particleInstance) {
        // Without a system the sky has gone first (scene teardown deletes it before the world's
        // objects) and has already taken the instance out of its tree: only our reference is left.
        if (cCloudSystem* clouds = particleInstance->System()) clouds->RemoveInstance(particleInstance);
        particleInstance->Release();
        particleInstance = nullptr;
    }
    if (visualRoot) visualRoot->Detach();
    ReleaseRef(visual);
}

MCloudClass* SCloud::CloudClass() const {
    return static_cast<MCloudClass*>(classRecord);
}

void SCloud::CreateModel() {
    MCloudClass* cloudClass = CloudClass();
    // A second phase run again keeps the visual it has.
    if (!cloudClass || particleInstance || visualRoot) return;
    if (cloudClass->CloudType() == 0) {
        cCloudSystem* clouds = Clouds();
        if (clouds && cloudClass->CloudModel()) particleInstance = clouds->AddInstance(cloudClass->CloudModel());
        // The entity keeps its own reference: the sky, which owns the instance's tree, may go first.
        if (particleInstance) particleInstance->AddRef();
        return;
    }
    cSceneGeometryResource* model = cloudClass->Model();
    if (!model) return;
    visual = model->Instantiate(0, 1.0f);
    visualRoot = visual ? visual->GetRoot() : nullptr;
    if (!visualRoot) return;
    // Under the nearest fragile ancestor that shows a model, else a root of the game's scene.
    SEntity* holder = parent;
    c3dNode* under = nullptr;
    while (holder && holder->IsType(EntityType::kFragile)) {
        if ((under = holder->GetSceneNode())) break;
        holder = holder->parent;
    }
    if (under) {
        visualRoot->SetParent(under);
        return;
    }
    if (g_World && g_World->scene) visualRoot->SetScene(g_World->scene.Get());
}

void SCloud::Activate() {
    MSceneObject::Activate();
    MCloudClass* cloudClass = CloudClass();
    if (!cloudClass || (cloudClass->CloudType() == 0 && !particleInstance)) return;
    ApplyProperties();
    Step();
}

void SCloud::ApplyProperties() {
    SEntityPropertySource* source = PropertySource();
    if (applied || !source || source->Kind() != SEntityPropertySource::kKindTree || !source->Tree()) return;
    const CPropTree& tree = *source->Tree();
    switch (CloudClass()->CloudType()) {
    case 0:
        ApplyParticleProperties(tree);
        break;
    case 1:
        ApplyRimLightProperties(tree);
        break;
    case 2:
        ApplyDiffuseProperties(tree);
        break;
    default:
        break;
    }
}

void SCloud::ApplyParticleProperties(const CPropTree& tree) {
    sSharedCloudParams& shared = SharedCloudParams();
    ReadColour(tree, "InsideColor", shared.inside, 3, true);
    ReadColour(tree, "Ambient", shared.ambientScale, 3, true);
    ReadColour(tree, "Diffuse", shared.diffuse, 3, true);
    ReadColour(tree, "Specular", shared.specular, 3, true);
    shared.inside[3] = shared.ambientScale[3] = shared.diffuse[3] = shared.specular[3] = 1.0f;
    shared.density = Required(tree, "Density");
    shared.blurRadius = Required(tree, "BlurRadius");
    float value = 0.0f;
    if (ReadNumber(tree, "Scale", value)) particleInstance->SetScale(value);
    if (ReadNumber(tree, "Alpha", value)) particleInstance->SetAlpha(value);
    if (const CPropValue* wind = tree.Find("AffectedByWind"))
        particleInstance->SetWindAffected(wind->Type() == kPropBool && wind->GetBool());
    if (cCloudSystem* clouds = particleInstance->System()) {
        particleInstance->SetDissolve(static_cast<float>(clouds->GetVisible()), false);
        clouds->AddNode(particleInstance);
    }
}

void SCloud::ApplyRimLightProperties(const CPropTree& tree) {
    sModelCloudParams& shared = ModelCloudParams();
    shared = sModelCloudParams{};
    ReadColour(tree, "xBaseCol", shared.baseColour, 4, false);
    ReadColour(tree, "xSkyCol", shared.skyColour, 3, false);
    ReadColour(tree, "xSunCol", shared.sunColour, 3, false);
    float scale = 1.0f;
    ReadNumber(tree, "xScale", scale);
    ReadNumber(tree, "xRimPower", shared.rimPower);
    ReadNumber(tree, "xBackPower", shared.backPower);
    if (!visualRoot) return;

    cVector4 sphere = visualRoot->GetLocalBoundingSphere();
    const float radius = sphere.w;
    sphere.w = radius * scale;
    visualRoot->SetBoundingSphere(sphere);
    vempScale[0] = radius;
    vempScale[1] = scale;
    rimBack[0] = shared.rimPower;
    rimBack[1] = shared.backPower;

    struct sVisit {
        SCloud* cloud;
        std::vector<sPuffVertexData> data;
        std::vector<cD3DVertexBuffer*> locked;
    } visit{this, {}, {}};
    ForEachMesh(
        visualRoot,
        [](cMesh* mesh, void* user) {
            auto& v = *static_cast<sVisit*>(user);
            sModelCloudParams& p = ModelCloudParams();
            for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i) {
                cMaterial* material = mesh->GetSubset(i)->GetMaterial();
                if (!material) continue;
                material->SetConstantVec4("cBaseColor", p.baseColour);
                material->SetConstantVec3("cSkyColor", p.skyColour);
                material->SetConstantVec3("cSunColor", p.sunColour);
                material->SetConstantVec2("cRim_Back", v.cloud->rimBack);
                material->SetConstantVec2("cVemp_Scale", v.cloud->vempScale);
            }
            cD3DVertexBuffer* buffer = mesh->GetVertexStream(0);
            if (!buffer || buffer->ColorOffset() < 0 || buffer->PositionType() != kDeclTypeFloat3) return;
            uint8_t* bytes = buffer->Lock(0);
            if (!bytes) return;
            v.locked.push_back(buffer);
            v.data.push_back({bytes, buffer->GetStride(), buffer->GetVertexCount(),
                              static_cast<uint32_t>(buffer->PositionOffset()),
                              static_cast<uint32_t>(buffer->ColorOffset()), false});
        },
        &visit);
    EncodePuffCentres(visit.data, radius);
    for (cD3DVertexBuffer* buffer : visit.locked)
        buffer->Unlock();
    if (cCloudSystem* clouds = Clouds()) {
        visualRoot->SetDissolve(static_cast<float>(clouds->GetVisible()), false);
        clouds->AddNode(visualRoot);
    }
}

void SCloud::ApplyDiffuseProperties(const CPropTree& tree) {
    ReadColour(tree, "Diffuse", diffuseScale, 3, true);
    diffuseScale[3] = Required(tree, "Scale");
    if (!visualRoot) return;
    cVector4 sphere = visualRoot->GetLocalBoundingSphere();
    sphere.w *= diffuseScale[3];
    visualRoot->SetBoundingSphere(sphere);
    if (cMesh* mesh = FirstMesh(visualRoot))
        if (cMeshSubset* subset = mesh->GetSubset(0); subset && subset->GetMaterial())
            subset->GetMaterial()->SetConstantVec4("cDiffuseColor_TellamScale", diffuseScale);
}

void SCloud::Step() {
    const cMatrix4& local = localMatrix;
    if (particleInstance) {
        particleInstance->SetWorldMatrix(local);
        particleInstance->Relight();
    } else if (visualRoot) {
        visualRoot->SetLocalMatrix(local);
    }
}

void SCloud::SetLocalMatrix(const cMatrix4& matrix) {
    MSceneObject::SetLocalMatrix(matrix);
    if (initialised) Step();
}

void SCloud::Save(cPropertySink& visitor) const {
    MSceneObject::Save(visitor);
    MCloudClass* cloudClass = CloudClass();
    visitor.WriteField("cloudclass", cTypedValue::Text(cloudClass ? cloudClass->Name().CStr() : ""));
}
