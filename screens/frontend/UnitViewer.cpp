#include "screens/frontend/UnitViewer.h"

#include "core/DebugLog.h"
#include "core/math/Vector4.h"
#include "environment/WaterEnvironment.h"
#include "environment/sky/Sky.h"
#include "environment/sky/Skybox.h"
#include "files/FileSystem.h"
#include "render/EnvironmentSettings.h"
#include "render/HdrSetting.h"
#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "render/ShaderParameterTable.h"
#include "render/Simple3dSceneHandler.h"
#include "render/Viewport.h"
#include "render/shadow/ShadowBufferPass.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/anim/AnimationPlayer.h"
#include "scene/FogSettings.h"
#include "scene/MeshSubset.h"
#include "scene/lights/AmbientLight.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "scene/resources/Aux.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "screens/frontend/ModelLoadQueue.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/FragileClass.h"
#include "world/WorldLighting.h"
#include "world/scene/EntityModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kShipTypes[] = {"MotherShip", "BattleShip", "Cruiser",     "Cargo",
                                      "Destroyer",  "TorpedoBoat", "LandingShip", "Submarine"};
constexpr int32_t kPhysicsParts = 20;
constexpr const char* kRotorNames[] = {"rotor", "rotor0", "rotor1", "rotor2", "rotor3"};
constexpr const char* kRotorStillSuffixes[] = {"", "0", "1", "2", "3"};
constexpr float kGunColour[4] = {0.5f, 0.5f, 0.5f, 1.0f};

float ToLinear(float channel) {
    return channel == 0.0f ? 0.0f : std::copysign(std::pow(std::fabs(channel), 2.2f), channel);
}

void SetLinear(float (&out)[4], float r, float g, float b, float a = 1.0f) {
    out[0] = ToLinear(r);
    out[1] = ToLinear(g);
    out[2] = ToLinear(b);
    out[3] = a;
}

cColour4 Linear(float r, float g, float b) { return {ToLinear(r), ToLinear(g), ToLinear(b), 1.0f}; }

// Every node of the tree, the root first, whose name holds text.
template <typename Fn>
void ForEachNamed(c3dNode* node, const char* text, Fn&& fn) {
    if (!node) return;
    if (std::strstr(node->GetName().CStr(), text)) fn(node);
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        ForEachNamed(child, text, fn);
}

template <typename Fn>
void ForEachNode(c3dNode* node, Fn&& fn) {
    if (!node) return;
    fn(node);
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        ForEachNode(child, fn);
}

void HideAway(c3dNode* node) {
    node->SetDissolve(0.0f, false);
    cMatrix4 matrix = node->GetLocalMatrix();
    matrix.SetTranslation(
        {cUnitViewer::kHiddenPosition, cUnitViewer::kHiddenPosition, cUnitViewer::kHiddenPosition});
    node->SetLocalMatrix(matrix);
}

cScriptValue GlobalTable(const char* name) {
    cScriptContext* context = GetGameScriptContext();
    return context ? context->Globals().Field(name) : cScriptValue();
}

// The named part of a model: the node a note of that text names, else the node of that name (the
// models made by our tools name their rotors and cockpits by node, as the planes in play find
// them); null when neither is.
c3dNode* FindPart(const cSceneGeometryInstance& instance, const char* name) {
    if (c3dNode* noted = FindNamedPart(instance, name)) return noted;
    c3dNode* root = instance.GetRootNode();
    if (!root) return nullptr;
    if (std::strcmp(root->GetName().CStr(), name) == 0) return root;
    return root->FindChild(cString(name), true);
}

c3dNode* FindPart(const MEntityModel& model, const char* name) {
    return model.Resource() ? FindPart(*model.Resource(), name) : nullptr;
}

// The hull's bounding sphere: its root's, or for a root that carries none (a plain node above the
// meshes) the sphere round the model file's bounding box, so that the camera keeps its distance.
cVector4 HullSphere(const cSceneGeometryResource& resource, c3dNode* root) {
    const cVector4 sphere = root->GetWorldBoundingSphere();
    if (sphere.w > 0.0f) return sphere;
    const cBoundingBox& box = resource.boundingBox;
    if (!(box.max.x >= box.min.x && box.max.y >= box.min.y && box.max.z >= box.min.z)) return sphere;
    const cVector3 half = (box.max - box.min) * 0.5f;
    const cVector3 centre = box.min + half;
    return {centre.x, centre.y, centre.z, half.Length()};
}

} // namespace

