// The islands of the tactical map: each model-made terrain drawn twice in the map's scene at its
// world place (the shallows shading under the land's own look), both with materials of their own
// so that the map's constants never reach the world's island; the script row's name rule over both;
// and the world's terrain groups, held by the open map with their contents hidden and given back on
// closing with the trees shown and the wave-damping meshes still hidden.
#include "screens/map/MapTerrain.h"

#include "render/Material.h"
#include "render/ShaderDefinition.h"
#include "render/Simple3dSceneHandler.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/ModelResource.h"
#include "scene/ResourceManager.h"
#include "scene/Scene.h"
#include "support/ModelFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

cMaterial* MaterialOf(c3dNode* node) {
    auto* object = ClassCast<c3dObject>(node);
    cMesh* mesh = object ? object->GetMesh() : nullptr;
    return mesh && mesh->GetSubsetCount() > 0 ? mesh->GetSubset(0)->GetMaterial() : nullptr;
}

std::string ShaderOf(c3dNode* node) {
    const cMaterial* material = MaterialOf(node);
    const cShaderDefinition* definition = material ? material->GetShaderDefinition() : nullptr;
    return definition ? definition->GetName().CStr() : "";
}

c3dNode* Child(c3dNode* node, const char* name) {
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        if (std::strcmp(child->GetName().CStr(), name) == 0) return child;
    return nullptr;
}

// An island model: the land carrying the mesh, raised 2 in the file, two palms, a map zone and a
// flag whose name only starts like one under it.
void WriteIsland(cModelFolder& files) {
    files.Write("models/terrain/isle.mmod", [](cModelWriter& w) {
        w.Begin("Resource");
        w.Mesh("Mesh", FanMesh(5));
        w.End();
        cMatrix4 raised;
        raised.SetTranslation({0.0f, 2.0f, 0.0f});
        w.Hierarchy(
            {{-1, "isle", raised, {0}, 0, {}},
             {0, "Island1:Palm", {}, {0}, 0, {}},
             {0, "Palm2", {}, {0}, 0, {}},
             {0, "Harbour_MapZone", {}, {0}, 0, {}},
             {0, "MapZoneFlag", {}, {0}, 0, {}}});
    });
    files.folder.Write("bterrain_underwater_test.shfx", "-- shader\n");
}

// A drawable whose one subset has a material of the named shader.
c3dObject* Drawable(const char* name, const char* shader, c3dNode* parent) {
    cRefPtr<cShaderDefinition> definition;
    definition.Attach(new cShaderDefinition(cString(shader)));
    cRefPtr<cMaterial> material;
    material.Attach(new cMaterial(definition.Get()));
    cRefPtr<cMeshSubset> subset;
    subset.Attach(CreateDrawBatch());
    subset->SetMaterial(material.Get());
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    mesh->AddSubset(subset.Get());
    auto* object = new c3dObject(cString(name));
    object->SetMesh(0, mesh.Get());
    if (parent) object->SetParent(parent);
    return object;
}

} // namespace

