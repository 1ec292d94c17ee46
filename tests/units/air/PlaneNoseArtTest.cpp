// A player's emblem on his planes: the nose-art choice that the player's info message brings to
// his record reaches the decal material of every plane he owns, as the texture that the script
// table "NoseArt" names for his side.
#include "app/Game.h"
#include "files/FileSystemX86.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "render/Material.h"
#include "render/ShaderDefinition.h"
#include "render/Texture.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "script/ScriptContext.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"
#include "units/air/Plane.h"
#include "units/air/PlaneKinds.h"
#include "tools/texture/TextureWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// A model root with one subset per shader: the hull's paint and the emblem's decal.
cRefPtr<c3dObject> PlaneModel() {
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    for (const char* shader : {"shaders/planehull.mshd", "shaders/pimpdecal.shfx"}) {
        cRefPtr<cShaderDefinition> definition;
        definition.Attach(new cShaderDefinition(cString(shader)));
        cRefPtr<cMaterial> material;
        material.Attach(new cMaterial(definition.Get()));
        cRefPtr<cMeshSubset> subset;
        subset.Attach(CreateDrawBatch());
        subset->SetMaterial(material.Get());
        mesh->AddSubset(subset.Get());
    }
    cRefPtr<c3dObject> root;
    root.Attach(new c3dObject(cString("plane")));
    root->SetMesh(0, mesh.Get());
    return root;
}

cTexture* DecalTexture(c3dObject& root, int32_t subset) {
    cMaterial* material = root.GetMesh()->GetSubset(subset)->GetMaterial();
    return material->GetTextureCount() > 0 ? material->GetTexture(0) : nullptr;
}

} // namespace

TEST(PlaneNoseArt, APlayersEmblemFromHisPlayerInfoIsOnTheDecalOfHisPlanes) {
    cTempFolder folder;
    const texturewriter::sPicture picture = texturewriter::MakePattern("checker", 8, 8);
    folder.Write("error.tga", Text(texturewriter::TgaBytes(texturewriter::MakePattern("checker", 2, 2))));
    folder.Write("models/Textures/noseart/eagle.dds", Text(texturewriter::DdsBytes(picture, false, true)));
    folder.Write("models/Textures/noseart/tiger.dds", Text(texturewriter::DdsBytes(picture, false, true)));
    cScriptedRenderer s;
    auto* fileSystem = new cFileSystemX86; // owned by the singleton registry
    fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
    GGame game("");
    // The game's script state holds the emblems' table.
    cScriptContext& context = game.Context();
    if (!context.State()) {
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    }
    ASSERT_EQ(context.DoString("NoseArt = { [1] = { Texture = 'eagle.dds' }, [2] = { Texture = 'tiger.dds' } }"), 0);
    MMultiPlayer& session = game.world.session;
    session.SetMode(MMultiPlayer::kModeClient);
    // Slot 1's player sits on position 3, of party 1.
    PlayerRecord* player = game.world.SlotRecord(1);
    ASSERT_NE(player, nullptr);
    player->used = true;
    game.world.OwnPositionRecord(3)->party = 1;
    game.world.SeatPlayer(player, 3);
    ASSERT_EQ(game.world.PositionRecord(3), player);

    std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    cRefPtr<c3dObject> model = PlaneModel();
    plane->modelRoot = model.Get();
    plane->ownerSlot = 3;

    // Before his info has come the player has chosen nothing: no emblem.
    plane->ApplyNoseArt();
    EXPECT_EQ(DecalTexture(*model, 1), nullptr);

    // His info: emblem 1 for the Allies, 2 for Japan; his party's is Japan's.
    MPlayerInfoMsg info;
    info.slotIndex = 1;
    info.customisation = {1, 2, 0};
    int32_t result = MMultiPlayer::kDone;
    session.HandlePlayerInfo(info, result);
    plane->ApplyNoseArt();
    cRefPtr<cTexture> tiger;
    tiger.Attach(s.renderer->FindTexture(cString("models/Textures/noseart/tiger.dds")));
    ASSERT_NE(tiger.Get(), nullptr);
    EXPECT_EQ(DecalTexture(*model, 1), tiger.Get());
    // The hull's paint keeps its own textures; the decal's material and this test hold the
    // emblem, the plane let its own reference go.
    EXPECT_EQ(DecalTexture(*model, 0), nullptr);
    EXPECT_EQ(tiger->RefCount(), 2);

    // A plane of nobody's (the computer's) and any plane in single play wear none.
    cRefPtr<c3dObject> other = PlaneModel();
    plane->modelRoot = other.Get();
    plane->ownerSlot = 8;
    plane->ApplyNoseArt();
    EXPECT_EQ(DecalTexture(*other, 1), nullptr);
    session.SetMode(MMultiPlayer::kModeNone);
    plane->ownerSlot = 3;
    plane->ApplyNoseArt();
    EXPECT_EQ(DecalTexture(*other, 1), nullptr);

    plane->modelRoot = nullptr;
}