UnitModelPart::~UnitModelPart() {
    // The scene's tree holds the model's root (the hull's as a root of the viewer's scene, a gun's
    // under the hull's): it is taken out, or the model would go on being drawn after its part went.
    // The entity model goes first (its parts point into the tree), then the tree, then the resource
    // it was built from.
    c3dNode* root = model && model->Resource() ? model->Resource()->GetRootNode() : nullptr;
    model.reset();
    if (root && !root->IsReleased()) root->Detach();
    resource.Reset();
}

cUnitViewer::cUnitViewer(Simple3dSceneHandler& scene) : scene(scene) {}

cUnitViewer::~cUnitViewer() {
    ReleaseViewerModel();
}

bool cUnitViewer::IsAircraftType(const cString& type) {
    for (const char* ship : kShipTypes)
        if (type.EqualsNoCase(ship)) return false;
    return true;
}

float cUnitViewer::PlatformRestAngle(const cScriptValue& platform) {
    const cScriptValue rest = platform.Field("RestAngles");
    if (rest.IsTable()) return rest.Index(1).ToFloatOr(0.0f);
    const cScriptValue windows = platform.Field("Windows");
    if (windows.IsTable()) {
        const cScriptValue first = windows.Index(1);
        if (first.IsTable())
            return (first.Field("MinHorzAngle").ToFloatOr(0.0f) + first.Field("MaxHorzAngle").ToFloatOr(0.0f)) * 0.5f;
    }
    return 0.0f;
}

cVector3 cUnitViewer::CameraEye(float distance, float height, float time) {
    // Turning (d, y, 0) about the vertical by a: x = d cos a, z = -d sin a.
    const float angle = -time / 3.0f;
    return {distance * std::cos(angle), distance / 3.0f + height, -distance * std::sin(angle)};
}

cString cUnitViewer::ArchivePathFor(int32_t classId) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "mpak/Class_own_%d.mpak", classId);
    cFileSystem* files = GetFileSystem();
    // FindFile cleans the name it is given: the request keeps the path as made.
    const auto exists = [files](const char* path) {
        cString found(path);
        return files && files->FindFile(found);
    };
    if (exists(buffer)) return cString(buffer);
    std::snprintf(buffer, sizeof buffer, "mpak/Class_%d.mpak", classId);
    if (exists(buffer)) return cString(buffer);
    DebugPrintf("ERROR:MPAK files not found for class %d!!!", classId);
    return cString(kMissingArchive);
}

