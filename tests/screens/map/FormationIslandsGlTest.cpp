// The formation overlay's small map shows the scene's islands: every landscape made from a model is
// drawn in the overlay's own scene where the world has it, the land's own look over the shallows,
// and the world's island keeps its materials. Drawn on the OpenGL backend with the demo's island.
#include "screens/map/Formation.h"

#include "app/Game.h"
#include "environment/WaterEnvironment.h"
#include "render/Material.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"
#include "script/proptree/PropTree.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "units/naval/ShipGlobals.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/Landscape.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

cMaterial* MaterialOf(c3dNode* node) {
    auto* object = ClassCast<c3dObject>(node);
    cMesh* mesh = object ? object->GetMesh() : nullptr;
    return mesh && mesh->GetSubsetCount() > 0 ? mesh->GetSubset(0)->GetMaterial() : nullptr;
}

// The first node of the tree, depth first, that carries a material.
c3dNode* FirstDrawn(c3dNode* node) {
    if (!node || MaterialOf(node)) return node;
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        if (c3dNode* found = FirstDrawn(child)) return found;
    return nullptr;
}

class FormationIslandsGlTest : public GlRendererFixture {
protected:
    void TearDown() override {
        screen.reset();
        if (game) game->world.worldObjects.reset();
        game.reset();
        GlRendererFixture::TearDown();
    }

    // The landscape of the demo's island at a place, through the first phases a scene load runs.
    MLandscape* PlaceIsland(const cVector3& at) {
        auto properties = std::make_unique<CPropTree>();
        properties->SetString("FilePath", "demo_island");
        auto* landscape = new MLandscape;
        cMatrix4 local;
        local.SetTranslation(at);
        landscape->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(properties)));
        landscape->AddToScene(nullptr, game->world.worldObjects.get(), local);
        SEntity::InitOne(landscape, false);
        return landscape;
    }

    std::unique_ptr<GGame> game;
    std::unique_ptr<GIFormation> screen;
};

} // namespace

TEST_F(FormationIslandsGlTest, TheOverlaysMapHasEachModelIslandWhereTheWorldHasIt) {
    Start(64, 48);
    if (IsSkipped()) return;
    MountDemoData({"shaderfx\\", "shaderfx\\common\\", "shaderfx\\terrain\\", "shaderfx\\gui\\"});
    game = std::make_unique<GGame>("");
    game->world.worldObjects = std::make_unique<WorldOperator>();
    game->world.scene.Attach(new cScene("World"));
    game->world.waterEnvironment.Attach(new cWaterEnvironment());
    GetShipGlobals()->formation.playerFollowerMaxDist = 2000.0f;
    MLandscape* island = PlaceIsland({3000.0f, 0.0f, -1500.0f});
    ASSERT_TRUE(island->IsTerrainFromModel());
    ASSERT_NE(island->ModelRoot(), nullptr);

    screen = std::make_unique<GIFormation>();
    screen->Create();
    const MapTerrain& islands = screen->Islands();
    ASSERT_EQ(islands.Instances().size(), 1u);
    c3dNode* shallows = islands.Instances()[0];
    c3dNode* land = islands.Copies()[0];
    // In the overlay's scene, not the world's; the land rides on the shallows.
    EXPECT_EQ(shallows->GetScene(), screen->GetScene());
    EXPECT_EQ(land->GetParent(), shallows);
    const cVector3 world = island->ModelRoot()->GetWorldMatrix().Translation();
    const cVector3 drawn = shallows->GetWorldMatrix().Translation();
    EXPECT_FLOAT_EQ(drawn.x, world.x);
    EXPECT_FLOAT_EQ(drawn.y, world.y);
    EXPECT_FLOAT_EQ(drawn.z, world.z);
    EXPECT_NEAR(drawn.x, 3000.0f, 1000.0f) << "the landscape's place carries the island";
    // The overlay binds its values to materials of its own.
    EXPECT_NE(MaterialOf(FirstDrawn(shallows)), MaterialOf(FirstDrawn(island->ModelRoot())));
    EXPECT_NE(MaterialOf(FirstDrawn(land)), MaterialOf(FirstDrawn(island->ModelRoot())));

    // The screen lets its islands go with its scene; the world's island stays.
    screen.reset();
    EXPECT_NE(FirstDrawn(island->ModelRoot()), nullptr);
}
