#include "environment/vegetation/FoliageManager.h"

#include "environment/terrain/Terrain.h"
#include "environment/vegetation/BushGroup.h"
#include "environment/vegetation/FoliageReader.h"
#include "environment/vegetation/FoliageTypeLibrary.h"
#include "environment/vegetation/TreeGroup.h"
#include "environment/vegetation/TreeModel.h"
#include "files/File.h"
#include "files/FileArchive.h"
#include "files/FileSystem.h"
#include "gui/text/TextureAtlasManager.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/shaders/ShaderFX.h"
#include "scene/Camera.h"

#include <algorithm>
#include <atomic>

namespace {

// The option "Foliage" for the whole process.
std::atomic<bool> g_foliageEnabled{false};

// Camera passes: the shadow cameras and the scene camera of the map and briefing views.
constexpr int32_t kShadowPass = 2;
constexpr int32_t kMapViewPass = 7;

bool SameName(const cString& a, const cString& b) {
    return a.Length() == b.Length() && a.EqualsNoCaseStr(b);
}

cRefPtr<cFile> OpenIfExists(const cString& path) {
    cRefPtr<cFile> file;
    cFileSystem* files = GetFileSystem();
    if (files && files->FileExists(path)) file.Attach(files->OpenFile(path, cFileArchive::kModeRead));
    return file;
}

} // namespace

cFoliageManager::cFoliageManager() {
    typeLibrary = new cFoliageTypeLibrary;
    typeLibrary->Load();
    cShadowViewPreparer::SetCurrent(this);
}

cFoliageManager::~cFoliageManager() {
    if (cShadowViewPreparer::Current() == this) cShadowViewPreparer::SetCurrent(nullptr);
    bushShader.Reset();
    bushGroups.clear();
    treeGroups.clear();
    treeModels.clear();
    diffuseAtlas.Reset();
    normalAtlas.Reset();
    // Unless the singleton registry took it first at process end.
    if (cFoliageTypeLibrary::Instance() == typeLibrary) delete typeLibrary;
    typeLibrary = nullptr;
}

bool cFoliageManager::IsFoliageEnabled() {
    return g_foliageEnabled.load(std::memory_order_relaxed);
}

void cFoliageManager::SetEnabled(bool on) {
    g_foliageEnabled.store(on, std::memory_order_relaxed);
    for (const auto& group : bushGroups)
        group->SetEnabled(on);
    for (const auto& group : treeGroups)
        group->SetEnabled(on);
}

void cFoliageManager::SetBushDiffuseFactor(float factor) {
    bushDiffuseFactor = factor;
    for (const auto& group : bushGroups)
        group->SetDiffuseFactor(factor);
}

void cFoliageManager::SetBushTexture(const cString& name) {
    if (name.Length() == 0 || SameName(name, bushTexture)) return;
    atlasesDirty = true;
    bushTexture = name;
    const cString stem = name.Mid(0, std::max(0, name.Length() - 4));
    bushNormalTexture = stem.Concat(cString("normal.dds"));
    bushAtlas = cString("Effects\\Foliage\\").Concat(stem).Concat(cString(".ats"));
    bushNormalAtlas = cString("Effects\\Foliage\\").Concat(stem).Concat(cString("normal.ats"));
}

cTexture* cFoliageManager::UpdateAtlases() {
    if (!atlasesDirty) return nullptr;
    cTextureAtlasManager* atlases = cTextureAtlasManager::Instance();
    if (atlases) {
        if (diffuseAtlas) atlases->UnloadAtlas(bushAtlas);
        if (normalAtlas) atlases->UnloadAtlas(bushNormalAtlas);
        atlases->LoadAtlas(bushAtlas);
        diffuseAtlas.Assign(atlases->FindTextureContaining(bushTexture.CStr()));
        atlases->LoadAtlas(bushNormalAtlas);
        normalAtlas.Assign(atlases->FindTextureContaining(bushNormalTexture.CStr()));
    }
    atlasesDirty = false;
    return normalAtlas.Get();
}

void cFoliageManager::SetScene(cScene* newScene) {
    scene.Assign(newScene);
}

void cFoliageManager::LoadMap(cTerrain* terrain) {
    if (terrain && IsFoliageEnabled()) {
        const cString stem = cString("terrain/").Concat(terrain->GetMapName());
        LoadBushes(terrain, stem.Concat(cString("_bushes_pc.dat")));
        LoadTrees(terrain, stem.Concat(cString("_trees_pc.dat")));
    }
    for (const auto& group : bushGroups)
        group->SetDiffuseFactor(bushDiffuseFactor);
}

void cFoliageManager::LoadBushes(cTerrain* terrain, const cString& path) {
    cRefPtr<cFile> file = OpenIfExists(path);
    if (!file) return;
    cFoliageReader reader(file.Get());
    const uint32_t count = reader.ReadU32();
    if (count == 0) return;
    cString name1, name2;
    if (!reader.ReadString(name1) || !reader.ReadString(name2)) return;
    cBushGroup* group = GetOrCreateBushGroup(terrain, name1, name2);
    if (group->Load(reader, count, name1, name2)) return;
    // A refused file leaves no group behind.
    auto at = std::find_if(bushGroups.begin(), bushGroups.end(), [&](const auto& g) { return g.get() == group; });
    bushGroups.erase(at);
}

