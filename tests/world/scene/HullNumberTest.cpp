// Hull numbers painted on the subsets prepared for them: the vertex colour picks the digit, hidden
// digits get coordinates (0, 0), and the coordinates from before numbering stay for the next paint.
#include "world/scene/EntityModel.h"

#include "files/FileSystemX86.h"
#include "gui/text/TextureAtlasManager.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/Texture.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/3dObject.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The vertex colours (blue, green, red, alpha): red names the hundreds, green the tens, blue the
// ones; white counts as red; none of them is a leading 0.
constexpr uint8_t kColours[5][4] = {
    {0, 0, 255, 255}, {0, 250, 0, 255}, {250, 0, 0, 255}, {255, 255, 255, 255}, {10, 10, 10, 255}};
constexpr float kU = 0.5f;
constexpr float kV = 0.25f;

class HullNumberTest : public ::testing::Test {
protected:
    HullNumberTest() {
        auto* fileSystem = new cFileSystemX86; // owned by the singleton registry
        fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
        folder.Write("shaderfx/shipnumber.shfx", "-- shader\n");
        folder.Write("shaderfx/plain.shfx", "-- shader\n");
        std::string items;
        for (int d = 0; d < 10; ++d)
            items += "TextureItem num_" + std::to_string(d) + "\n{\nParam U1 " + std::to_string(d * 0.1) +
                     "\nParam V1 0\nParam U2 " + std::to_string((d + 1) * 0.1) + "\nParam V2 1\n}\n";
        folder.Write("textures/numbers.ats", "TextureAtlas shipnumbers.tga\nignored\n{\n" + items + "}\n");
        std::ifstream white(VARDECK_SOURCE_PATH("/data/white.tga"), std::ios::binary);
        folder.Write("textures/shipnumbers.tga", std::string(std::istreambuf_iterator<char>(white), {}));
        atlases.LoadAtlasFile("textures/numbers.ats");

        numbered = Object("shaderfx/shipnumber.mshd", "textures/num_0.tga");
        plain = Object("shaderfx/plain.mshd", "textures/num_0.tga");
        root->AddChild(numbered);
        root->AddChild(plain);
        instance.Attach(new cSceneGeometryInstance());
        instance->SetRootNode(root);
    }
    ~HullNumberTest() override {
        instance.Reset();
        root->Detach(); // releases the tree
    }

    // A one-subset object of five vertices, one per colour, all at (kU, kV), on the shader.
    static c3dObject* Object(const char* shader, const char* textureName) {
        c3dObject* object =
            CreateMeshObject(cString("hull"), cString("pf43nf43uf42cc.mvfm"), cString(shader), 4, 5, 1, 0);
        cD3DVertexBuffer* stream = object->GetMesh()->GetVertexStream(0);
        uint8_t* data = stream->Lock(0);
        for (int v = 0; v < 5; ++v) {
            uint8_t* vertex = data + v * stream->GetStride();
            const float fields[8] = {static_cast<float>(v), 1, 2, 0, 1, 0, kU, kV};
            std::memcpy(vertex, fields, sizeof fields);
            std::memcpy(vertex + 32, kColours[v], 4);
        }
        stream->Unlock();
        cRefPtr<cTexture> texture;
        texture.Attach(new cTexture(cString(textureName), nullptr, 0));
        object->GetMesh()->GetSubset(0)->GetMaterial()->SetTexture(0, texture.Get());
        return object;
    }

    // Per vertex, the digit shown or -1 for hidden, read from the numbered stream; also checks the
    // rest of the vertex.
    static std::vector<int> Digits(c3dObject* object) {
        cD3DVertexBuffer* stream = object->GetMesh()->GetVertexStream(0);
        EXPECT_EQ(stream->GetStride(), 44u);
        const uint8_t* data = stream->Lock(0, 0, true);
        std::vector<int> digits;
        for (int v = 0; v < 5; ++v) {
            float f[10];
            std::memcpy(f, data + v * 44, sizeof f);
            EXPECT_EQ(f[0], static_cast<float>(v));
            EXPECT_EQ(f[4], 1.0f) << "normal";
            EXPECT_EQ(f[8], kU) << "coordinates from before numbering";
            EXPECT_EQ(f[9], kV);
            EXPECT_EQ(std::memcmp(data + v * 44 + 40, kColours[v], 4), 0);
            if (f[6] == 0.0f && f[7] == 0.0f) {
                digits.push_back(-1);
                continue;
            }
            EXPECT_FLOAT_EQ(f[7], kV);
            digits.push_back(static_cast<int>((f[6] - 0.1f * kU) * 10.0f + 0.5f));
        }
        stream->Unlock();
        return digits;
    }

