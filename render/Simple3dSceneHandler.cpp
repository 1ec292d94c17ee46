#include "render/Simple3dSceneHandler.h"

#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "render/ShaderDefinition.h"
#include "render/Viewport.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "render/EnvironmentSettings.h"

#include <algorithm>
#include <cstring>

namespace {

Simple3dSceneHandler::WorldLightsFn worldLights = nullptr;

constexpr const char* kOceanShaders[] = {"shaderfx/ocean/oceanwavedamp.shfx", "shaderfx/ocean/oceancolor.shfx",
                                         "shaderfx/ocean/shore.shfx"};
constexpr const char* kUnderwaterShader = "bterrain_underwater_test.mshd";
constexpr const char* kQuadFormat = "pf43uf42.mvfm";
constexpr int32_t kTriangleStrip = 5;
constexpr uint32_t kClearColourDepthStencil = 7;
// Quad kinds with constants of their own.
constexpr int32_t kZoomQuad = 0;
constexpr int32_t kShadowQuad = 12;
constexpr int32_t kLerpQuad = 13;
constexpr int32_t kBaseQuad = 15;

bool IsOceanShader(const cShaderDefinition* definition) {
    const cString& name = definition->GetName();
    for (const char* ocean : kOceanShaders)
        if (name.Length() == static_cast<int32_t>(std::strlen(ocean)) && name.EqualsNoCaseStr(cString(ocean)))
            return true;
    return false;
}

// Drops the handler's reference and takes the node out of its scene's tree (dropping the tree's).
template <class T> void DetachHeld(T*& node) {
    if (!node) return;
    node->Detach();
    ReleaseRef(node);
}

} // namespace

void Simple3dSceneHandler::SetWorldLights(WorldLightsFn lights) {
    worldLights = lights;
}

Simple3dSceneHandler::~Simple3dSceneHandler() {
    Release();
}

float Simple3dSceneHandler::ZoomSize(int32_t level) {
    // The owning screens keep the level within the table; a level from elsewhere is clamped.
    return kZoomSizes[std::clamp(level, 0, 3)];
}

cVector3 Simple3dSceneHandler::SteepenedDirection(const cVector3& direction) {
    cVector3 d;
    Vec3NormalizeTo(d, direction);
    if (d.y >= 0.0f)
        d.y = std::max(d.y, kMinLightSlope);
    else
        d.y = std::min(d.y, -kMinLightSlope);
    cVector3 steep;
    Vec3NormalizeTo(steep, d);
    return steep;
}

void Simple3dSceneHandler::Init() {
    Release();
    scene = new cScene(cString("Simple3dSceneHandler"));
    camera = new cCamera(cString("SceneHandlerCamera"));

    smoothZoom = static_cast<float>(zoomLevel + 1);
    shadowFade = 1.0f;
    screenValueB = 1.0f;
    viewSize = ZoomSize(zoomLevel);
    viewHeight = viewSize * 0.75f;

    cRefPtr<cViewport> viewport;
    viewport.Attach(new cViewport()); // the back buffer's size
    camera->SetViewport(viewport.Get());
    camera->SetClearColor(kClearColour);
    camera->SetClearFlags(kClearColourDepthStencil);
    cRefPtr<cFogSettings> fog;
    fog.Attach(new cFogSettings());
    fog->SetDistDensity(0.0f);
    fog->SetHeightDensity(0.0f);
    camera->SetFogSettings(fog.Get());
    camera->AddRef(); // the scene's tree takes a reference of its own
    camera->SetScene(scene);
    camera->SetPassIndex(kPassIndex);

    lightList = new cLightSet(cString("MapLights"));
    light = new cDirectionalLight(cString("TestDirectionalLight"));
    light->SetLocalMatrix(cMatrix4::Identity());
    // Front-end screens have no world loaded: the light keeps its own values then.
    if (worldLights) worldLights(*lightList, *light);
    light->SetLightSet(lightList, true);
    scene->SetLightSet(lightList);

    light->SetDirection(SteepenedDirection(light->GetDirection()));
    light->AddRef(); // the scene's tree takes a reference of its own
    light->SetScene(scene);
}

void Simple3dSceneHandler::Release() {
    ReleaseRef(lightList);
    DetachHeld(light);
    DetachHeld(camera);
    ReleaseRef(scene);
}

void Simple3dSceneHandler::ComputeOceanSize(float (&out)[4]) const {
    out[0] = (areaB.x - areaA.x) + kOceanMargin;
    out[1] = (areaA.z - areaB.z) + kOceanMargin;
    out[2] = (areaA.x + areaB.x) * 0.5f;
    out[3] = (areaA.z + areaB.z) * 0.5f;
}

void Simple3dSceneHandler::RefreshTerrainRows() {
    TerrainShaderConstants& c = GetTerrainShaderConstants();
    auto single = [&c](const char* key) { return *c.Single(key); };
    terrain.shot[0] = c.shadowShotSize;
    terrain.shot[1] = c.shadowShotOffsetX;
    terrain.shot[2] = c.shadowShotOffsetZ;
    const float basic[4] = {single("d_Shore_Height"), single("d_Dirt_Height"), c.extra[0], c.extra[1]};
    std::copy(std::begin(basic), std::end(basic), terrain.basic);
    const float slope[3] = {single("x_Slope_Noise_Divisor"), single("x_Slope_Noise_Scaler"), single("x_Noise_UVmul")};
    std::copy(std::begin(slope), std::end(slope), terrain.slopeNoise);
    terrain.heightNoise[0] = single("x_Height_Noise_Divisor");
    terrain.heightNoise[1] = single("x_Height_Noise_Scaler");
    terrain.ground[0] = single("e_TerrSlope_Scale");
    terrain.ground[1] = 1.0f;
    terrain.ground[2] = 3.0f * single("e_MaskUV_Scale");
    terrain.underwater[0] = single("eb_UW_TerrSlope_Scale");
    terrain.underwater[1] = single("eb_UW_UV_Scale");
}