EnvironmentSettings cUnitViewer::ViewerEnvironment() {
    EnvironmentSettings e;
    e.foamScrollSpeed = 1.0f;
    e.foamNoiseScrollSpeed = 1.0f;
    e.foamFadeRange = 0.0f;
    e.useFoam = false;
    e.foamHeight = 100.0f;
    e.foamScale = 0.02f;
    e.foamNoiseScale = 100.0f;
    e.foamTexture = cString("white.tga");
    e.foamNoiseTexture = cString("white.tga");
    e.falloff = 0.3f;
    e.layerScale = 100.0f;
    e.timeScale = 0.6f;
    e.waveDampeningDepth = 60.0f;
    e.waveDampeningPower = 3.0f;
    e.waveDampeningScale = 1.0f;
    e.waveDampModel = cString();
    e.windDirection = 0.4f;
    e.windSpeed = 1.0f;
    e.waveHeight = 25.0f;
    e.choppyWavesFactor = 1.3f;
    e.heightScale = 1.0f;
    e.fogColor = {0.2471f, 0.3765f, 0.5451f, 1.0f};
    e.dirFogColors = {{{0.0715f, 0.1010f, 0.1227f, 1.0f},
                       {0.2353f, 0.2392f, 0.1882f, 1.0f},
                       {0.0690f, 0.0877f, 0.0988f, 1.0f},
                       {0.0353f, 0.0588f, 0.1020f, 1.0f}}};
    e.linFogDistDensity = 1.0f;
    e.linFogDistStart = 500.0f;
    e.linFogDistEnd = 10000.0f;
    e.linFogHeightDensity = 0.0f;
    e.linFogHeightEnd = 0.0f;
    e.linFogUwHeightEnd = -120.0f;
    e.uwExpDistMaxdist = 850.0f;
    e.uwExpDistMinvalue = 0.5f;
    e.uwExpHeightCutdepth = -200.0f;
    e.uwExpHeightMaxdepth = -190.0f;
    e.uwExpHeightMaxvalue = 0.2f;
    e.uwFogColor = Linear(0.0667f, 0.0863f, 0.1176f);
    e.skyReflBaseFact = 0.5f;
    e.skyReflPowExp = 0.01f;
    e.skyReflPowDiv = 5.0f;
    e.skyReflDesatFact = 0.5f;
    e.localReflectionTint = Linear(0.3176f, 0.3176f, 0.3176f);
    e.reflectionTint = Linear(0.5098f, 0.5725f, 0.6f);
    e.refractionTint = Linear(0.1961f, 0.2392f, 0.2627f);
    e.sprayTintColor = Linear(1.0f, 1.0f, 1.0f);
    e.shadowStrength = 0.5f;
    e.refractionTintExponent = 2.0f;
    e.refractionTintPower = 10.0f;
    e.deepWaterRefractionExponent = 50.0f;
    e.deepWaterRefractionTintPower = 2.3f;
    e.refractionMaxDepth = 70.0f;
    e.refractionDepthFadeRange = 20.0f;
    e.fresnelExponent = 12.0f;
    e.fresnelScale = 1.5f;
    e.fresnelOffset = 0.2f;
    e.shoreFadeDepth = 2.0f;
    e.shoreFadeRange = 2.0f;
    e.shoreFadePower = 1.0f;
    e.refrSpecularColor = Linear(0.0f, 0.0f, 0.6275f);
    e.reflectionMultiplier = 1.0f;
    e.finalMultiplier = 1.0f;
    e.layerScales[0] = 500.0f;
    e.layerScales[1] = 250.0f;
    e.layerScales[2] = 20.0f;
    e.layerScrollSpeeds[0] = e.layerScrollSpeeds[1] = e.layerScrollSpeeds[2] = 1.0f;
    e.normalMapTexture = cString("oceannormalmap04.tga");
    e.reflectionCubeMap = cString("hdr_RCS_usn_04_Defend_G.dds");
    e.oceanReflectionCubeMap = cString("hdr_RCS_usn_04_Defend_G_ocean.dds");
    for (cString* name : {&e.cloudShadowMap, &e.diffAtlas, &e.normAtlas, &e.maskTexture, &e.noiseTexture,
                          &e.staticShadowTexture})
        *name = cString("white.tga");
    return e;
}

void cUnitViewer::SetupViewer() {
    scene.Init();
    if (cCamera* camera = scene.GetCamera()) {
        camera->SetPassIndex(0);
        camera->SetRenderMode(7);
    }
    cDirectionalLight* sun = scene.GetLight();
    if (sun) {
        sun->SetDirection(Vec3FromPitchHeading(0.4363323f, 4.363323f));
        float colour[4] = {1.0f, 0.8f, 0.6157f, 1.0f};
        if (g_HdrEnabled) SetLinear(colour, colour[0], colour[1], colour[2], colour[3]);
        sun->SetColor(colour);
        sun->SetSpecularBaseColor(colour);
        // The multipliers are luminances for the HDR chain; without it the light's colours stand as
        // they are, as a scene's lights do (4 and 35 would burn the model white).
        sun->SetDiffuseIntensity(g_HdrEnabled ? 4.0f : 1.0f);
        sun->SetSpecularIntensity(g_HdrEnabled ? 35.0f : 1.0f);
    }
    if (cLightSet* lights = scene.GetLightSet(); lights && lights->GetAmbientLight()) {
        cAmbientLight& ambient = *lights->GetAmbientLight();
        float colour[4];
        SetLinear(colour, 0.2392f, 0.24315f, 0.17645f);
        ambient.SetAmbientColor(colour);
        static constexpr float kCube[6][4] = {{0.2471f, 0.2941f, 0.3216f, 1.0f}, {0.7294f, 0.7216f, 0.5961f, 1.0f},
                                              {0.2667f, 0.2863f, 0.3176f, 1.0f}, {0.1412f, 0.1804f, 0.2039f, 0.5f},
                                              {0.4078f, 0.4549f, 0.5333f, 1.0f}, {0.8588f, 0.8510f, 0.7922f, 1.0f}};
        for (int32_t face = 0; face < 6; ++face) {
            const float* row = kCube[face];
            const float scale = row[3] * 1.5f;
            SetLinear(colour, row[0] * scale, row[1] * scale, row[2] * scale);
            ambient.SetAmbientCubeColor(face, colour);
        }
    }
    // The front end draws before any mission has built the post-processing chain: without its
    // targets the viewer's frames would be dropped and only the clear colour would show.
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance())
        pipeline->Setup(g_HdrEnabled ? 1 : 0, pipeline->GetMotionBlurOption(), pipeline->GetMultisampleType());
    ApplyHdrSettings();
    if (sun && !sun->GetShadowPass()) {
        cShadowBufferPass* pass = cShadowBufferPass::Create(sun);
        sun->SetShadowPass(pass);
        pass->Release();
    }
    mainModel = nullptr;
    if (cScriptContext* context = GetGameScriptContext()) {
        context->RunFileAll(cString("SCRIPTS/datatables/autoload/vehicleclass.lua"), false);
        context->RunFileAll(cString("SCRIPTS/datatables/autoload/deviceclass.lua"), false);
    }
    viewedClass = 1;
}