TEST(MapTerrainTest, EachIslandIsDrawnTwiceAtItsWorldPlaceWithMaterialsOfItsOwn) {
    cModelFolder files;
    WriteIsland(files);
    cRefPtr<cModelResource> model;
    model.Attach(GetResourceManager()->LoadResource(cString("models/terrain/isle.mmod")));
    ASSERT_NE(model.Get(), nullptr);
    // The world's island: the model's root under the terrain group, which stands at the landscape.
    cRefPtr<cModelInstance> world;
    world.Attach(model->Instantiate(6, 1.0f));
    ASSERT_NE(world.Get(), nullptr);
    c3dNode* worldRoot = world->GetRoot();
    auto* group = new c3dNode(cString("Terrain Visibility Group"));
    cMatrix4 at;
    at.SetTranslation({1000.0f, 0.0f, -2000.0f});
    group->SetLocalMatrix(at);
    worldRoot->SetParent(group);
    cMatrix4 lifted;
    lifted.SetTranslation({10.0f, 5.0f, 20.0f});
    worldRoot->SetLocalMatrix(lifted);
    const std::string worldShader = ShaderOf(worldRoot);
    ASSERT_NE(worldShader.find("demo"), std::string::npos) << worldShader;

    Simple3dSceneHandler handler;
    handler.Init();
    handler.SetMapArea({0.0f, 0.0f, 4000.0f}, {4000.0f, 0.0f, -4000.0f});
    MapTerrain terrain;
    // A piece without a model (a terrain of map files) has nothing to draw.
    terrain.Build(handler, {{model.Get(), worldRoot}, {nullptr, nullptr}});
    ASSERT_EQ(terrain.Instances().size(), 1u);
    ASSERT_EQ(terrain.Copies().size(), 1u);
    c3dNode* shallows = terrain.Instances()[0];
    c3dNode* land = terrain.Copies()[0];
    EXPECT_EQ(shallows->GetScene(), handler.GetScene());
    EXPECT_EQ(shallows->GetParent(), nullptr);
    EXPECT_EQ(land->GetParent(), shallows);
    EXPECT_EQ(land->GetScene(), handler.GetScene());
    // Both where the world's island stands: the group's place and the world root's own lift (which
    // stands in for the file's); the land half a unit lower, so that the sea painted by the
    // shallows over the same ground is nearer the map's camera and covers its sea floor.
    for (c3dNode* node : {shallows, land}) {
        const cVector3 p = node->GetWorldMatrix().Translation();
        EXPECT_FLOAT_EQ(p.x, 1010.0f);
        EXPECT_FLOAT_EQ(p.y, node == land ? 4.5f : 5.0f);
        EXPECT_FLOAT_EQ(p.z, -1980.0f);
    }
    // The shallows take the underwater shading, the land keeps the model's shader, and the world's
    // island is untouched: the map binds its values to materials of its own.
    EXPECT_NE(ShaderOf(shallows).find("bterrain_underwater_test"), std::string::npos) << ShaderOf(shallows);
    EXPECT_EQ(ShaderOf(land), worldShader);
    EXPECT_EQ(ShaderOf(worldRoot), worldShader);
    EXPECT_NE(MaterialOf(shallows), MaterialOf(worldRoot));
    EXPECT_NE(MaterialOf(land), MaterialOf(worldRoot));
    EXPECT_NE(MaterialOf(land), MaterialOf(shallows));

    // The script row: the part after the first ":" without case, in both nodes; "Palm2" stays.
    terrain.HideNodeByName("palm", false);
    for (c3dNode* node : {shallows, land}) {
        ASSERT_NE(Child(node, "Island1:Palm"), nullptr);
        EXPECT_EQ(Child(node, "Island1:Palm")->GetDissolve(), 0.0f);
        EXPECT_EQ(Child(node, "Palm2")->GetDissolve(), 1.0f);
    }
    EXPECT_FALSE(terrain.NodeVisible("Palm"));
    EXPECT_TRUE(terrain.NodeVisible("PALM2"));
    EXPECT_FALSE(terrain.NodeVisible("Fern"));
    terrain.HideNodeByName("Palm", true);
    EXPECT_TRUE(terrain.NodeVisible("palm"));
    EXPECT_EQ(Child(worldRoot, "Island1:Palm")->GetDissolve(), 1.0f) << "the world's palms are not the map's";

    terrain.Release();
    EXPECT_TRUE(terrain.Instances().empty());
    for (c3dNode* root = handler.GetScene()->GetFirstRoot(); root; root = root->GetNextSibling())
        EXPECT_NE(root, shallows) << "the islands leave the map's scene";
    group->Detach();
}

