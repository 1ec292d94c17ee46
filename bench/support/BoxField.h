#pragma once
// The benchmarks' field of boxes (see cBoxField).
#include "core/SingletonRegistry.h"
#include "files/FileSystemX86.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/null/NullGraphicsDevice.h"
#include "platform/window/null/NullWindowSystem.h"
#include "platform/window/sdl/SdlWindowSystem.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "render/batches/RenderItem.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/shaders/ShaderCache.h"
#include "render/shaders/ShaderPass.h"
#include "render/shaders/SystemConstants.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"
#include "scene/lights/DirectionalLight.h"
#include "tests/support/SunlitScene.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A renderer over the null device (or OpenGL under SDL's offscreen driver) of the given size with
// the data folder mounted and passes generated on the spot, a lit scene and a camera above a square
// grid of n boxes of one mesh on the shader.
class cBoxField : public sSunlitScene {
public:
    cBoxField(int n, const char* shader, bool gl, int width = 640, int height = 480) {
        const char* data = std::getenv("VARDECK_DATA");
        const std::string folder = std::filesystem::absolute(data ? data : "data").string() + "/";
        ok = std::filesystem::exists(folder + "shaderfx/common/lit_textured_instanced.shfx");
        cRenderer::resetPauseMs = 0;
        if (gl) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("VARDECK_GRAPHICS", "gl", 1);
            std::unique_ptr<platform::cSdlWindowSystem> sdl = platform::cSdlWindowSystem::Create();
            if (!sdl) {
                ok = false;
                return;
            }
            sdlSystem = sdl.get();
            platform::InstallWindowSystem(std::move(sdl));
            window = sdlSystem->CreateWindow("bench", platform::WS_CAPTION, 0, 0, 0, width, height, nullptr, nullptr);
            sdlSystem->SetFocus(window);
            renderer = new cRenderer(); // the registry's
        } else {
            auto windows = std::make_unique<platform::cNullWindowSystem>();
            window = windows->CreateWindow("bench", 0, 0, 0, 0, width, height, nullptr, nullptr);
            windows->SetFocus(window);
            platform::InstallWindowSystem(std::move(windows));
            renderer = new cRenderer(std::make_unique<platform::cNullGraphicsAdapter>()); // the registry's
        }
        renderer->Init(window, false, width, height, D3DFMT_X8R8G8B8, 1, 0, D3DFMT_D24S8, 0, 0);
        if (!renderer->HasDevice()) {
            ok = false;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            renderer->BeginFrame();
            renderer->EndFrame();
        }
        auto* files = new cFileSystemX86; // the registry's
        files->Mount(cString(folder.c_str()), cString("."), 0, true, -1);
        cShaderCache::devShaders = true;

        BuildSunlitScene({0.4f, 0.8f, -0.45f});

        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        extent = static_cast<float>(side);
        camera.Attach(new cCamera(cString("main")));
        camera->SetPassIndex(0);
        camera->SetNearPlane(1.0f);
        camera->SetFarPlane(10.0f * extent + 100.0f);
        camera->SetAspect(static_cast<float>(width) / static_cast<float>(height));
        camera->LookAt({0.0f, 1.2f * extent + 5.0f, -0.6f * extent - 5.0f}, {0.0f, 0.0f, 0.0f});

