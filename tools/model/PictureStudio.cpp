#include "tools/model/PictureStudio.h"

#include "core/math/Matrix4.h"
#include "core/math/PlaneSet.h"
#include "render/EnvironmentSettings.h"
#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "render/Surface.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/ModelRefusal.h"
#include "scene/ModelResource.h"
#include "scene/ResourceManager.h"
#include "scene/Scene.h"
#include "scene/lights/AmbientLight.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "world/scene/Landscape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The sea behind the units, as the unit viewer's tests clear to.
constexpr uint32_t kSeaBlue = 0xFF3A5F80;

// The torpedo boat's class takes the destroyer's mesh.
constexpr sUnitPicture kUnits[] = {
    {"destroyer", "units/destroyer/destroyer.mmod", true, 35.0f},
    {"torpedoboat", "units/destroyer/destroyer.mmod", true, -35.0f},
    {"landingship", "units/landingship/landingship.mmod", false, 35.0f},
    {"carrier", "units/carrier/carrier.mmod", false, 35.0f},
    {"submarine", "units/submarine/submarine.mmod", false, 35.0f},
    {"fighter", "units/fighter/fighter.mmod", false, 40.0f},
    {"torpedobomber", "units/torpedobomber/torpedobomber.mmod", false, 40.0f},
    {"divebomber", "units/divebomber/divebomber.mmod", false, 40.0f},
    {"transport", "units/transport/transport.mmod", false, 40.0f},
    {"coastfort", "units/fort/coastfort.mmod", false, 150.0f},
    {"commandbuilding", "units/commandbuilding/headquarters.mmod", false, 145.0f},
    {"armouredcar", "units/armouredcar/armouredcar.mmod", false, 35.0f},
    {"truck", "units/truck/truck.mmod", false, 35.0f},
};

// The first mission's escort comes from the south-east, the second's submarine lies west.
const sMissionView kMissions[] = {
    {"demo01", {260.0f, 120.0f, -560.0f}, {-30.0f, 10.0f, 0.0f}},
    {"demo02", {-600.0f, 110.0f, -180.0f}, {0.0f, 10.0f, 20.0f}},
};

// What both demo scenes stand on the island, where they stand it: the model, its place and whether
// it is turned round (facing -z).
struct sPlaced {
    const char* model;
    cVector3 at;
    bool turned;
};
const sPlaced kSceneModels[] = {
    {"units/fort/coastfort.mmod", {0.0f, 9.3f, -230.0f}, true},
    {"units/commandbuilding/headquarters.mmod", {-270.0f, 4.0f, -260.0f}, true},
    {"units/hangar/hangar.mmod", {-272.0f, 12.0f, 95.0f}, false},
    {"units/hangar/hangar.mmod", {-236.0f, 12.0f, 95.0f}, false},
    {"structures/props/fueltank.mmod", {60.0f, 15.0f, -200.0f}, false},
    {"structures/props/hut.mmod", {-60.0f, 17.4f, -190.0f}, false},
};
// The fort's two guns on their mounts ("slot" 0 and 1), in the scene.
const sPlaced kSceneTurrets[] = {
    {nullptr, {5.0f, 13.6f, -234.0f}, true},
    {nullptr, {-5.0f, 13.6f, -234.0f}, true},
};

// Where the model lies in a picture: its box's centre from -1 to 1 (right and up), and the larger
// of the box's shares of the width and the height.
struct sCover {
    bool empty = true;
    float centreX = 0.0f, centreY = 0.0f, extent = 0.0f;
};

sCover Covered(const texturewriter::sPicture& picture) {
    sCover cover;
    uint32_t left = picture.width, right = 0, top = picture.height, bottom = 0;
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            int difference = 0;
            for (int shift = 0; shift < 24; shift += 8)
                difference += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((kSeaBlue >> shift) & 0xFF));
            if (difference < 12) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    if (right <= left) return cover;
    cover.empty = false;
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    cover.centreX = static_cast<float>(left + right) / w - 1.0f;
    cover.centreY = 1.0f - static_cast<float>(top + bottom) / h;
    cover.extent = std::max(static_cast<float>(right - left) / w, static_cast<float>(bottom - top) / h);
    return cover;
}

} // namespace

cPictureStudio::cPictureStudio() {
    // The sun from the viewer's left and above, with a grey sky light.
    scene.Attach(new cScene(cString("scene")));
    lights.Attach(new cLightSet(cString("lights")));
    sun.Attach(new cDirectionalLight(cString("sun")));
    sun->SetDirection({-0.45f, 0.75f, -0.5f});
    lights->AddNode(sun.Get());
    ambient.Attach(new cAmbientLight);
    const float grey[4] = {0.42f, 0.43f, 0.46f, 1.0f};
    ambient->SetAmbientColor(grey);
    lights->SetAmbientLight(ambient.Get());
    scene->SetLightSet(lights.Get());
    camera.Attach(new cCamera(cString("view")));
    camera->SetPassIndex(0);
    camera->SetAspect(static_cast<float>(kUnitPictureWidth) / kUnitPictureHeight);
}

cPictureStudio::~cPictureStudio() {
    Clear();
}

std::span<const sUnitPicture> cPictureStudio::Units() {
    return kUnits;
}

std::span<const sMissionView> cPictureStudio::Missions() {
    return kMissions;
}

