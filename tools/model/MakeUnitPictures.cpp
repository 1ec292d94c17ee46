// mkunitpics <data folder>: draws the demo's unit models and its island with the game's renderer
// (OpenGL under SDL's offscreen driver, so no display is needed) and writes the front end's
// pictures of them below the folder: interface/textures/fe/units/<unit>.dds, the cards of the
// unit library and the order of battle, and interface/textures/missions/demo01.dds and demo02.dds,
// the mission list's pictures. Each is drawn at twice its size and halved, then stored as DXT1.
#include "core/SingletonRegistry.h"
#include "core/math/PlaneSet.h"
#include "files/FileSystemX86.h"
#include "platform/window/sdl/SdlWindowSystem.h"
#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "render/Surface.h"
#include "render/shaders/ShaderCache.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/ModelRefusal.h"
#include "scene/ModelResource.h"
#include "scene/ResourceManager.h"
#include "scene/Scene.h"
#include "scene/lights/AmbientLight.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"
#include "tools/texture/TextureWriter.h"
#include "render/EnvironmentSettings.h"
#include "world/scene/Landscape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The pictures' size; drawn at twice that.
constexpr int32_t kWidth = 192, kHeight = 144;
// The sea behind the units, as the unit viewer's tests clear to.
constexpr uint32_t kSeaBlue = 0xFF3A5F80;

struct sUnitPicture {
    const char* name;  // the picture's file name without ".dds"
    const char* model; // the class's mesh
    bool turrets;      // the destroyer's two gun turrets at their mounts
    float yaw;         // the view's bearing round the model, degrees
};

// The classes of data/scripts/datatables/unitlib.lua with the meshes their classes name (the
// torpedo boat's class takes the destroyer's).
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

class cPictureStudio {
public:
    bool Start(const std::string& data) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("VARDECK_GRAPHICS", "gl", 1);
        std::unique_ptr<platform::cSdlWindowSystem> sdl = platform::cSdlWindowSystem::Create();
        if (!sdl) return Fail("no offscreen video driver");
        system = sdl.get();
        platform::InstallWindowSystem(std::move(sdl));
        window = system->CreateWindow("mkunitpics", platform::WS_CAPTION, 0, 0, 0, 2 * kWidth, 2 * kHeight, nullptr,
                                      nullptr);
        if (!window) return Fail("no window");
        system->SetFocus(window);
        cRenderer::resetPauseMs = 0;
        renderer = new cRenderer(); // owned by the registry
        renderer->Init(window, false, 2 * kWidth, 2 * kHeight, D3DFMT_X8R8G8B8, 1, 0, D3DFMT_D24S8, 0, 0);
        if (!renderer->HasDevice()) return Fail("no OpenGL device");
        // Past the frames the first reset skips.
        for (int i = 0; i < 2; ++i) {
            renderer->BeginFrame();
            renderer->EndFrame();
        }
        cShaderCache::devShaders = true; // passes are generated and compiled on the spot
        auto* files = new cFileSystemX86; // owned by the registry
        files->Mount(cString((data + "/").c_str()), cString("."), 0, true, -1);
        files->AddSearchGroupExtension("shaderfx", "shfx");
        files->AddSearchGroupFolder("shaderfx", "shaderfx\\");
        files->AddSearchGroupFolder("shaderfx", "shaderfx\\common\\");
        GetResourceManager()->RegisterFactory(GetAnimationResourceFactory());
        GetResourceManager()->RegisterFactory(GetBoneResourceFactory());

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
        camera->SetAspect(static_cast<float>(kWidth) / kHeight);
        return true;
    }

    ~cPictureStudio() {
        Clear();
        camera.Reset();
        scene.Reset();
        lights.Reset();
        sun.Reset();
        ambient.Reset();
        DestroySingletons(); // the context goes before its window
        if (system && window) system->DestroyWindow(window);
        platform::ShutdownWindowSystem();
    }

    // Loads the model into the scene beside what is there; its root, or null.
    c3dNode* Show(const char* path) {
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

    void Clear() {
        for (auto& instance : instances)
            if (instance && instance->GetRoot()) instance->GetRoot()->SetScene(nullptr);
        instances.clear();
        models.clear();
    }

    // The view from the eye, halved to the picture's size.
    texturewriter::sPicture Draw(const cVector3& eye, const cVector3& target, float nearPlane, float farPlane) {
        camera->SetNearPlane(nearPlane);
        camera->SetFarPlane(farPlane);
        camera->LookAt(eye, target);
        cRenderBatchManager* batches = GetRenderBatchManager();
        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSeaBlue, 1.0f, 0);
        batches->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
        batches->RenderAll();
        renderer->EndFrame();
        const uint32_t width = 2 * kWidth, height = 2 * kHeight;
        cRefPtr<cSurface> copy;
        copy.Attach(renderer->CreateOffscreenSurface(width, height, D3DFMT_X8R8G8B8, 2));
        texturewriter::sPicture full;
        full.width = width;
        full.height = height;
        if (!copy || renderer->GetRenderTargetData(renderer->GetBackBufferSurface(), copy.Get()) != D3D_OK) return full;
        const uint32_t* bits = reinterpret_cast<const uint32_t*>(copy->GetDeviceSurface()->Bits());
        full.pixels.assign(bits, bits + width * height);
        for (uint32_t& p : full.pixels)
            p |= 0xFF000000u;
        return texturewriter::HalfSize(full);
    }

    cCamera* Camera() { return camera.Get(); }