        box.Attach(
            CreateMeshObject(cString("box"), cString("simple.mvfm"), cString(shader), D3DPT_TRIANGLELIST, 24, 12, 36));
        if (!box || !box->GetMesh()) {
            ok = false;
            return;
        }
        cMesh* mesh = box->GetMesh();
        cMeshSubset* subset = mesh->GetSubset(0);
        subset->SetIndexed(true);
        const cVector4 sphere{0.0f, 0.0f, 0.0f, 0.5f};
        subset->SetBoundingSphere(sphere);
        mesh->SetBoundingSphere(sphere);
        box->SetBoundingSphere(sphere);
        WriteCube(*mesh);
        for (int i = 0; i < n; ++i) {
            c3dNode* copy = box->Clone(0, nullptr);
            copy->SetPosition(
                {static_cast<float>(i % side) - 0.5f * extent, 0.0f, static_cast<float>(i / side) - 0.5f * extent});
            copy->SetScene(scene.Get()); // the scene holds it
            boxes.push_back(copy);
        }
    }
    ~cBoxField() {
        GetRenderBatchManager()->DeleteAll();
        if (sun) sun->SetShadowPass(nullptr);
        boxes.clear();
        box.Reset();
        scene.Reset();
        camera.Reset();
        lights.Reset();
        sun.Reset();
        ambient.Reset();
        cShaderCache::devShaders = false;
        DestroySingletons(); // the context goes before its window
        if (sdlSystem && window) sdlSystem->DestroyWindow(window);
        platform::ShutdownWindowSystem();
        unsetenv("VARDECK_GRAPHICS");
    }

    // One frame through the batch and its pipes.
    void PipesFrame() {
        renderer->BeginFrame();
        GetRenderBatchManager()->AddBatch(scene.Get(), camera.Get(), nullptr, cString("X"));
        GetRenderBatchManager()->RenderAll();
        renderer->EndFrame();
    }

    // One frame of the naive loop: each box's item filled and drawn by the pass on its own.
    bool NaiveFrame() {
        cMeshSubset* subset = box->GetMesh()->GetSubset(0);
        cShaderPass* pass = subset->GetMaterial() ? subset->GetMaterial()->GetShaderPass(0, 1.0f) : nullptr;
        if (!pass) return false;
        renderer->BeginFrame();
        camera->Apply();
        if (cSystemConstants* constants = cSystemConstants::Instance())
            constants->SetFrameConstants(scene.Get(), *camera);
        cRenderItem item;
        for (c3dNode* node : boxes) {
            item.Set(1.0f, subset, box->GetMesh(), node, camera.Get(), 1.0f, 1.0f, cRenderItem::kInsideClipCode);
            pass->Draw(item);
        }
        renderer->EndFrame();
        return true;
    }

    bool ok = false;
    platform::cSdlWindowSystem* sdlSystem = nullptr;
    platform::HWND window = nullptr;
    cRenderer* renderer = nullptr;
    cRefPtr<cCamera> camera;
    cRefPtr<c3dObject> box;
    std::vector<c3dNode*> boxes; // held by the scene

    // A cube of half-size 0.3 scaled to the plate: its top at y = -0.3, under the whole field.
    void AddPlate(const char* shader) {
        if (!ok) return;
        cRefPtr<c3dObject> plate;
        plate.Attach(CreateMeshObject(cString("plate"), cString("simple.mvfm"), cString(shader), D3DPT_TRIANGLELIST, 24,
                                      12, 36));
        if (!plate || !plate->GetMesh()) return;
        plate->GetMesh()->GetSubset(0)->SetIndexed(true);
        WriteCube(*plate->GetMesh());
        const float scale = 2.0f * extent;
        cMatrix4 local;
        local.m[0][0] = scale;
        local.m[2][2] = scale;
        local.m[1][1] = 0.1f;
        local.SetTranslation({0.0f, -0.33f, 0.0f});
        plate->SetLocalMatrix(local);
        plate->AddRef(); // the scene's tree takes a reference of its own
        plate->SetScene(scene.Get());
    }

    float extent = 1.0f;

private:
    // A unit cube: 24 vertices (position, normal, uv), 36 indices.
    static void WriteCube(cMesh& mesh) {
        auto* vertices = reinterpret_cast<float*>(mesh.GetVertexStream(0)->Lock(0));
        auto* indices = reinterpret_cast<uint16_t*>(mesh.GetIndexBuffer()->Lock(0));
        if (!vertices || !indices) return;
        const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int f = 0; f < 6; ++f) {
            const float* n = faces[f];
            const float u[3] = {n[1] != 0 || n[2] != 0 ? 1.0f : 0.0f, n[0] != 0 ? 1.0f : 0.0f, 0.0f};
            const float v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
            for (int c = 0; c < 4; ++c) {
                float* out = vertices + (f * 4 + c) * 8;
                for (int k = 0; k < 3; ++k) {
                    out[k] = 0.3f * (n[k] + corners[c][0] * u[k] + corners[c][1] * v[k]);
                    out[3 + k] = n[k];
                }
                out[6] = corners[c][0] * 0.5f + 0.5f;
                out[7] = corners[c][1] * 0.5f + 0.5f;
            }
            const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
            for (int i = 0; i < 6; ++i)
                indices[f * 6 + i] = static_cast<uint16_t>(f * 4 + quad[i]);
        }
        mesh.GetVertexStream(0)->Unlock();
        mesh.GetIndexBuffer()->Unlock();
    }
};