void cUnitViewer::ApplyHdrSettings() const {
    cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance();
    if (!pipeline) return;
    cPostProcessPipeline::sHDRSettings hdr;
    hdr.brightPassTreshold = 0.5f;
    hdr.brightPassOffset = 2.0f;
    hdr.middleGray = 0.3f;
    hdr.adaptation = 0.05f;
    hdr.bloomScale = 0.1f;
    hdr.minLuminance = 0.1f;
    // The tone mapping reads this as the ceiling of its exposure (middle grey over the adapted
    // luminance), as the scenes give it: with 10 the viewer's dark sea let the exposure rise
    // tenfold and washed the sky out white.
    hdr.maxLuminance = 1.2f;
    hdr.newHDRParam0 = 2.0f;
    hdr.newHDRParam1 = 10.0f;
    hdr.antiBandingOn = 0;
    hdr.particleLuminanceMul = 1.0f;
    pipeline->SetHDRSettings(hdr);
}

void cUnitViewer::BuildViewerScene() {
    if (waterEnvironment) return;
    waterEnvironment.Attach(new cWaterEnvironment(scene.GetScene()));
    const EnvironmentSettings environment = ViewerEnvironment();
    if (cShaderParameterTable* table = cShaderParameterTable::Instance()) {
        table->SetString(cString("ReflectionCubeMap"), environment.reflectionCubeMap);
        table->SetString(cString("StaticShadowTexture"), environment.staticShadowTexture);
    }
    if (cCamera* camera = scene.GetCamera(); camera && camera->GetFogSettings()) {
        cFogSettings& fog = *camera->GetFogSettings();
        float colour[4];
        std::copy(environment.fogColor.begin(), environment.fogColor.end(), colour);
        fog.SetFogColor(colour);
        for (int32_t side = 0; side < 4; ++side) {
            const cColour4& dir = environment.dirFogColors[static_cast<size_t>(side)];
            const float rgba[4] = {dir[0], dir[1], dir[2], dir[3]};
            fog.SetDirFogColor(side, rgba);
        }
        fog.SetDistDensity(1.0f);
        fog.SetDistStart(300.0f);
        fog.SetDistEnd(10000.0f);
        fog.SetHeightDensity(0.0f);
        fog.SetHeightEnd(20.0f);
        camera->SetFogOverride(PackColour(colour));
    }
    waterEnvironment->ApplyEnvironment(environment);
    const cString skyName = g_HdrEnabled ? cString("HDR_sky_069") : cString("sky_069");
    sky.Attach(new cSky(scene.GetScene(), skyName));
    if (cSkybox* box = sky->GetSkybox()) {
        box->SetRotation(70.0f);
        box->SetLuminance(0.8f);
    }
}

