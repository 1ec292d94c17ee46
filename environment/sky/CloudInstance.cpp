#include "environment/sky/CloudInstance.h"

#include "environment/sky/CloudModel.h"
#include "environment/sky/CloudSystem.h"
#include "environment/sky/Sky.h"
#include "platform/graphics/GraphicsTypes.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/lights/DirectionalLight.h"

#include <algorithm>
#include <cmath>

DEFINE_CLASS_INFO(cCloudInstance, c3dObject, "cCloudInstance")

sSharedCloudParams& SharedCloudParams() {
    static sSharedCloudParams params;
    return params;
}

cCloudInstance::cCloudInstance(c3dNode* parent, cCloudModel* model)
    : c3dObject(cString("CloudInstance")), model(model) {
    SharedCloudParams() = sSharedCloudParams{};
    if (model) {
        const size_t puffCount = static_cast<size_t>(model->PuffCount());
        vertices.assign(puffCount * static_cast<size_t>(cCloudPuff::kBytes), 0);
        indices.resize(puffCount * 6);
        BuildMesh();
        WriteIndices();
        SetBoundingSphere(cVector4{0.0f, 0.0f, 0.0f, model->Radius()});
    }
    if (parent) SetParent(parent);
}

void cCloudInstance::BuildMesh() {
    cRenderer* renderer = cRenderer::Instance();
    const int32_t puffs = model->PuffCount();
    if (!renderer || !renderer->HasDevice() || puffs == 0 || !model->Material()) return;
    cRefPtr<cMaterial> material;
    material.Attach(cMaterial::CopyConstruct(*model->Material()));
    if (!material) return;
    cMesh* mesh = AttachNewMesh(this, cString("cloud.mvfm"), material.Get(), D3DPT_TRIANGLELIST,
                                static_cast<uint32_t>(puffs) * 4, puffs * 2, static_cast<uint32_t>(puffs) * 6);
    if (!mesh) return;
    mesh->SetBoundingSphere(cVector4{0.0f, 0.0f, 0.0f, model->Radius()});
    BindConstants();
}

void cCloudInstance::BindConstants() {
    cMesh* mesh = GetMesh();
    cMeshSubset* subset = mesh && mesh->GetSubsetCount() > 0 ? mesh->GetSubset(0) : nullptr;
    cMaterial* material = subset ? subset->GetMaterial() : nullptr;
    if (!material) return;
    material->SetConstantFloat("cScale", &scale);
    material->SetConstantFloat("cAlpha", &alpha);
    material->SetConstantVec4("cCloudDiffuseColor", diffuseColour);
    material->SetConstantVec4("cCloudSpecularColor", SharedCloudParams().specular);
    material->SetConstantVec3("cLightDir01", lightDirection);
    material->SetConstantVec4("cCloudAmbientColor", ambientColour);
    if (cCloudSystem* system = System()) {
        material->SetConstantVec4("cColor01", system->GetSunColour());
        material->SetConstantVec4("cColor02", system->GetBottomColour());
    }
    BindPipelineTextures();
    RefreshConstants();
}

void cCloudInstance::BindPipelineTextures() {
    cMesh* mesh = GetMesh();
    cMeshSubset* subset = mesh && mesh->GetSubsetCount() > 0 ? mesh->GetSubset(0) : nullptr;
    cMaterial* material = subset ? subset->GetMaterial() : nullptr;
    cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance();
    if (!material || !pipeline) return;
    material->SetTexture(3, pipeline->GetHalfSizeTexture());
    material->SetTexture(4, pipeline->GetSceneTexture());
}

void cCloudInstance::UploadVertices() {
    cMesh* mesh = GetMesh();
    cD3DVertexBuffer* buffer = mesh ? mesh->GetVertexStream(0) : nullptr;
    if (!buffer || vertices.empty()) return;
    const uint32_t count = static_cast<uint32_t>(vertices.size() / sizeof(sCloudPuffVertex));
    if (uint8_t* out = buffer->Lock(count, 0)) {
        std::copy(vertices.begin(), vertices.end(), out);
        buffer->Unlock();
    }
}

void cCloudInstance::UploadIndices() {
    cMesh* mesh = GetMesh();
    cD3DIndexBuffer* buffer = mesh ? mesh->GetIndexBuffer() : nullptr;
    if (!buffer || indices.empty()) return;
    if (uint8_t* out = buffer->Lock(static_cast<uint32_t>(indices.size()), 0)) {
        std::copy_n(reinterpret_cast<const uint8_t*>(indices.data()), indices.size() * sizeof(uint16_t), out);
        buffer->Unlock();
    }
}

cCloudInstance::~cCloudInstance() = default;

cCloudSystem* cCloudInstance::System() const {
    return model ? model->System() : nullptr;
}

cVector3 cCloudInstance::ToModelDirection(const cVector3& direction) {
    const cMatrix4& inverse = GetInvWorldMatrix();
    return {direction.x * inverse.m[0][0] + direction.y * inverse.m[1][0] + direction.z * inverse.m[2][0],
            direction.x * inverse.m[0][1] + direction.y * inverse.m[1][1] + direction.z * inverse.m[2][1],
            direction.x * inverse.m[0][2] + direction.y * inverse.m[1][2] + direction.z * inverse.m[2][2]};
}

