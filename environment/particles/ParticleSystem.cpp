#include "environment/particles/ParticleSystem.h"

#include "core/LockGuard.h"
#include "core/random/RandomThreads.h"
#include "environment/particles/FloatingParticleType.h"
#include "environment/particles/ParticleDebugSwitches.h"
#include "environment/particles/ParticleManager.h"
#include "environment/particles/ParticleRenderResources.h"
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
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace {
std::atomic<int32_t> liveSystems{0};
} // namespace

// Layers ----------------------------------------------------------------------------------------

cParticleLayer::cParticleLayer(QkParticleSystem* system, cParticleLayerDef* def) : system(system), def(def) {
    def->AddRef();
}

cParticleLayer::~cParticleLayer() {
    pool.reset();
    def->Release();
}

void cParticleLayer::Update(float seconds) {
    if (!pool) return;
    lastUpdate = pool->Update(seconds);
    if (lastUpdate == 0) pool.reset();
}

int32_t cParticleLayer::Emit(cParticleType* type, const sEmitterState& emitter, float count) {
    if (!pool) pool = std::make_unique<cParticlePool>(def->maxParticles, system, this);
    return pool->Spawn(type, emitter, count);
}

int32_t cParticleLayer::WriteVertices(const cMatrix4& view, float distance, sParticleWriteContext& context) {
    fade = std::min(system->LodFactor(), def->DistanceFade(distance));
    if (!pool || fade < 0.004f) return 0;
    context.layerAlpha = fade;
    return pool->WriteVertices(view, context);
}

void cParticleLayer::StopParticles() {
    if (pool) pool->StopParticles();
}

void cParticleLayer::ListParticles(cParticleListener& listener) const {
    if (pool) pool->ListParticles(listener);
}

// Camera view -----------------------------------------------------------------------------------

sParticleCameraView sParticleCameraView::From(cCamera* camera) {
    sParticleCameraView v;
    v.view = camera->GetViewMatrix();
    v.viewProjection = camera->GetViewProjMatrix();
    v.invWorld = camera->GetInvWorldMatrix();
    v.fovY = camera->GetFov();
    return v;
}

// The system ------------------------------------------------------------------------------------

QkParticleSystem::QkParticleSystem(cParticleSystemDef* definition) : c3dObject(definition->name), def(definition) {
    localSpace = definition->localSpace;
    fakeLocalSpace = definition->fakeLocalSpace;
    stepLength = definition->frameRate > 0 ? 1.0f / static_cast<float>(definition->frameRate) : 0.0f;
    for (int32_t i = 0; i < definition->LayerCount(); ++i)
        layers.emplace_back(cRefPtr<cParticleLayer>()).Attach(new cParticleLayer(this, definition->Layer(i)));
    emitterPool = std::make_unique<cEmitterPool>(this, definition->maxEmitters);
    liveSystems.fetch_add(1);
    if (cParticleManager* manager = cParticleManager::Instance()) manager->AddSystem(this);
}

QkParticleSystem::~QkParticleSystem() {
    SetFloatingScene(nullptr);
    emitterPool.reset();
    layers.clear();
    liveSystems.fetch_sub(1);
    if (cParticleManager* manager = cParticleManager::Instance()) manager->RemoveSystem(this);
}

int32_t QkParticleSystem::LiveSystems() {
    return liveSystems.load();
}