int32_t cUnitViewer::ShowSelectedVehicle() {
    if (viewedClass == shownClassId) return 0;
    ReleaseViewerModel();
    shownClassId = viewedClass;
    if (shownClassId == kNoClass) return 0;
    DebugPrintf("+ShowSelectedVehicle");
    const cString path = ArchivePathFor(shownClassId);
    DebugPrintf("+pak search over");
    ModelLoadRequest& request = GetModelLoadQueue()->AddRequest(path);
    request.callback = [](cSceneGeometryResource* resource, void* userData) {
        auto* part = static_cast<UnitModelPart*>(userData);
        if (part && part->viewer) {
            part->viewer->ModelLoadedCallback(resource, part);
        } else if (resource) {
            // The callback owns the loaded model.
            resource->Release();
        }
    };
    cRefPtr<UnitModelPart> hull;
    hull.Attach(new UnitModelPart);
    const cScriptValue vehicle = GlobalTable("VehicleClass");
    const cScriptValue entry = vehicle.IsTable() ? vehicle.Index(shownClassId) : cScriptValue();
    if (entry.IsTable()) hull->meshName = cString(entry.Field("Mesh").IsString() ? entry.Field("Mesh").ToString() : "");
    hull->kind = UnitModelPart::kHull;
    hull->classId = shownClassId;
    RequestModel(hull);
    return 0;
}

void cUnitViewer::RequestModel(cRefPtr<UnitModelPart> part) {
    part->viewer = this;
    GetModelLoadQueue()->AddModel(part->meshName, part.Get());
    pendingParts.push_back(std::move(part));
}

void cUnitViewer::ReleaseViewerModel() {
    rotors.clear();
    DebugPrintf("Rotor clear!");
    // The queue ends the request in work and lets its model finish: no completion of the shown
    // unit's parts can come after this.
    if (cModelLoadQueue* queue = cModelLoadQueue::Instance()) queue->StopLoadingThread();
    for (const cRefPtr<UnitModelPart>& part : pendingParts)
        part->viewer = nullptr;
    pendingParts.clear();
    // Guns before the hull they hang under: each leaves a tree that still stands.
    while (!modelParts.empty())
        modelParts.pop_back();
    mainModel = nullptr;
}

void cUnitViewer::ModelLoadedCallback(cSceneGeometryResource* resource, UnitModelPart* part) {
    cRefPtr<cSceneGeometryResource> loaded;
    loaded.Attach(resource);
    auto pending = std::find_if(pendingParts.begin(), pendingParts.end(),
                                [part](const cRefPtr<UnitModelPart>& p) { return p.Get() == part; });
    if (pending == pendingParts.end()) return;
    cRefPtr<UnitModelPart> kept = *pending;
    pendingParts.erase(pending);
    kept->viewer = nullptr;
    DebugPrintf("ModelLoadedCallback actdata: \"%s\" 0x%x,0x%x readedmodel=0x%x", part->meshName.CStr(), part->kind,
                part->classId, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(resource)));
    // A model that could not be loaded is dropped, and with a hull none of its guns is asked for.
    if (!loaded) return;
    // A gun that arrives after its hull was let go has nothing to hang under.
    if (part->kind == UnitModelPart::kGun && !mainModel) return;
    part->resource = loaded;
    cRefPtr<cSceneGeometryInstance> instance;
    instance.Attach(loaded->BuildInstance(6, 0.95f));
    if (!instance || !instance->GetRootNode()) return;
    part->model = std::make_unique<MEntityModel>(nullptr, instance.Get());
    part->model->SelectVariant(0);
    c3dNode* root = instance->GetRootNode();

    for (int32_t i = 0; i < kPhysicsParts; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "fizika_%02d", i);
        ForEachNamed(root, name, [](c3dNode* node) {
            if (!std::strstr(node->GetName().CStr(), "ep_fizika")) HideAway(node);
        });
    }
    std::vector<c3dNode*> insides = FindNamedParts(*instance, "hajobelso");
    if (insides.empty())
        if (c3dNode* inside = FindPart(*instance, "hajobelso")) insides.push_back(inside);
    for (c3dNode* inside : insides)
        HideAway(inside);
    for (size_t r = 0; r < std::size(kRotorNames); ++r) {
        if (c3dNode* rotor = FindPart(*instance, kRotorNames[r])) {
            rotor->SetDissolve(1.0f, false);
            rotors.push_back(rotor);
            DebugPrintf("+Rotor %d=0x%x", static_cast<int32_t>(r),
                        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(rotor)));
        }
        const std::string still = std::string("rotor_still") + kRotorStillSuffixes[r];
        const std::string damaged = std::string("rotor_still_dam") + kRotorStillSuffixes[r];
        for (const std::string& name : {still, damaged})
            if (c3dNode* node = FindPart(*instance, name.c_str())) node->SetDissolve(0.0f, false);
    }
    root->SetScene(scene.GetScene());

    if (part->kind == UnitModelPart::kGun) {
        c3dNode* hullRoot = mainModel->Resource()->GetRootNode();
        root->SetParent(hullRoot);
        ForEachNamed(hullRoot, "underwater", [](c3dNode* node) { node->SetDissolve(0.0f, false); });
    } else {
        BuildHull(*part, *loaded, root);
    }

    root->SetLocalMatrix(part->localMatrix);
    modelParts.push_back(kept);

    c3dNode* hullRoot = mainModel ? mainModel->Resource()->GetRootNode() : root;
    SetColorByShaderName(hullRoot, "gun", kGunColour);
    if (mainModel) {
        if (c3dNode* inside = FindPart(*mainModel, "belsocockpit")) inside->SetDissolve(0.0f, false);
        if (c3dNode* outside = FindPart(*mainModel, "kulsocockpit")) outside->SetDissolve(1.0f, false);
    }
}

