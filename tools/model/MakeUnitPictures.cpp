// mkunitpics <data folder>: draws the demo's unit models and its island with the game's renderer
// (OpenGL under SDL's offscreen driver, so no display is needed) and writes the front end's
// pictures of them below the folder, as DXT1: interface/textures/fe/units/<unit>.dds, the cards of
// the unit library and the order of battle, and interface/textures/missions/demo01.dds and
// demo02.dds, the mission list's pictures.
#include "core/SingletonRegistry.h"
#include "files/FileSystemX86.h"
#include "platform/window/sdl/SdlWindowSystem.h"
#include "render/Renderer.h"
#include "render/shaders/ShaderCache.h"
#include "scene/ResourceManager.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"
#include "tools/model/PictureStudio.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

bool Save(const texturewriter::sPicture& picture, const std::filesystem::path& path) {
    if (picture.pixels.empty() || picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
        std::fprintf(stderr, "mkunitpics: nothing drawn for %s\n", path.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return texturewriter::WriteFile(path.string(), texturewriter::DdsBytes(picture, true, false));
}

// Draws and writes every picture; false when one fails.
bool MakePictures(const std::filesystem::path& data) {
    cShaderCache::devShaders = true; // passes are generated and compiled on the spot
    auto* files = new cFileSystemX86; // owned by the registry
    files->Mount(cString((data.string() + "/").c_str()), cString("."), 0, true, -1);
    files->AddSearchGroupExtension("shaderfx", "shfx");
    files->AddSearchGroupFolder("shaderfx", "shaderfx\\");
    files->AddSearchGroupFolder("shaderfx", "shaderfx\\common\\");
    GetResourceManager()->RegisterFactory(GetAnimationResourceFactory());
    GetResourceManager()->RegisterFactory(GetBoneResourceFactory());
    cPictureStudio studio;
    bool ok = true;
    for (const sUnitPicture& unit : cPictureStudio::Units())
        ok = Save(studio.UnitPicture(unit), data / "interface/textures/fe/units" / (std::string(unit.name) + ".dds")) &&
             ok;
    for (const sMissionView& mission : cPictureStudio::Missions())
        ok = Save(studio.IslandPicture(mission), data / "interface/textures/missions" / (std::string(mission.name) + ".dds")) &&
             ok;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkunitpics <data folder>\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("VARDECK_GRAPHICS", "gl", 1);
    std::unique_ptr<platform::cSdlWindowSystem> sdl = platform::cSdlWindowSystem::Create();
    if (!sdl) {
        std::fprintf(stderr, "mkunitpics: no offscreen video driver\n");
        return 1;
    }
    platform::cSdlWindowSystem* system = sdl.get();
    platform::InstallWindowSystem(std::move(sdl));
    platform::HWND window = system->CreateWindow("mkunitpics", platform::WS_CAPTION, 0, 0, 0, 2 * kUnitPictureWidth,
                                                 2 * kUnitPictureHeight, nullptr, nullptr);
    bool ok = false;
    if (window) {
        system->SetFocus(window);
        cRenderer::resetPauseMs = 0;
        auto* renderer = new cRenderer(); // owned by the registry
        renderer->Init(window, false, 2 * kUnitPictureWidth, 2 * kUnitPictureHeight, D3DFMT_X8R8G8B8, 1, 0,
                       D3DFMT_D24S8, 0, 0);
        if (renderer->HasDevice()) {
            // Past the frames the first reset skips.
            for (int i = 0; i < 2; ++i) {
                renderer->BeginFrame();
                renderer->EndFrame();
            }
            ok = MakePictures(argv[1]);
        } else {
            std::fprintf(stderr, "mkunitpics: no OpenGL device\n");
        }
    }
    DestroySingletons(); // the context goes before its window
    if (window) system->DestroyWindow(window);
    platform::ShutdownWindowSystem();
    return ok ? 0 : 1;
}