TEST(MapTerrainTest, TheFormationOverlaysIslandsLeaveTheMapZonesOut) {
    cModelFolder files;
    WriteIsland(files);
    cRefPtr<cModelResource> model;
    model.Attach(GetResourceManager()->LoadResource(cString("models/terrain/isle.mmod")));
    ASSERT_NE(model.Get(), nullptr);
    Simple3dSceneHandler handler;
    handler.Init();
    struct sCase {
        bool hideMapZones;
        float zone;
    } cases[] = {{true, 0.0f}, {false, 1.0f}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.hideMapZones ? "map zones hidden" : "the tactical map's islands");
        MapTerrain terrain;
        terrain.Build(handler, {{model.Get(), nullptr}}, c.hideMapZones);
        ASSERT_EQ(terrain.Instances().size(), 1u);
        for (c3dNode* node : {terrain.Instances()[0], terrain.Copies()[0]}) {
            ASSERT_NE(Child(node, "Harbour_MapZone"), nullptr);
            EXPECT_EQ(Child(node, "Harbour_MapZone")->GetDissolve(), c.zone);
            EXPECT_EQ(Child(node, "MapZoneFlag")->GetDissolve(), 1.0f);
            EXPECT_EQ(Child(node, "Palm2")->GetDissolve(), 1.0f);
        }
    }
    // The name's end decides, in any case.
    const struct {
        const char* name;
        bool zone;
    } names[] = {{"Harbour_MapZone", true}, {"MAPZONE", true}, {"mapzone", true}, {"MapZoneFlag", false},
                 {"apzone", false},         {"", false},        {nullptr, false}};
    for (const auto& n : names)
        EXPECT_EQ(MapTerrain::IsMapZoneName(n.name), n.zone) << (n.name ? n.name : "null");
}

TEST(MapTerrainTest, TheOpenMapHoldsTheWorldsTerrainGroupsAndGivesThemBackWithTheTreesShown) {
    cScene world(cString("World"));
    cScene map(cString("Map"));
    auto* group = new c3dNode(cString("Terrain Visibility Group"));
    group->SetScene(&world);
    c3dObject* island = Drawable("island", "shaderfx/terrain/bterrain.shfx", group);
    c3dObject* damping = Drawable("shore", "shaderfx/ocean/oceanwavedamp.shfx", group);
    auto* trees = new c3dNode(cString("TreeGroup"));
    trees->SetParent(group);
    auto* bushes = new c3dNode(cString("BushGroup"));
    bushes->SetParent(group);
    // The world keeps the wave-damping meshes hidden; the bushes fade as the foliage decides.
    damping->SetDissolve(0.0f, false);
    bushes->SetDissolve(0.6f, false);
    auto* other = new c3dNode(cString("Harbour"));
    other->SetScene(&world);

    MapTerrain terrain;
    terrain.BorrowWorldGroups(&world, &map);
    EXPECT_EQ(terrain.BorrowedCount(), 1u);
    EXPECT_EQ(group->GetScene(), &map);
    EXPECT_EQ(map.GetFirstRoot(), group);
    EXPECT_EQ(world.GetFirstRoot(), other) << "only the terrain groups move";
    EXPECT_EQ(other->GetNextSibling(), nullptr);
    for (c3dNode* hidden : {static_cast<c3dNode*>(island), static_cast<c3dNode*>(damping), trees})
        EXPECT_EQ(hidden->GetDissolve(), 0.0f) << hidden->GetName().CStr();
    EXPECT_EQ(bushes->GetDissolve(), 0.6f);

    terrain.ReturnWorldGroups(&world);
    EXPECT_EQ(terrain.BorrowedCount(), 0u);
    EXPECT_EQ(group->GetScene(), &world);
    EXPECT_EQ(map.GetFirstRoot(), nullptr);
    EXPECT_EQ(island->GetDissolve(), 1.0f);
    EXPECT_EQ(trees->GetDissolve(), 1.0f);
    EXPECT_EQ(damping->GetDissolve(), 0.0f) << "wave-damping meshes stay hidden";
    EXPECT_EQ(bushes->GetDissolve(), 0.6f);

    // A world scene that is no longer the current one gets nothing back: the groups only leave.
    terrain.BorrowWorldGroups(&world, &map);
    cScene next(cString("Next"));
    terrain.ReturnWorldGroups(&next);
    EXPECT_EQ(group->GetScene(), nullptr);
    EXPECT_EQ(map.GetFirstRoot(), nullptr);
    EXPECT_EQ(next.GetFirstRoot(), nullptr);
    EXPECT_EQ(world.GetFirstRoot(), other);

    // A group its terrain lets go of while the map holds it is dropped, not given back.
    group->SetScene(&world);
    terrain.BorrowWorldGroups(&world, &map);
    group->Detach();
    terrain.ReturnWorldGroups(&world);
    EXPECT_EQ(terrain.BorrowedCount(), 0u);
    EXPECT_EQ(world.GetFirstRoot(), other);
    other->Detach();
}