void Simple3dSceneHandler::SetupMaterials(c3dNode* node, bool underwater) {
    if (!node) return;
    auto* object = ClassCast<c3dObject>(node);
    if (object && object->HasMesh()) {
        float(&size)[4] = underwater ? oceanSizeUnderwater : oceanSize;
        ComputeOceanSize(size);
        if (!underwater) RefreshTerrainRows();
        TerrainShaderConstants& world = GetTerrainShaderConstants();
        cMesh* mesh = object->GetMesh();
        for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i) {
            cMaterial* material = mesh->GetSubset(i)->GetMaterial();
            // A material without a definition takes no constants.
            if (!material || !material->GetShaderDefinition() || IsOceanShader(material->GetShaderDefinition()))
                continue;
            if (underwater) {
                if (cRenderer* renderer = cRenderer::Instance()) {
                    cShaderDefinition* shader = renderer->GetShader(cString(kUnderwaterShader));
                    if (shader) material->SetShaderDefinition(shader);
                    ReleaseRef(shader);
                }
                material->SetConstantFloat("cSmoothMapZoomLevel", &smoothZoom);
                material->SetConstantVec4Array("cOceanSize", size, 1);
                continue;
            }
            material->SetConstantVec3("cStaticShot_Size_OffsetX_OffsetY", terrain.shot);
            material->SetConstantVec4Array("cBasic___ShoreH_DirtH_SimpleDist_SimpleFog", terrain.basic, 1);
            material->SetConstantVec3("cSnoise___Div_Max_UV", terrain.slopeNoise);
            material->SetConstantVec2("cHnoise___Div_Max", terrain.heightNoise);
            material->SetConstantVec3("cGround___slope_UV_maskUV", terrain.ground);
            material->SetConstantVec2("cUW___slope_UV", terrain.underwater);
            material->SetConstantVec4("cUWColor0", world.underwaterColours[0].data());
            material->SetConstantVec4("cUWColor1", world.underwaterColours[1].data());
            material->SetConstantFloat("cShadowFade", &shadowFade);
            material->SetConstantVec4Array("cOceanSize", size, 1);
        }
    }
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        SetupMaterials(child, underwater);
}

c3dObject* Simple3dSceneHandler::AddQuad(sQuad quad) {
    if (!scene) return nullptr;
    const cString name = cString("MeshQuad").Concat(cString::FromInt(quad.kind));
    c3dObject* object = CreateMeshObject(name, cString(kQuadFormat), quad.materialName, kTriangleStrip, 4, 2, 0);
    if (!object) return nullptr;
    cMesh* mesh = object->GetMesh();
    cMeshSubset* subset = mesh && mesh->GetSubsetCount() > 0 ? mesh->GetSubset(0) : nullptr;

    const float w = quad.width * 0.5f;
    const float d = quad.depth * 0.5f;
    const float vertices[4][5] = {
        {-w, 0.0f, d, 0.0f, 0.0f}, {w, 0.0f, d, 1.0f, 0.0f}, {-w, 0.0f, -d, 0.0f, 1.0f}, {w, 0.0f, -d, 1.0f, 1.0f}};
    if (cD3DVertexBuffer* stream = mesh ? mesh->GetVertexStream(0) : nullptr) {
        if (uint8_t* data = stream->Lock(4)) {
            const uint32_t stride = stream->GetStride();
            for (uint32_t v = 0; v < 4; ++v)
                std::memcpy(data + v * stride, vertices[v], std::min<size_t>(sizeof vertices[v], stride));
            stream->Unlock();
        }
    }

    if (cMaterial* material = subset ? subset->GetMaterial() : nullptr) {
        switch (quad.kind) {
        case kZoomQuad:
            material->SetConstantFloat("cSmoothMapZoomLevel", &smoothZoom);
            break;
        case kShadowQuad:
            RefreshTerrainRows();
            material->SetConstantFloat("cShadowFade", &shadowFade);
            material->SetConstantVec3("cStaticShot_Size_OffsetX_OffsetY", terrain.shot);
            break;
        case kLerpQuad:
            material->SetConstantFloat("cZoomLerp", &smoothZoom);
            material->SetConstantFloat("cAspectRatio", &aspectRatio);
            break;
        case kBaseQuad:
            baseWidth = quad.width;
            baseHeight = quad.depth;
            material->SetConstantFloat("cBaseSize", &baseWidth);
            break;
        default:
            break;
        }
        cMaterialColors colours = *material->GetColorBlock();
        std::copy(std::begin(quad.colour), std::end(quad.colour), colours.diffuse);
        material->SetColorBlock(colours);
        if (quad.priority < 256) material->SetPriority(quad.priority);
    }

    object->SetPosition(
        {(areaA.x + areaB.x) * 0.5f, (areaA.y + areaB.y) * 0.5f + quad.yOffset, (areaA.z + areaB.z) * 0.5f});
    object->SetScene(scene); // the scene's tree keeps the object's first reference
    return object;
}

void Simple3dSceneHandler::AddRenderBatch() {
    if (!scene || !camera) return;
    // No targets: the back buffer (the post-processing pipeline's back-buffer set).
    GetRenderBatchManager()->AddBatch(scene, camera, nullptr, cString("X"));
}