void cUnitViewer::BuildHull(UnitModelPart& part, cSceneGeometryResource& resource, c3dNode* root) {
    mainModel = part.model.get();
    // The viewer's hull carries no number.
    mainModel->SetNumber(0);
    const cScriptValue vehicles = GlobalTable("VehicleClass");
    const cScriptValue devices = GlobalTable("DeviceClass");
    const cScriptValue vehicle = vehicles.IsTable() ? vehicles.Index(part.classId) : cScriptValue();
    cString type("unknown");
    if (vehicle.IsTable() && vehicle.Field("Type").IsString()) type = cString(vehicle.Field("Type").ToString());
    isAircraft = IsAircraftType(type);
    DebugPrintf("GIAchievements::ModelLoadedCallback:Type=%s %s", type.CStr(), isAircraft ? "NotShip!" : "Ship");
    part.localMatrix.SetIdentity();
    part.localMatrix.SetTranslation({0.0f, isAircraft ? kAircraftHeight : 0.0f, 0.0f});
    const cVector4 sphere = HullSphere(resource, root);
    defaultViewDistance = sphere.w * (isAircraft ? kAircraftDistanceFactor : kShipDistanceFactor);
    if (isAircraft) {
        part.localMatrix.SetIdentity();
        part.localMatrix.SetTranslation({-sphere.x, kAircraftHeight, -sphere.z});
    }
    if (type.EqualsNoCase("Submarine"))
        ForEachNamed(root, "water", [](c3dNode* node) { node->SetDissolve(0.0f, false); });
    ForEachNamed(root, "szarny letorik", [](c3dNode* node) { node->SetDissolve(0.0f, false); });
    const cScriptValue distance = vehicle.IsTable() ? vehicle.Field("UnitlibViewDistance") : cScriptValue();
    viewDistance = distance.IsNumber() ? distance.ToFloat() : defaultViewDistance;
    viewDistanceValue = viewDistance;
    if (vehicle.IsTable()) RequestGuns(resource, vehicle, devices);
    // An aircraft shows the pose of its wings' first frame (spread, gear down), not the model's
    // rest frame.
    if (isAircraft && vehicle.IsTable()) {
        cScriptValue wings;
        bool found = false;
        vehicle.FieldPath(wings, "PartAnims.Wings.1", found);
        if (found) {
            cAnimationPlayer player(root);
            player.SetFrame(player.FindAnimation("default"), wings.IsNumber() ? wings.ToFloat() : 0.0f, 1);
        }
    }
}

void cUnitViewer::RequestGuns(cSceneGeometryResource& resource, const cScriptValue& vehicle,
                              const cScriptValue& devices) {
    const cScriptValue platforms = vehicle.Field("Platforms");
    if (!platforms.IsTable() || !devices.IsTable()) return;
    cScriptValue key, platform;
    for (bool more = platforms.First(key, platform); more; more = platforms.Next(key, platform)) {
        int32_t slotNumber = 0;
        if (!key.GetWholeNumber(slotNumber) || !platform.IsTable()) continue;
        const cScriptValue gun = platform.Field("Gun");
        int32_t deviceId = 0;
        if (!gun.IsTable() || !gun.Index(1).GetWholeNumber(deviceId)) continue;
        const cScriptValue device = devices.Index(deviceId);
        if (!device.IsTable() || !device.Field("Mesh").IsString()) continue;
        const MAux* slot = resource.GetAux(cString("slot"), slotNumber);
        if (!slot || slot->points.size() <= 2) continue;
        const cMatrix4 frame = FrameFromModelPoints(slot->points[0], slot->points[1], slot->points[2]);
        cMatrix4 turn;
        MatrixRotationY(turn, -PlatformRestAngle(platform));
        cRefPtr<UnitModelPart> gunPart;
        gunPart.Attach(new UnitModelPart);
        gunPart->meshName = cString(device.Field("Mesh").ToString());
        gunPart->kind = UnitModelPart::kGun;
        gunPart->classId = shownClassId;
        turn.Multiply(frame, gunPart->localMatrix);
        RequestModel(gunPart);
    }
}