void cCloudInstance::Light() {
    if (!model) return;
    const sSharedCloudParams& params = SharedCloudParams();
    cCloudSystem* system = System();
    cDirectionalLight* sun = system ? system->GetSunLight() : nullptr;
    cVector3 sunDirection = sun ? sun->GetDirection() : cSky::sunDirection;
    Vec3NormalizeTo(sunDirection, sunDirection);
    cVector3 toSun = ToModelDirection(sunDirection);
    Vec3NormalizeTo(toSun, toSun);
    model->Light(0, toSun, params.density, params.blurRadius);
    cVector3 down = ToModelDirection(cVector3{0.0f, -1.0f, 0.0f});
    Vec3NormalizeTo(down, down);
    model->Light(1, down, params.density, params.blurRadius);
    vertices.resize(static_cast<size_t>(model->PuffCount()) * static_cast<size_t>(cCloudPuff::kBytes));
    model->WriteVertices(vertices.data());
    UploadVertices();
    lit = true;
}

void cCloudInstance::Relight() {
    lit = false;
    Light();
}

void cCloudInstance::Update(cCamera* camera, float frameTime) {
    if (!camera) return;
    const cMatrix4& world = camera->WorldMatrix();
    UpdateFrom(world.Translation(), world.Axis(2), frameTime);
}

void cCloudInstance::UpdateFrom(const cVector3& cameraPosition, const cVector3& cameraForward, float frameTime) {
    if (!lit) Light();
    // Near clouds skip the constants below but are drawn all the same: their textures too must
    // not be those of a pipeline set-up that is gone.
    BindPipelineTextures();
    SetDissolve(1.0f, false);
    const float modelRadius = model ? model->Radius() : 0.0f;
    const cVector3 position = WorldMatrix().Translation();
    const float gap = std::max(0.0f, (cameraPosition - position).Length() - modelRadius);
    const float h = std::clamp((gap - kFadeStart) / kFadeRange, 0.0f, 1.0f);
    SetDissolve(1.0f - h, false);

    if (h == 0.0f) {
        // Near: no drift; a cloud the wind carried off jumps back once its placed position is far
        // enough for the jump not to be seen.
        if (drift == cVector3{}) return;
        const cVector3 placed = GetPosition() - drift;
        const float placedGap = std::max(0.0f, (cameraPosition - placed).Length() - modelRadius);
        if (1.0f - (placedGap - kFadeStart) * 0.002f <= 0.0f) {
            SetPosition(placed);
            drift = cVector3{};
        }
        return;
    }

    cCloudSystem* system = System();
    cSky* sky = system ? system->GetSky() : nullptr;
    if (sky && system->GetWindAffected() && windAffected) {
        const cVector3 v = sky->GetWindDirection() * (frameTime * sky->GetWindSpeed() * 30.0f);
        drift = drift + v;
        SetPosition(GetPosition() + v);
    }
    Sort(cameraPosition, cameraForward);

    RefreshConstants();
}

void cCloudInstance::RefreshConstants() {
    // The opacity goes in the diffuse colour's alpha; the ambient colour is scaled.
    const sSharedCloudParams& params = SharedCloudParams();
    std::copy(std::begin(params.diffuse), std::end(params.diffuse), diffuseColour);
    diffuseColour[3] = std::clamp(GetDissolve(), 0.0f, 1.0f);
    cCloudSystem* system = System();
    if (!system) return;
    for (int i = 0; i < 4; ++i)
        ambientColour[i] = system->GetAmbientColour()[i] * params.ambientScale[i];
    if (cDirectionalLight* sun = system->GetSunLight()) {
        const cVector3& d = sun->GetDirection();
        lightDirection[0] = d.x, lightDirection[1] = d.y, lightDirection[2] = d.z;
    }
}

bool cCloudInstance::Sort(const cVector3& cameraPosition, const cVector3& cameraForward) {
    if (!model || GetDissolve() == 0.0f) return false;
    const cVector3 position = WorldMatrix().Translation();
    if ((cameraPosition - position).Length() < kSortMinDistance) return false;
    const cVector3 view = ToModelDirection(cameraForward);
    if (cVector3::Dot(view, lastViewDirection) > kSortTurn) return false;
    lastViewDirection = view;
    cVector3 eye;
    TransformPoint(eye, cameraPosition, GetInvWorldMatrix());
    model->SortPuffs(eye);
    WriteIndices();
    return true;
}

void cCloudInstance::WriteIndices() {
    if (!model) return;
    const int32_t count = model->PuffCount();
    indices.resize(static_cast<size_t>(count) * 6);
    uint16_t* out = indices.data();
    for (int32_t i = 0; i < count; ++i) {
        const auto e = static_cast<uint16_t>(4 * model->PuffIndex(i));
        *out++ = e;
        *out++ = static_cast<uint16_t>(e + 1);
        *out++ = static_cast<uint16_t>(e + 2);
        *out++ = static_cast<uint16_t>(e + 2);
        *out++ = static_cast<uint16_t>(e + 3);
        *out++ = e;
    }
    UploadIndices();
}

void SetCloudAlphaInTree(c3dNode* node, float alpha) {
    if (!node) return;
    if (cCloudInstance* cloud = ClassCast<cCloudInstance>(node)) cloud->SetAlpha(alpha);
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        SetCloudAlphaInTree(child, alpha);
}