void cFoliageManager::LoadTrees(cTerrain* terrain, const cString& path) {
    cRefPtr<cFile> file = OpenIfExists(path);
    if (!file) return;
    cFoliageReader reader(file.Get());
    for (uint32_t count = reader.ReadU32(); count != 0; count = reader.ReadU32()) {
        const uint32_t modelType = reader.ReadU32();
        cString modelName;
        if (!reader.ReadString(modelName)) return;
        // A block that cannot be drawn (an unknown model type, a model without a drawable) is
        // read past; what the file holds after it is still read.
        cTreeModel* model = cTreeGroup::ShaderOf(modelType) ? GetOrCreateTreeModel(modelName) : nullptr;
        if (!model || !model->GetDrawable()) {
            cTreeNode skipped;
            if (!reader.ReadBytes(nullptr, static_cast<uint64_t>(count) * cTreeNode::kInstanceSize) ||
                !skipped.Read(reader, 0.0f, 0.0f, 0.0f, 0.0f, count))
                return;
            continue;
        }
        cTreeGroup* group = GetOrCreateTreeGroup(terrain, model, modelType);
        if (!group->Load(reader, count)) {
            // A refused block ends the file; the group it was read into goes.
            auto at =
                std::find_if(treeGroups.begin(), treeGroups.end(), [&](const auto& g) { return g.get() == group; });
            treeGroups.erase(at);
            return;
        }
    }
}

cBushGroup* cFoliageManager::GetOrCreateBushGroup(cTerrain* terrain, const cString& name1, const cString& name2) {
    for (const auto& group : bushGroups)
        if (group->GetTerrain() == terrain) return group.get();
    bushGroups.push_back(std::make_unique<cBushGroup>(terrain, name1, name2, scene.Get()));
    return bushGroups.back().get();
}

cTreeModel* cFoliageManager::GetOrCreateTreeModel(const cString& name) {
    for (const auto& model : treeModels)
        if (SameName(model->GetName(), name)) return model.get();
    auto model = std::make_unique<cTreeModel>(name);
    // A model that cannot be drawn is not kept: no group would ever use it.
    if (!model->GetDrawable()) return nullptr;
    treeModels.push_back(std::move(model));
    return treeModels.back().get();
}

cTreeGroup* cFoliageManager::GetOrCreateTreeGroup(cTerrain* terrain, cTreeModel* model, uint32_t modelType) {
    for (const auto& group : treeGroups)
        if (group->GetTerrain() == terrain && group->GetModel() == model) return group.get();
    treeGroups.push_back(std::make_unique<cTreeGroup>(terrain, model, scene.Get(), modelType));
    return treeGroups.back().get();
}

void cFoliageManager::UnloadMap(cTerrain* terrain) {
    if (!terrain) return;
    const cString& name = terrain->GetMapName();
    std::erase_if(bushGroups, [&](const std::unique_ptr<cBushGroup>& group) {
        return SameName(group->GetTerrain()->GetMapName(), name) && group->GetBushCount() != 0;
    });
    std::erase_if(treeGroups, [&](const std::unique_ptr<cTreeGroup>& group) {
        return SameName(group->GetTerrain()->GetMapName(), name) && group->GetInstanceCount() != 0;
    });
    std::erase_if(treeModels, [](const std::unique_ptr<cTreeModel>& model) { return model->GetGroupCount() == 0; });
    cTextureAtlasManager* atlases = cTextureAtlasManager::Instance();
    if (diffuseAtlas) {
        diffuseAtlas.Reset();
        if (atlases) atlases->UnloadAtlas(bushAtlas);
        bushTexture = cString();
        bushAtlas = cString();
    }
    if (normalAtlas) {
        normalAtlas.Reset();
        if (atlases) atlases->UnloadAtlas(bushNormalAtlas);
        bushNormalTexture = cString();
        bushNormalAtlas = cString();
    }
}

void cFoliageManager::Render(cCamera* camera) {
    if (!camera) return;
    rendered = true;
    if (auto* fx = dynamic_cast<cShaderFX*>(bushShader.Get())) {
        fx->clipDistance[0] = renderClip;
        fx->clipDistance[6] = renderClip;
        fx->clipDistance[kShadowPass] = renderClip * 0.5f;
        fx->clipPlaneEnabled = true;
    } else if (!bushShader) {
        if (cRenderer* renderer = cRenderer::Instance()) bushShader.Attach(renderer->GetShader(cString(kBushShader)));
    }
    for (const auto& group : bushGroups)
        group->BindPipelineTexture();
    if (drawLists) {
        const int32_t pass = camera->GetPassIndex();
        if (pass != kShadowPass && pass != kMapViewPass)
            for (const auto& group : treeGroups)
                group->BuildDrawList(camera);
        for (const auto& group : bushGroups)
            group->ReleaseDrawObjects();
    }
    if (debugBoxes) {
        for (const auto& group : treeGroups)
            group->DrawDebugBoxes();
        for (const auto& group : bushGroups)
            group->DrawDebugBoxes();
    }
}

bool cFoliageManager::TakeRenderedFlag() {
    const bool was = rendered;
    rendered = false;
    return was;
}