void cUnitViewer::DrawViewer(float time, float arrowsMidpointX, float arrowsMidpointY) {
    viewDistance = viewDistanceValue;
    if (viewMode == 0) return;
    cCamera* camera = scene.GetCamera();
    if (!camera) return;
    const float d = viewDistance;
    const float h = isAircraft ? kAircraftHeight : 0.0f;
    const cVector3 eye = CameraEye(d, h, time);
    const cVector3 target{0.0f, h, 0.0f};
    cMatrix4 look;
    MatrixLookAt(look, eye, target, {0.0f, 1.0f, 0.0f});

    cRenderer* renderer = cRenderer::Instance();
    int32_t width = viewportWidth, height = viewportHeight;
    if (renderer) {
        width = renderer->GetBackBufferWidth();
        height = renderer->GetBackBufferHeight();
    }
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    cMatrix4 projection;
    MatrixPerspectiveFov(projection, kFieldOfView, aspect, kNearPlane, kFarPlane);
    // The model's centre goes where the arrows' midpoint is, at the target's depth: the view-space
    // point under that midpoint is (x w / p00, y w / p11) for the target's clip w.
    const cVector3 targetView{look.m[0][0] * target.x + look.m[1][0] * target.y + look.m[2][0] * target.z + look.m[3][0],
                              look.m[0][1] * target.x + look.m[1][1] * target.y + look.m[2][1] * target.z + look.m[3][1],
                              look.m[0][2] * target.x + look.m[1][2] * target.y + look.m[2][2] * target.z + look.m[3][2]};
    const float depth = targetView.z;
    const float shiftX = projection.m[0][0] != 0.0f ? arrowsMidpointX * depth / projection.m[0][0] : 0.0f;
    const float shiftY = projection.m[1][1] != 0.0f ? arrowsMidpointY * depth / projection.m[1][1] : 0.0f;
    cMatrix4 shift;
    shift.SetTranslation({shiftX, shiftY, 0.0f});
    cMatrix4 view;
    look.Multiply(shift, view);

    for (c3dNode* rotor : rotors) {
        cMatrix4 spin;
        MatrixRotationZ(spin, -2.0f * time);
        spin.SetTranslation(rotor->GetLocalMatrix().Translation());
        rotor->SetLocalMatrix(spin);
    }

    if (width != viewportWidth || height != viewportHeight) {
        waterEnvironment.Reset();
        sky.Reset();
        BuildViewerScene();
        ApplyHdrSettings();
        if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance())
            for (auto variant : {cPostProcessPipeline::kColorizePlain, cPostProcessPipeline::kColorizeUnderwater,
                                 cPostProcessPipeline::kColorizeOldFilm, cPostProcessPipeline::kColorizeOldFilmUnderwater})
                pipeline->SetColorizeTexture(variant, cString("ColourRemap.tga"));
        viewportWidth = width;
        viewportHeight = height;
    }
    camera->SetFov(kFieldOfView);
    camera->SetNearPlane(kNearPlane);
    camera->SetFarPlane(kFarPlane);
    camera->SetAspect(aspect);
    camera->SetViewMatrix(view);
    camera->SetProjectionMatrix(projection);
    if (cViewport* viewport = camera->GetViewport()) viewport->SetSize({static_cast<uint32_t>(width), static_cast<uint32_t>(height)});
    if (cDirectionalLight* sun = scene.GetLight())
        if (cShadowBufferPass* shadow = sun->GetShadowPass()) shadow->SetViewCamera(camera);
    if (waterEnvironment) waterEnvironment->Update(camera, time, time);
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance())
        pipeline->QueueFrame(scene.GetScene(), camera);
}