private:
    static bool Fail(const char* why) {
        std::fprintf(stderr, "mkunitpics: %s\n", why);
        return false;
    }

    platform::cSdlWindowSystem* system = nullptr;
    platform::HWND window = nullptr;
    cRenderer* renderer = nullptr;
    cRefPtr<cScene> scene;
    cRefPtr<cLightSet> lights;
    cRefPtr<cDirectionalLight> sun;
    cRefPtr<cAmbientLight> ambient;
    cRefPtr<cCamera> camera;
    std::vector<cRefPtr<cModelResource>> models;
    std::vector<cRefPtr<cModelInstance>> instances;
};

// The destroyer's turret at a mount, as the ship's gun entity hangs it (turned round astern).
void MountTurret(cPictureStudio& studio, const cVector3& at, bool astern) {
    c3dNode* gun = studio.Show("units/destroyer/destroyer_gun.mmod");
    if (!gun) return;
    cMatrix4 m;
    if (astern) {
        m.m[0][0] = -1.0f;
        m.m[2][2] = -1.0f;
    }
    m.SetTranslation(at);
    gun->SetLocalMatrix(m);
}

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
            const int dr = static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((kSeaBlue >> 16) & 0xFF);
            const int dg = static_cast<int>((p >> 8) & 0xFF) - static_cast<int>((kSeaBlue >> 8) & 0xFF);
            const int db = static_cast<int>(p & 0xFF) - static_cast<int>(kSeaBlue & 0xFF);
            if (std::abs(dr) + std::abs(dg) + std::abs(db) < 12) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    if (right <= left) return cover;
    cover.empty = false;
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    cover.centreX = (static_cast<float>(left + right) / w) - 1.0f;
    cover.centreY = 1.0f - (static_cast<float>(top + bottom) / h);
    cover.extent = std::max(static_cast<float>(right - left) / w, static_cast<float>(bottom - top) / h);
    return cover;
}

bool Save(const texturewriter::sPicture& picture, const std::filesystem::path& path) {
    if (picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
        std::fprintf(stderr, "mkunitpics: nothing read back for %s\n", path.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return texturewriter::WriteFile(path.string(), texturewriter::DdsBytes(picture, true, false));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkunitpics <data folder>\n");
        return 2;
    }
    const std::filesystem::path data = argv[1];
    cPictureStudio studio;
    if (!studio.Start(data.string())) return 1;
    bool ok = true;
    for (const sUnitPicture& unit : kUnits) {
        studio.Clear();
        c3dNode* root = studio.Show(unit.model);
        if (!root) {
            ok = false;
            continue;
        }
        if (unit.turrets) {
            MountTurret(studio, {0, 5, 38}, false);
            MountTurret(studio, {0, 5, -40}, true);
        }
        // Framed by the model's bounds: seen from a little above, at the bearing, from far enough
        // that the whole sphere fits the view's height.
        // Framed by what the picture shows: seen from a little above at the bearing, the view is
        // moved until the model fills four fifths of the picture's larger side, centred.
        const float yaw = unit.yaw * 3.14159265f / 180.0f;
        cVector3 look{-std::sin(yaw) * 0.93f, 0.36f, std::cos(yaw) * 0.93f};
        Vec3NormalizeTo(look, look);
        cVector3 target{0.0f, 0.0f, 0.0f};
        float distance = 200.0f;
        texturewriter::sPicture picture;
        for (int pass = 0; pass < 6; ++pass) {
            const cVector3 eye = target + look * distance;
            picture = studio.Draw(eye, target, std::max(distance * 0.01f, 0.1f), distance * 4.0f);
            const sCover cover = Covered(picture);
            if (cover.empty) {
                distance *= 0.5f;
                continue;
            }
            // The picture's centre towards the model's: along the view's right and up.
            cVector3 right, up;
            cVector3::Cross(right, cVector3{0.0f, 1.0f, 0.0f}, look * -1.0f);
            Vec3NormalizeTo(right, right);
            cVector3::Cross(up, look * -1.0f, right);
            const float halfHeight = distance * std::tan(studio.Camera()->GetFov() * 0.5f);
            const float halfWidth = halfHeight * static_cast<float>(kWidth) / kHeight;
            target = target + right * (cover.centreX * halfWidth) + up * (cover.centreY * halfHeight);
            distance *= std::max(cover.extent / 0.8f, 0.05f);
        }
        picture = studio.Draw(target + look * distance, target, std::max(distance * 0.01f, 0.1f), distance * 4.0f);
        ok = Save(picture, data / "interface/textures/fe/units" / (std::string(unit.name) + ".dds")) && ok;
    }
    // The mission list's picture: the island from the sea south of it, the sea floor cut away at
    // the water so that the clear colour stands for the sea.
    studio.Clear();
    if (c3dNode* island = studio.Show("models/terrain/demo_island.mmod")) {
        // The ground's materials as the landscape gives them the demo scene's "g_Terrain" values.
        *GetTerrainShaderConstants().Single("d_Shore_Height") = 4.0f;
        MLandscape::ApplyTerrainShaderConstants(island);
        studio.Camera()->SetClipPlane(cPlane{cVector3{0.0f, 1.0f, 0.0f}, 0.0f});
        // The first mission's escort comes from the south-east, the second's submarine lies west.
        const auto south = studio.Draw({260.0f, 120.0f, -560.0f}, {-30.0f, 10.0f, 0.0f}, 5.0f, 3000.0f);
        const auto west = studio.Draw({-600.0f, 110.0f, -180.0f}, {0.0f, 10.0f, 20.0f}, 5.0f, 3000.0f);
        studio.Camera()->ClearClipPlane();
        ok = Save(south, data / "interface/textures/missions/demo01.dds") && ok;
        ok = Save(west, data / "interface/textures/missions/demo02.dds") && ok;
    } else {
        ok = false;
    }
    return ok ? 0 : 1;
}
