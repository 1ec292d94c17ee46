#include "physics/shapes/ConvexHull.h"
#include "scene/3dNode.h"
#include "scene/ResourceManager.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/Aux.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/GeomMesh.h"
#include "scene/resources/Note.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "scene/resources/SceneResourceTypes.h"
#include "scene/resources/ZoneDesc.h"
#include "support/ModelChunks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every object chunk of the model made by the registered factory of its name, as the model loader
// creates them; unknown names and refused bodies give null.
std::vector<cRefPtr<cSceneResource>> LoadObjects(const std::string& bytes) {
    RegisterSceneResourceTypes();
    std::vector<cRefPtr<cSceneResource>> objects;
    cRefPtr<cFile> file = MemoryOf(bytes);
    cChunkReader reader(file.Get());
    cRefPtr<cChunkNode> root = reader.OpenRoot();
    if (!root) return objects;
    root->ReadUIntStored();
    while (cRefPtr<cChunkNode> child = root->OpenChild()) {
        cRefPtr<cSceneResource> object;
        if (cResourceFactory* factory = GetResourceManager()->FindFactory(child->Name().CStr()))
            object.Attach(factory->Create(*child));
        child->Close();
        objects.push_back(object);
    }
    return objects;
}

void WriteAux(cModelChunkFile& file, const std::string& identifier, int32_t index, std::vector<cVector3> points) {
    file.Begin("Aux");
    file.Begin("Identifier");
    file.String(identifier);
    file.Int(index);
    file.End();
    file.Begin("Points");
    for (const cVector3& p : points)
        file.Floats({p.x, p.y, p.z});
    file.End();
    file.End();
}

void WriteIndexList(cModelChunkFile& file, std::vector<int32_t> indices) {
    file.Int(static_cast<int32_t>(indices.size()));
    for (int32_t i : indices)
        file.Int(i);
}

struct sConvexBody {
    std::vector<cVector3> vertices;
    int32_t vertexCount = -2, faceCount = 1, edgeCount = 1, pointCount = 2, listCount = 1;
};

void WriteConvex(cModelChunkFile& file, uint32_t version, const sConvexBody& body) {
    file.Begin("ConvexObject");
    if (version >= 12) file.Int(0x55);
    file.Int(body.vertexCount != -2 ? body.vertexCount : static_cast<int32_t>(body.vertices.size()));
    for (const cVector3& v : body.vertices) {
        file.Floats({v.x, v.y, v.z});
        WriteIndexList(file, {1, 2});
        file.Int(body.listCount);
        for (int32_t i = 0; i < std::max(body.listCount, 0) && i < 2; ++i)
            file.Int(i);
        WriteIndexList(file, {});
    }
    file.Int(body.faceCount);
    for (int32_t i = 0; i < std::max(body.faceCount, 0) && i < 1; ++i) {
        file.Floats({0, 1, 0});
        WriteIndexList(file, {0, 1, 2});
        WriteIndexList(file, {3});
    }
    file.Int(body.edgeCount);
    for (int32_t i = 0; i < std::max(body.edgeCount, 0) * 5 && i < 5; ++i)
        file.Int(i);
    file.Int(body.pointCount);
    for (int32_t i = 0; i < std::max(body.pointCount, 0) && i < 2; ++i)
        file.Floats({9, 9, 9});
    file.End();
}

const std::vector<cVector3> kBoxCorners = {{1, 2, 3}, {5, 2, 3}, {1, 10, 3}, {5, 10, -3}};

} // namespace

TEST(SceneResources, FactoriesRegisterOnceInTheirOrder) {
    RegisterSceneResourceTypes();
    RegisterSceneResourceTypes();
    std::vector<std::string> names;
    for (cResourceFactory* factory : GetResourceManager()->Factories())
        names.push_back(factory->GetTypeName());
    // After the manager's own six.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Mesh", "SkinedMesh", "SkinedMeshAnimation", "MatrixIndexedMesh", "Camera",
                                        "GroupParams", "Aux", "ZoneDesc", "Note", "GeomMesh", "ConvexObject"}));
    EXPECT_FALSE(GetResourceManager()->RegisterFactory(GetNoteFactory()));
    EXPECT_EQ(GetResourceManager()->FindFactory("geommesh"), GetGeomMeshFactory());
    EXPECT_EQ(GetResourceManager()->FindFactory("Lantern"), nullptr);

    cRefPtr<MNote> note;
    note.Attach(new MNote());
    EXPECT_STREQ(note->GetClassName(), "MNote");
    EXPECT_TRUE(note->IsKindOf(cSceneResource::StaticClassId()));
    EXPECT_TRUE(note->IsKindOf(cRoot::StaticClassId()));
    EXPECT_FALSE(note->IsKindOf(MAux::StaticClassId()));
    EXPECT_EQ(note->RefCount(), 1);
}