cVector3 QkParticleSystem::Position() {
    const cMatrix4& m = localSpace ? GetLocalMatrix() : WorldMatrix();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

const cMatrix4& QkParticleSystem::SystemMatrix() {
    return localSpace ? GetLocalMatrix() : WorldMatrix();
}

void QkParticleSystem::StartEmitters() {
    emittersStarted = true;
    for (int32_t i = 0; i < def->EmitterCount(); ++i)
        emitterPool->Add(def->Emitter(i)->NewState(this, systemTime));
}

void QkParticleSystem::Update(float dt, bool cameraUnderWater) {
    if (localSpace) {
        custWorld = WorldMatrix();
        custInvWorld = GetInvWorldMatrix();
    }
    if (GetParticleDebugSwitches()->freezeParticles.load(std::memory_order_relaxed)) return;
    if (!emittersStarted) {
        StartEmitters();
        lastPosition = Position();
    }
    if (dt > 0.0f) {
        const cVector3 now = Position();
        velocity = (now - lastPosition) * (1.0f / dt);
        lastPosition = now;
    }
    int32_t steps = 0;
    if (stepLength > 0.0f) {
        accumulator += dt;
        const float whole = std::floor(accumulator / stepLength);
        // A frame of days would be millions of steps: the simulation drops what it cannot catch up.
        steps = whole < 1.0e5f ? static_cast<int32_t>(whole) : 100000;
        accumulator -= static_cast<float>(steps) * stepLength;
        if (!(accumulator >= 0.0f && accumulator < stepLength)) accumulator = 0.0f;
    }
    distortionCount = spriteCount = floatingCount = 0;
    for (auto& layer : layers)
        layer->Update(dt);
    const bool emit = cameraUnderWater == def->underWater;
    for (int32_t k = 0; k < steps; ++k)
        emitterPool->StepAll(systemTime + static_cast<float>(k) * stepLength, stepLength, emit);
    systemTime += static_cast<float>(steps) * stepLength;
    SetBoundingSphere({def->SphereCentre().x, def->SphereCentre().y, def->SphereCentre().z, def->SphereRadius()});
}

int32_t QkParticleSystem::Stop() {
    emitting = false;
    for (auto& layer : layers)
        layer->StopParticles();
    return 0;
}

void QkParticleSystem::ListParticles(cParticleListener& listener) const {
    for (const auto& layer : layers)
        layer->ListParticles(listener);
}

bool QkParticleSystem::IsFinished() const {
    if (GetParticleDebugSwitches()->freezeParticles.load(std::memory_order_relaxed)) return true;
    if (!emittersStarted) return false;
    for (const auto& layer : layers)
        if (layer->Pool() && layer->Pool()->LiveCount() > 0) return false;
    return emitterPool->LiveCount() == 0;
}

int32_t QkParticleSystem::LiveParticles() const {
    int32_t n = 0;
    for (const auto& layer : layers)
        if (layer->Pool()) n += layer->Pool()->LiveCount();
    return n;
}

void QkParticleSystem::SetEmitterFactor(const char* emitterName, float value) {
    const bool all = !emitterName || !*emitterName;
    for (int32_t i = 0; i < emitterPool->LiveCount(); ++i) {
        sEmitterState& s = emitterPool->Live(i);
        if (all || s.def->name.EqualsNoCase(emitterName)) s.particleFactor = value;
    }
}

bool QkParticleSystem::IsDrawnBy(const sParticleCameraView& camera) {
    const cMatrix4& world = WorldMatrix();
    const cVector3 at{world.m[3][0], world.m[3][1], world.m[3][2]};
    lodFactor = def->DistanceFade(at, camera.viewProjection, camera.fovY, scaledDistance) * detailScale;
    return lodFactor > kMinLod;
}

void QkParticleSystem::WriteVertices(const sParticleCameraView& camera) {
    IsDrawnBy(camera);
    const int32_t sprites = spriteCount;
    const int32_t distortions = distortionCount;
    spriteVertices.resize(static_cast<size_t>(sprites) * 4 * kVertexSize);
    distortionVertices.resize(static_cast<size_t>(distortions) * 4 * kVertexSize);
    const int32_t floats = floatingCount;
    floatingVertices.resize(static_cast<size_t>(floats) * 4 * cFloatingParticleType::kVertexSize);
    sParticleVertexStream quads{spriteVertices.data(), sprites};
    sParticleVertexStream distortion{distortionVertices.data(), distortions};
    sParticleVertexStream floating{floatingVertices.data(), floats};
    sParticleWriteContext context;
    context.quads = &quads;
    context.distortion = &distortion;
    context.floating = &floating;
    context.cameraInvWorld = camera.invWorld;
    context.projectionFactor = camera.fovY > 0.0f ? 1.0f / camera.fovY : 1.0f;
    if (KeepsLocalParticles()) context.lightOffset = WorldMatrix().Translation();
    cMatrix4 basis = camera.view;
    if (localSpace) WorldMatrix().Multiply(camera.view, basis);
    for (auto& layer : layers)
        layer->WriteVertices(basis, scaledDistance, context);
    spritesWritten = sprites - quads.freeQuads;
    distortionWritten = distortions - distortion.freeQuads;
    floatingWritten = floats - (floating.freeQuads > 0 ? floating.freeQuads : 0);
}

namespace {

// Copies the quads (of vertices vertexSize bytes) into the mesh's stream (under the manager's
// lock) and sets its subset to draw them; a stream that does not lock draws nothing.
void UploadQuads(cMesh* mesh, const std::vector<uint8_t>& vertices, int32_t quads,
                 int32_t vertexSize = QkParticleSystem::kVertexSize) {
    cMeshSubset* subset = mesh && mesh->GetSubsetCount() > 0 ? mesh->GetSubset(0) : nullptr;
    cD3DVertexBuffer* buffer = mesh ? mesh->GetVertexStream(0) : nullptr;
    if (!subset || !buffer) return;
    if (quads > 0) {
        cLockGuard guard(cParticleManager::Instance()->Lock());
        uint8_t* out = buffer->Lock(static_cast<uint32_t>(quads) * 4, 0);
        if (!out)
            quads = 0;
        else {
            std::copy_n(vertices.data(), static_cast<size_t>(quads) * 4 * static_cast<size_t>(vertexSize), out);
            buffer->Unlock();
        }
    }
    subset->SetVertexCount(quads * 4);
    subset->SetPrimitiveCount(quads * 2);
}

} // namespace

bool QkParticleSystem::BuildMesh() {
    cParticleRenderResources* resources = cParticleRenderResources::Instance();
    cMaterial* sprites = resources ? resources->SpriteMaterial(def->perPixelNormal, def->softParticle) : nullptr;
    cMaterial* distortion = resources ? resources->DistortionMaterial() : nullptr;
    cD3DIndexBuffer* quads = resources ? resources->QuadIndices(static_cast<uint32_t>(kMaxQuads)) : nullptr;
    if (!sprites || !distortion || !quads) return false;
    cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance();
    cTexture* sceneTexture = pipeline ? pipeline->GetSceneTexture() : nullptr;
    static const float kNoOffset[2] = {0.0f, 0.0f};
    const float* depthOffset = pipeline ? pipeline->GetDepthSampleOffset() : kNoOffset;

    // Every system draws with copies of its own: the matrices it binds are its own.
    spriteMaterial.Attach(cMaterial::CopyConstruct(*sprites));
    distortionMaterial.Attach(cMaterial::CopyConstruct(*distortion));
    if (!spriteMaterial || !distortionMaterial) return false;
    spriteMaterial->SetTexture(1, pipeline ? pipeline->GetHalfSizeTexture() : nullptr);
    spriteMaterial->SetTexture(2, sceneTexture);
    distortionMaterial->SetTexture(1, sceneTexture);
    for (cMaterial* material : {spriteMaterial.Get(), distortionMaterial.Get()}) {
        material->SetConstantMatrix("cCustWorldMat", &custWorld.m[0][0]);
        material->SetConstantMatrix("cCustInvWorldMat", &custInvWorld.m[0][0]);
    }
    spriteMaterial->SetConstantFloat("cColorBurn", &def->colorBurn);
    spriteMaterial->SetConstantVec2("cDepthSampleOffset", depthOffset);

    cMesh* mesh =
        AttachNewMesh(this, cString("particleaxialsprite.mvfm"), spriteMaterial.Get(), D3DPT_TRIANGLELIST, 0, 0, 0);
    if (!mesh) return false;
    mesh->SetIndexBuffer(quads);
    // The particles sit where they were born, not around the node: the manager decides visibility.
    mesh->SetBoundingSphere(cVector4{0.0f, 0.0f, 0.0f, 1e10f});
    distortionMesh.Attach(new cMesh);
    FillMesh(distortionMesh.Get(), cString("particleaxialsprite.mvfm"), distortionMaterial.Get(), D3DPT_TRIANGLELIST, 0,
             0, 0);
    distortionMesh->SetIndexBuffer(quads);
    distortionMesh->SetBoundingSphere(cVector4{0.0f, 0.0f, 0.0f, 1e10f});
    return true;
}

void QkParticleSystem::SetFloatingScene(cScene* scene) {
    if (scene == floatingScene.Get()) return;
    // A node in a scene is held by the scene's tree too: Detach drops that reference. A scene that
    // went first has let go of the node already.
    if (floatingNode && !floatingNode->IsReleased() && floatingNode->GetScene()) floatingNode->Detach();
    floatingNode.Reset();
    floatingScene.Assign(scene);
}

bool QkParticleSystem::BuildFloatingNode() {
    cParticleRenderResources* resources = cParticleRenderResources::Instance();
    // The floating shader takes no constants of the system: every system draws with the shared
    // material.
    cMaterial* material = resources ? resources->FloatingMaterial() : nullptr;
    cD3DIndexBuffer* quads = resources ? resources->QuadIndices(static_cast<uint32_t>(kMaxQuads)) : nullptr;
    if (!material || !quads) return false;
    cRefPtr<c3dObject> node;
    node.Attach(new c3dObject(cString("FloatingParticles")));
    cMesh* mesh = AttachNewMesh(node.Get(), cString("particlefloating.mvfm"), material, D3DPT_TRIANGLELIST, 0, 0, 0);
    if (!mesh) return false;
    mesh->SetIndexBuffer(quads);
    mesh->SetBoundingSphere(cVector4{0.0f, 0.0f, 0.0f, 1e10f});
    node->SetBoundingSphere(cVector4{0.0f, 0.0f, 0.0f, 1e10f});
    floatingNode = node;
    // The scene's tree keeps a reference of its own.
    floatingNode->AddRef();
    floatingNode->SetScene(floatingScene.Get());
    return true;
}

void QkParticleSystem::UploadFloating() {
    const bool shown = visible && !GetParticleDebugSwitches()->hideParticles.load(std::memory_order_relaxed);
    const int32_t quads = shown ? DrawnFloatingQuads() : 0;
    if (!floatingNode && (quads == 0 || !floatingScene || !BuildFloatingNode())) return;
    UploadQuads(floatingNode->GetMesh(), floatingVertices, quads, cFloatingParticleType::kVertexSize);
}

void QkParticleSystem::UploadVertices() {
    UploadFloating();
    if (!GetMesh() && !BuildMesh()) return;
    UploadQuads(GetMesh(), spriteVertices, visible ? DrawnSpriteQuads() : 0);
    const int32_t distortions = visible ? DrawnDistortionQuads() : 0;
    UploadQuads(distortionMesh.Get(), distortionVertices, distortions);
    if (distortions > 0)
        if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance())
            pipeline->AddDistortion(this, distortionMesh.Get());
}

bool QkParticleSystem::IsVisibleFor(cCamera* camera, float lodValue) {
    if (!visible || GetParticleDebugSwitches()->hideParticles.load(std::memory_order_relaxed) || lodFactor <= kMinLod) return false;
    const int32_t mode = camera ? camera->GetRenderMode() : 0;
    if (mode == 2) return false;
    if (mode == 1 && !def->hasReflection) return false;
    if (def->underWater && mode != 3) return false;
    return true;
}