// The script's terrain-node switch over the map's scene: an island drawn as an instance with its
// copy hung under it (the copy bears the island's name), the world's borrowed terrain group beside
// it. The named node and its twin in the copy follow; the borrowed group is never searched.
TEST(MapTerrainTest, TheTerrainNodeSwitchReachesTheIslandAndItsCopyButNotTheBorrowedGroup) {
    cScene map(cString("Map"));
    auto* isle = new c3dNode(cString("Isle"));
    isle->SetScene(&map);
    auto* palm = new c3dNode(cString("Palm"));
    palm->SetParent(isle);
    auto* copy = new c3dNode(cString("Isle"));
    copy->SetParent(isle);
    auto* deck = new c3dNode(cString("Deck"));
    deck->SetParent(copy);
    auto* copiedPalm = new c3dNode(cString("Palm"));
    copiedPalm->SetParent(deck);
    auto* fort = new c3dNode(cString("Fort"));
    fort->SetScene(&map);
    // Added last, so first among the roots: the search must step over it on purpose.
    auto* group = new c3dNode(cString("Terrain Visibility Group"));
    group->SetScene(&map);
    auto* groupPalm = new c3dNode(cString("Palm"));
    groupPalm->SetParent(group);

    MapTerrain::SetSceneNodeVisible(&map, "palm", false);
    EXPECT_EQ(palm->GetDissolve(), 0.0f);
    EXPECT_EQ(copiedPalm->GetDissolve(), 0.0f) << "the copy's node of the same name follows";
    EXPECT_EQ(groupPalm->GetDissolve(), 1.0f) << "the borrowed terrain group is left out";
    MapTerrain::SetSceneNodeVisible(&map, "Palm", true);
    EXPECT_EQ(palm->GetDissolve(), 1.0f);
    EXPECT_EQ(copiedPalm->GetDissolve(), 1.0f);

    // A root has no parent and so no copy; the answer reads the opacity the switch left.
    EXPECT_TRUE(MapTerrain::SceneNodeVisible(&map, "FORT"));
    MapTerrain::SetSceneNodeVisible(&map, "Fort", false);
    EXPECT_EQ(fort->GetDissolve(), 0.0f);
    EXPECT_FALSE(MapTerrain::SceneNodeVisible(&map, "Fort"));
    EXPECT_TRUE(MapTerrain::SceneNodeVisible(&map, "Deck")) << "searched at any depth";
    deck->SetDissolve(0.0f, false);
    EXPECT_FALSE(MapTerrain::SceneNodeVisible(&map, "Deck"));

    // No such node: no answer of true, nothing changed, no scene at all likewise.
    EXPECT_FALSE(MapTerrain::SceneNodeVisible(&map, "Harbour"));
    MapTerrain::SetSceneNodeVisible(&map, "Harbour", false);
    EXPECT_EQ(isle->GetDissolve(), 1.0f);
    EXPECT_FALSE(MapTerrain::SceneNodeVisible(nullptr, "Palm"));
    MapTerrain::SetSceneNodeVisible(nullptr, "Palm", false);

    for (c3dNode* root : {group, fort, isle}) root->Detach();
}