TEST(SceneResources, AuxZoneDescAndNoteReadTheirChunks) {
    cModelChunkFile file(12);
    file.Begin("aux");
    file.Begin("CATEGORY");
    file.String("gun");
    file.End();
    file.Begin("Points");
    file.Floats({1, 2, 3, 4, 5, 6, 7, 8, 9});
    file.End();
    file.Begin("Unknown");
    file.Int(5);
    file.End();
    file.Begin("points");
    // A cut-off triple after a whole one.
    file.Floats({10, 11, 12, 13});
    file.End();
    file.End();
    for (const char* name : {"steering", "Magazine", "keel"}) {
        file.Begin("ZoneDesc");
        file.Begin("Name");
        file.String(name);
        file.End();
        file.Begin("Armor");
        file.Int(25);
        file.End();
        file.Begin("Sphere");
        file.Floats({1, 2, 3, 4});
        file.End();
        file.End();
    }
    file.Begin("Note");
    file.String("barrel");
    file.End();
    file.Begin("Camera");
    file.End();

    const auto objects = LoadObjects(file.Bytes());
    ASSERT_EQ(objects.size(), 6u);
    const MAux* aux = ClassCast<MAux>(objects[0].Get());
    ASSERT_TRUE(aux);
    EXPECT_STREQ(aux->identifier.CStr(), "");
    EXPECT_EQ(aux->index, -1);
    EXPECT_STREQ(aux->category.CStr(), "gun");
    EXPECT_EQ(aux->points, (std::vector<cVector3>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}));

    const int32_t zones[] = {7, 8, -1};
    for (int32_t i = 0; i < 3; ++i) {
        const MZoneDesc* zone = ClassCast<MZoneDesc>(objects[1 + i].Get());
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->zone, zones[i]);
        EXPECT_EQ(zone->armour, 25);
        EXPECT_EQ(zone->index, 0) << "a field without its chunk";
        EXPECT_EQ(zone->centre, (cVector3{1, 2, 3}));
        EXPECT_EQ(zone->radius, 4.0f);
    }
    const MNote* note = ClassCast<MNote>(objects[4].Get());
    ASSERT_TRUE(note);
    EXPECT_STREQ(note->text.CStr(), "barrel");
    EXPECT_FALSE(objects[5]);
}

TEST(SceneResources, ConvexObjectsKeepCentredPointsAndTheFlagsFromVersion12) {
    for (uint32_t version : {11u, 12u}) {
        cModelChunkFile file(version);
        WriteConvex(file, version, {kBoxCorners});
        const auto objects = LoadObjects(file.Bytes());
        ASSERT_EQ(objects.size(), 1u);
        const MConvexObject* convex = ClassCast<MConvexObject>(objects[0].Get());
        ASSERT_TRUE(convex) << version;
        EXPECT_EQ(convex->flags, version >= 12 ? 0x55u : 0u);
        EXPECT_EQ(convex->centre, (cVector3{3, 6, 0}));
        EXPECT_EQ(convex->halfExtents, (cVector3{2, 4, 3}));
        EXPECT_EQ(convex->points, (std::vector<cVector3>{{-2, -4, 3}, {2, -4, 3}, {-2, 4, 3}, {2, 4, -3}}));
        // The physics hull is built from the centred points.
        ASSERT_NE(convex->hull.hull, nullptr) << version;
        EXPECT_EQ(convex->hull.hull->vertices.Count(), 4u);
        const Dyn::Vec3 lowest = convex->hull.hull->FindSupportPointBrute({0.0f, 0.0f, -1.0f});
        EXPECT_EQ(lowest.z, -3.0f);
    }
    // Positions at the ends of the float range still give a finite centre.
    cModelChunkFile wide(12);
    WriteConvex(wide, 12, {{{-3e38f, 0, 0}, {3e38f, 1, 1}}});
    const auto objects = LoadObjects(wide.Bytes());
    const MConvexObject* convex = ClassCast<MConvexObject>(objects[0].Get());
    ASSERT_TRUE(convex);
    EXPECT_EQ(convex->centre.x, 0.0f);
    EXPECT_EQ(convex->halfExtents.x, 3e38f);
    // Two points span no volume: no hull.
    EXPECT_EQ(convex->hull.hull, nullptr);
}