    cTempFolder folder;
    cScriptedRenderer s;
    cTextureAtlasManager atlases;
    c3dNode* root = new c3dNode(cString("ship"));
    // Made once the shader files exist; the tree holds them.
    c3dObject* numbered = nullptr;
    c3dObject* plain = nullptr;
    cRefPtr<cSceneGeometryInstance> instance;
};

} // namespace

// Numbers 7, 70, 100, above 999 and 0, painted one after the other on the same subset.
TEST_F(HullNumberTest, TheColourPicksTheDigitAndLeadingZerosHide) {
    MEntityModel model(nullptr, instance.Get());
    const struct {
        int32_t number;
        std::vector<int> digits; // red, green, blue, white, none
        float dissolve;
    } cases[] = {
        {7, {-1, -1, 7, -1, -1}, 1.0f}, {70, {-1, 7, 0, -1, -1}, 1.0f}, {100, {1, 0, 0, 1, 0}, 1.0f},
        {1234, {9, 9, 9, 9, 0}, 1.0f},  {0, {-1, -1, 0, -1, -1}, 0.0f},
    };
    for (const auto& c : cases) {
        model.SetNumber(c.number);
        EXPECT_EQ(Digits(numbered), c.digits) << c.number;
        EXPECT_EQ(numbered->GetDissolve(), c.dissolve) << c.number;
    }
    EXPECT_EQ(plain->GetMesh()->GetVertexStream(0)->GetStride(), 36u) << "not a number shader: untouched";
    EXPECT_EQ(plain->GetDissolve(), 1.0f);
    cMaterial* material = numbered->GetMesh()->GetSubset(0)->GetMaterial();
    EXPECT_EQ(material->GetTexture(0), atlases.FindItem("num_0")->Texture()) << "the atlas texture";
    EXPECT_EQ(numbered->GetMesh()->GetSubset(0)->GetVertexStream(0), numbered->GetMesh()->GetVertexStream(0));
}

// Subsets without the texture names, the vertex elements or the atlas are left alone.
TEST_F(HullNumberTest, MissingNamesElementsOrDigitsLeaveTheSubset) {
    cRefPtr<c3dObject> wrongTexture;
    wrongTexture.Attach(Object("shaderfx/shipnumber.mshd", "textures/hull.tga"));
    cMesh* mesh = wrongTexture->GetMesh();
    MEntityModel::PaintNumber(mesh, mesh->GetSubset(0), 5);
    EXPECT_EQ(mesh->GetVertexStream(0)->GetStride(), 36u);

    cRefPtr<c3dObject> noColour;
    noColour.Attach(CreateMeshObject(cString("bare"), cString("pf43nf43uf42.mvfm"), cString("shaderfx/shipnumber.mshd"),
                                     4, 5, 1, 0));
    cRefPtr<cTexture> texture;
    texture.Attach(new cTexture(cString("shipnumber.tga"), nullptr, 0));
    noColour->GetMesh()->GetSubset(0)->GetMaterial()->SetTexture(0, texture.Get());
    MEntityModel::PaintNumber(noColour->GetMesh(), noColour->GetMesh()->GetSubset(0), 5);
    EXPECT_EQ(noColour->GetMesh()->GetVertexStream(0)->GetStride(), 32u);

    atlases.UnloadAtlas("textures/numbers.ats");
    cRefPtr<c3dObject> noAtlas;
    noAtlas.Attach(Object("shaderfx/shipnumber.mshd", "textures/num_0.tga"));
    MEntityModel::PaintNumber(noAtlas->GetMesh(), noAtlas->GetMesh()->GetSubset(0), 5);
    EXPECT_EQ(noAtlas->GetMesh()->GetVertexStream(0)->GetStride(), 36u);
}