c3dNode* cPictureStudio::Show(const char* path) {
    cRefPtr<cModelResource> model;
    model.Attach(GetResourceManager()->LoadResource(path));
    if (!model) {
        std::fprintf(stderr, "mkunitpics: %s: %s\n", path, GetModelRefusal().CStr());
        return nullptr;
    }
    cRefPtr<cModelInstance> instance;
    instance.Attach(model->Instantiate(0));
    c3dNode* root = instance ? instance->GetRoot() : nullptr;
    if (!root) return nullptr;
    root->SetScene(scene.Get());
    models.push_back(model);
    instances.push_back(instance);
    return root;
}

void cPictureStudio::MountTurret(const cVector3& at, bool astern) {
    // As the ship's gun entity hangs it: turned round astern.
    c3dNode* gun = Show("units/destroyer/destroyer_gun.mmod");
    if (!gun) return;
    cMatrix4 m;
    if (astern) {
        m.m[0][0] = -1.0f;
        m.m[2][2] = -1.0f;
    }
    m.SetTranslation(at);
    gun->SetLocalMatrix(m);
}

void cPictureStudio::Clear() {
    for (auto& instance : instances)
        if (instance && instance->GetRoot()) instance->GetRoot()->SetScene(nullptr);
    instances.clear();
    models.clear();
}

texturewriter::sPicture cPictureStudio::Draw(const cVector3& eye, const cVector3& target, float nearPlane,
                                             float farPlane) {
    cRenderer* renderer = cRenderer::Instance();
    texturewriter::sPicture full;
    if (!renderer) return full;
    camera->SetNearPlane(nearPlane);
    camera->SetFarPlane(farPlane);
    camera->LookAt(eye, target);
    cRenderBatchManager* batches = GetRenderBatchManager();
    renderer->BeginFrame();
    renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSeaBlue, 1.0f, 0);
    batches->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
    batches->RenderAll();
    renderer->EndFrame();
    const uint32_t width = static_cast<uint32_t>(renderer->GetBackBufferWidth());
    const uint32_t height = static_cast<uint32_t>(renderer->GetBackBufferHeight());
    cRefPtr<cSurface> copy;
    copy.Attach(renderer->CreateOffscreenSurface(width, height, D3DFMT_X8R8G8B8, 2));
    if (!copy || renderer->GetRenderTargetData(renderer->GetBackBufferSurface(), copy.Get()) != D3D_OK) return full;
    const uint32_t* bits = reinterpret_cast<const uint32_t*>(copy->GetDeviceSurface()->Bits());
    full.width = width;
    full.height = height;
    full.pixels.assign(bits, bits + width * height);
    for (uint32_t& p : full.pixels)
        p |= 0xFF000000u;
    return texturewriter::HalfSize(full);
}

texturewriter::sPicture cPictureStudio::UnitPicture(const sUnitPicture& unit) {
    Clear();
    if (!Show(unit.model)) return {};
    if (unit.turrets) {
        MountTurret({0, 5, 38}, false);
        MountTurret({0, 5, -40}, true);
    }
    // Seen from a little above at the bearing; the view moves until the model fills four fifths
    // of the picture's larger side, centred.
    const float yaw = unit.yaw * 3.14159265f / 180.0f;
    cVector3 look{-std::sin(yaw) * 0.93f, 0.36f, std::cos(yaw) * 0.93f};
    Vec3NormalizeTo(look, look);
    cVector3 right, up;
    cVector3::Cross(right, cVector3{0.0f, 1.0f, 0.0f}, look * -1.0f);
    Vec3NormalizeTo(right, right);
    cVector3::Cross(up, look * -1.0f, right);
    cVector3 target{0.0f, 0.0f, 0.0f};
    float distance = 200.0f;
    for (int pass = 0; pass < 6; ++pass) {
        const sCover cover = Covered(Draw(target + look * distance, target, std::max(distance * 0.01f, 0.1f),
                                          distance * 4.0f));
        if (cover.empty) {
            distance *= 0.5f;
            continue;
        }
        const float halfHeight = distance * std::tan(camera->GetFov() * 0.5f);
        const float halfWidth = halfHeight * static_cast<float>(kUnitPictureWidth) / kUnitPictureHeight;
        target = target + right * (cover.centreX * halfWidth) + up * (cover.centreY * halfHeight);
        distance *= std::max(cover.extent / 0.8f, 0.05f);
    }
    return Draw(target + look * distance, target, std::max(distance * 0.01f, 0.1f), distance * 4.0f);
}

texturewriter::sPicture cPictureStudio::IslandPicture(const sMissionView& view) {
    Clear();
    c3dNode* island = Show("models/terrain/demo_island.mmod");
    if (!island) return {};
    // The ground's materials as the landscape gives them the demo scene's "g_Terrain" values.
    *GetTerrainShaderConstants().Single("d_Shore_Height") = 4.0f;
    MLandscape::ApplyTerrainShaderConstants(island);
    for (const sPlaced& placed : kSceneModels) {
        c3dNode* root = Show(placed.model);
        if (!root) continue;
        cMatrix4 m;
        if (placed.turned) {
            m.m[0][0] = -1.0f;
            m.m[2][2] = -1.0f;
        }
        m.SetTranslation(placed.at);
        root->SetLocalMatrix(m);
        // Standing, as the scene shows them: a building's ruin hidden.
        if (c3dNode* ruin = root->FindChild(cString("damage2"), true)) ruin->SetDissolve(0.0f, true);
    }
    for (const sPlaced& turret : kSceneTurrets)
        MountTurret(turret.at, turret.turned);
    camera->SetClipPlane(cPlane{cVector3{0.0f, 1.0f, 0.0f}, 0.0f});
    texturewriter::sPicture picture = Draw(view.eye, view.target, 5.0f, 3000.0f);
    camera->ClearClipPlane();
    return picture;
}