TEST(SceneResources, HostileConvexBodiesGiveNoObject) {
    struct sCase {
        const char* what;
        std::function<void(sConvexBody&)> change;
    };
    const sCase cases[] = {
        {"no vertices", [](sConvexBody& b) { b.vertices.clear(); }},
        {"negative vertices", [](sConvexBody& b) { b.vertexCount = -1; }},
        {"vertices beyond the body", [](sConvexBody& b) { b.vertexCount = 0x40000000; }},
        {"negative index list", [](sConvexBody& b) { b.listCount = -3; }},
        {"index list beyond the body", [](sConvexBody& b) { b.listCount = 0x7FFFFFFF; }},
        {"negative faces", [](sConvexBody& b) { b.faceCount = -1; }},
        {"faces beyond the body", [](sConvexBody& b) { b.faceCount = 1000; }},
        {"edges beyond the body", [](sConvexBody& b) { b.edgeCount = 0x10000000; }},
        {"negative points", [](sConvexBody& b) { b.pointCount = -2; }},
        {"points beyond the body", [](sConvexBody& b) { b.pointCount = 3; }},
        {"position not finite", [](sConvexBody& b) { b.vertices[1].y = NAN; }},
        {"infinite position", [](sConvexBody& b) { b.vertices[2].z = -INFINITY; }},
    };
    for (const sCase& c : cases) {
        sConvexBody body{kBoxCorners};
        c.change(body);
        cModelChunkFile file(12);
        WriteConvex(file, 12, body);
        const auto objects = LoadObjects(file.Bytes());
        ASSERT_EQ(objects.size(), 1u) << c.what;
        EXPECT_FALSE(objects[0]) << c.what;
    }
}

TEST(SceneResources, ModelResourceFilesObjectsAndFindsTheLastAuxOfAName) {
    cModelChunkFile file(12);
    WriteAux(file, "fire", 0, {{1, 0, 0}});
    WriteAux(file, "fire", 1, {{2, 0, 0}});
    WriteAux(file, "fire", 0, {{3, 0, 0}});
    WriteConvex(file, 12, {kBoxCorners});
    file.Begin("GeomMesh");
    file.Int(0);
    file.Int(0);
    file.Int(0);
    file.Int(0);
    file.End();
    file.Begin("Note");
    file.String("x");
    file.End();
    const auto objects = LoadObjects(file.Bytes());
    ASSERT_EQ(objects.size(), 6u);

    cRefPtr<cSceneGeometryResource> model;
    model.Attach(GetSceneGeometryFactory()->Create());
    for (const auto& object : objects)
        model->AddObject(object.Get());
    model->AddObject(nullptr);
    EXPECT_EQ(model->Objects().size(), 6u);
    EXPECT_EQ(model->AuxObjects().size(), 3u);
    EXPECT_EQ(model->ConvexObjects().size(), 1u);
    EXPECT_EQ(model->Meshes().size(), 1u);
    EXPECT_EQ(objects[0]->RefCount(), 2);

    EXPECT_TRUE(model->HasAux("fire", 0));
    ASSERT_TRUE(model->GetAux("fire", 0));
    EXPECT_EQ(model->GetAux("fire", 0), objects[2].Get());
    EXPECT_EQ(model->FindAux("fire", 0), objects[2].Get());
    EXPECT_EQ(model->FindAux("fire", 1), objects[1].Get());
    EXPECT_EQ(model->FindAux("Fire", 0), nullptr);
    EXPECT_EQ(model->FindAux("fire", 2), nullptr);
    EXPECT_FALSE(model->HasAux("", -1));
}

TEST(SceneResources, InstancesPairObjectsWithNodesAndFindTheFirstNamedPart) {
    cModelChunkFile file(12);
    for (const char* text : {"hull", "barrel", "barrel"}) {
        file.Begin("Note");
        file.String(text);
        file.End();
    }
    file.Begin("ZoneDesc");
    file.End();
    const auto objects = LoadObjects(file.Bytes());
    ASSERT_EQ(objects.size(), 4u);

    cRefPtr<cSceneGeometryResource> model;
    model.Attach(GetSceneGeometryFactory()->Create());
    cRefPtr<cSceneGeometryInstance> instance;
    instance.Attach(model->CreateInstance());
    c3dNode* nodes[4] = {reinterpret_cast<c3dNode*>(0x10), reinterpret_cast<c3dNode*>(0x20),
                         reinterpret_cast<c3dNode*>(0x30), reinterpret_cast<c3dNode*>(0x40)};
    for (size_t i = 0; i < objects.size(); ++i)
        instance->AddObject(objects[i].Get(), nodes[i]);
    instance->AddObject(nullptr, nodes[0]);
    EXPECT_EQ(instance->Objects().size(), 5u);
    EXPECT_EQ(instance->Notes().size(), 3u);
    EXPECT_EQ(instance->ZoneDescs().size(), 1u);
    EXPECT_EQ(FindNamedPart(*instance, "barrel"), nodes[1]);
    EXPECT_EQ(FindNamedPart(*instance, "hull"), nodes[0]);
    EXPECT_EQ(FindNamedPart(*instance, "Barrel"), nullptr);
    EXPECT_EQ(FindNamedPart(*instance, "barre"), nullptr);
}
