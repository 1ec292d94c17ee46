#include "environment/sky/LightningBolts.h"

#include "core/LockGuard.h"
#include "core/random/RandomThreads.h"
#include "environment/EffectLock.h"
#include "environment/sky/SkyRandom.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/ModelResource.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/lights/PointLight.h"
#include "scene/resources/SceneGeometryResource.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr float kDegrees = 0.01745277777777778f;

using sky_random::Random;

} // namespace

float& LightningIntensity() {
    static float intensity = 0.0f;
    return intensity;
}

cLightningBolts::~cLightningBolts() {
    Clear();
}

void cLightningBolts::Create(c3dNode* node) {
    material = CreateMaterialByName(cString("3dLightning.mshd"));
    if (cRenderer* renderer = cRenderer::Instance()) {
        cTexture* texture = renderer->GetTexture(cString("lightning_002.dds"));
        material->SetTexture(0, texture);
        ReleaseRef(texture);
    }
    material->SetConstantFloat("cLifetime", &LightningIntensity());
    for (int32_t i = 0; i < kBoltCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Effects\\Lightning\\villam_00%d.MMOD", i + 1);
        cRefPtr<cSceneGeometryResource> model;
        model.Attach(ToResource(cString(name)));
        if (!model) continue;
        models[i] = model->Instantiate(0);
        c3dNode* root = models[i] ? models[i]->GetRoot() : nullptr;
        c3dNode* bolt = root ? root->GetFirstChild() : nullptr;
        if (!bolt) bolt = root;
        if (!bolt) continue;
        bolts[i] = bolt;
        if (node && node->GetScene()) root->SetScene(node->GetScene());
        bolt->SetPosition(cVector3{0.0f, 20.0f, 0.0f});
        if (auto* object = ClassCast<c3dObject>(bolt); object && object->GetMesh())
            if (cMeshSubset* subset = object->GetMesh()->GetSubset(0)) subset->SetMaterial(material);
        bolt->SetDissolve(0.0f, false);
    }
    timer = Random(0.0f, kLongestPause);
    light = nullptr;
    flashesLeft = 0;
    flashAge = kNoFlash;
}

void cLightningBolts::Clear() {
    LightningIntensity() = 0.0f;
    DropLight();
    for (int32_t i = 0; i < kBoltCount; ++i) {
        if (models[i] && models[i]->GetRoot()) models[i]->GetRoot()->Detach();
        ReleaseRef(models[i]);
        bolts[i] = nullptr;
    }
    ReleaseRef(material);
}

void cLightningBolts::Show(bool on) {
    if (c3dNode* bolt = bolts[currentBolt]) bolt->SetDissolve(on ? 1.0f : 0.0f, false);
}

void cLightningBolts::MakeLight(c3dNode* lightScene, float intensity) {
    DropLight();
    if (!lightScene || !lightScene->GetScene()) return;
    light = new cPointLight(cString("dynamic_light_3Dlightning"));
    light->SetLightPosition(boltPosition + cVector3{0.0f, 500.0f, 0.0f});
    light->SetRange(20000.0f);
    static constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    light->SetColor(kWhite);
    light->SetDiffuseIntensity(intensity);
    cLockGuard guard(GetEffectLock()->Lock());
    light->SetScene(lightScene->GetScene());
    light->CollectAffectedNodes(lightScene->GetScene());
}

void cLightningBolts::DropLight() {
    if (!light) return;
    cLockGuard guard(GetEffectLock()->Lock());
    light->ForgetAffectedNodes();
    light->Detach();
    light = nullptr;
}

bool cLightningBolts::Update(cCamera* camera, float frameTime, cVector3& thunderPoint) {
    if (!camera) return false;
    const cMatrix4& world = camera->WorldMatrix();
    return UpdateFrom(world.Translation(), world.Axis(2), world.Axis(0), camera, frameTime, thunderPoint);
}

bool cLightningBolts::UpdateFrom(const cVector3& cameraPosition, const cVector3& forward, const cVector3& right,
                                 c3dNode* lightScene, float frameTime, cVector3& thunderPoint) {
    float& intensity = LightningIntensity();
    bool struck = false;
    timer -= frameTime;
    if (flashAge >= 0.0f) {
        flashAge += frameTime;
        intensity = 1.0f - static_cast<float>(6 - static_cast<int32_t>(flashesLeft)) * 0.14f;
    }
    if (timer <= 0.0f) {
        if (flashesLeft > 0) {
            // A repeated flash of the same bolt, a little dimmer each time.
            Show(true);
            flashAge = 0.0f;
            intensity = 0.0f;
            timer = 1000.0f;
            MakeLight(lightScene, 4.0f - static_cast<float>(6 - static_cast<int32_t>(flashesLeft)) * 0.5f);
            --flashesLeft;
        } else {
            struck = true;
            currentBolt = RandomUInt(0) % kChosenBolts;
            const float angle = Random(-80.0f, 80.0f) * kDegrees;
            cVector3 f{forward.x, 0.0f, forward.z};
            cVector3 r{right.x, 0.0f, right.z};
            Vec3NormalizeTo(f, f);
            Vec3NormalizeTo(r, r);
            cVector3 dir = f * std::cos(angle) + r * std::sin(angle);
            Vec3NormalizeTo(dir, dir);
            const float distance = Random(500.0f, 2000.0f);
            boltPosition = cameraPosition + dir * distance;
            if (c3dNode* bolt = bolts[currentBolt]) bolt->SetPosition(boltPosition);
            thunderPoint = cameraPosition + dir * ((distance - 500.0f) * 0.8666666666666667f + 200.0f);
            Show(true);
            flashAge = 0.0f;
            intensity = 0.0f;
            timer = 1000.0f;
            MakeLight(lightScene, 4.0f);
            flashesLeft = static_cast<uint32_t>(Random(1.0f, 5.0f));
        }
    }
    if (kFlashDuration < flashAge) {
        Show(false);
        timer = flashesLeft > 0 ? Random(0.0f, 0.07f) : Random(0.0f, kLongestPause);
        flashAge = kNoFlash;
        intensity = 0.0f;
        DropLight();
    }
    return struck;
}
