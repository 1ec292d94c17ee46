#pragma once
// All vegetation of the loaded map: one bush group per terrain and one tree group per terrain and
// model, the tree models they share, the two bush atlases, the catalogue of foliage types and the
// settings a map's world parameters give (render clip, low-resolution distance, bush shadows and
// normal maps, diffuse factor, bush texture). It reads a map's placement files when the map's
// terrain is attached and drops them when the terrain goes.
//
// Placement files ("terrain/" + map + "_bushes_pc.dat" and "_trees_pc.dat") hold finished vertex
// or instance data and a quadtree over it; nothing is generated at run time. They are outside
// input: every count and length is checked against what the file holds, a quadtree deeper than 32
// levels or a range beyond its data refuses the file (or, in a trees file, the block and the rest).
#include "core/RefCounted.h"
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "render/shadow/ShadowViewPreparer.h"

#include <cstdint>
#include <memory>
#include <vector>

class cBushGroup;
class cCamera;
class cFoliageTypeLibrary;
class cScene;
class cShaderDefinition;
class cTerrain;
class cTexture;
class cTreeGroup;
class cTreeModel;

class cFoliageManager : public cRegisteredSingleton<cFoliageManager>, public cShadowViewPreparer {
public:
    static constexpr const char* kBushShader = "bush.mshd";

    // Makes and loads the catalogue of foliage types.
    cFoliageManager();
    ~cFoliageManager() override;

    // The process-wide switch (the option "Foliage"), handed to every group.
    void SetEnabled(bool on);
    static bool IsFoliageEnabled();
    bool IsEnabled() const { return IsFoliageEnabled(); }

    void SetRenderClip(float distance) { renderClip = distance; }
    float GetRenderClip() const { return renderClip; }
    void SetLowResDistance(float distance) { lowResDistance = distance; }
    float GetLowResDistance() const { return lowResDistance; }
    void SetBushShadowAllowed(bool on) { bushShadowAllowed = on; }
    bool GetBushShadowAllowed() const { return bushShadowAllowed; }
    void SetBushNormalAllowed(bool on) { bushNormalAllowed = on; }
    bool GetBushNormalAllowed() const { return bushNormalAllowed; }
    void SetBushDiffuseFactor(float factor);
    float GetBushDiffuseFactor() const { return bushDiffuseFactor; }
    // Names the bush texture and, from its stem, the normal texture and the two atlas files; an
    // empty or unchanged name changes nothing.
    void SetBushTexture(const cString& name);
    // Reloads the two atlases when the bush texture changed: the normal atlas texture, or null
    // when nothing was due.
    cTexture* UpdateAtlases();
    cTexture* GetBushAtlasTexture() const { return diffuseAtlas.Get(); }
    cTexture* GetBushNormalAtlasTexture() const { return normalAtlas.Get(); }
    const cString& GetBushTextureName() const { return bushTexture; }
    const cString& GetBushNormalTextureName() const { return bushNormalTexture; }
    const cString& GetBushAtlasName() const { return bushAtlas; }
    const cString& GetBushNormalAtlasName() const { return bushNormalAtlas; }

    void SetScene(cScene* newScene);
    cScene* GetScene() const { return scene.Get(); }
    // Reads the map's placement files onto the terrain (nothing while foliage is off).
    void LoadMap(cTerrain* terrain);
    // Drops the groups of the terrain's map and the models no group uses, and the bush atlases.
    void UnloadMap(cTerrain* terrain);
    // Once a frame with the scene camera: the bush shader's clip distances, the tree draw lists,
    // and the release of last frame's bush drawables.
    void Render(cCamera* camera);
    // The shadow pass's view is prepared as the scene camera's is.
    void PrepareShadowView(cCamera* view) override { Render(view); }

    void SetDebugBoxes(bool on) { debugBoxes = on; }
    void SetDrawLists(bool on) { drawLists = on; }
    // Whether Render was called since the flag was last taken: the game's draw calls Render
    // itself in a frame in which the shadow pass did not.
    bool TakeRenderedFlag();

    const std::vector<std::unique_ptr<cBushGroup>>& BushGroups() const { return bushGroups; }
    const std::vector<std::unique_ptr<cTreeGroup>>& TreeGroups() const { return treeGroups; }
    const std::vector<std::unique_ptr<cTreeModel>>& TreeModels() const { return treeModels; }
    cFoliageTypeLibrary* GetTypeLibrary() const { return typeLibrary; }
    cShaderDefinition* GetBushShaderDefinition() const { return bushShader.Get(); }

private:
    void LoadBushes(cTerrain* terrain, const cString& path);
    void LoadTrees(cTerrain* terrain, const cString& path);
    cBushGroup* GetOrCreateBushGroup(cTerrain* terrain, const cString& name1, const cString& name2);
    cTreeModel* GetOrCreateTreeModel(const cString& name);
    cTreeGroup* GetOrCreateTreeGroup(cTerrain* terrain, cTreeModel* model, uint32_t modelType);

    bool atlasesDirty = false;
    bool debugBoxes = false;
    bool drawLists = true;
    float renderClip = 0.0f;
    float lowResDistance = 0.0f;
    bool bushShadowAllowed = false;
    bool bushNormalAllowed = false;
    cRefPtr<cScene> scene;
    std::vector<std::unique_ptr<cTreeModel>> treeModels;
    std::vector<std::unique_ptr<cBushGroup>> bushGroups;
    std::vector<std::unique_ptr<cTreeGroup>> treeGroups;
    float bushDiffuseFactor = 0.0f;
    cString bushTexture;
    cString bushNormalTexture;
    cString bushAtlas;
    cString bushNormalAtlas;
    cRefPtr<cTexture> diffuseAtlas;
    cRefPtr<cTexture> normalAtlas;
    cRefPtr<cShaderDefinition> bushShader;
    cFoliageTypeLibrary* typeLibrary = nullptr;
    bool rendered = false;
};
