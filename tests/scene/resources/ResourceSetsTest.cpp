#include "scene/3dNode.h"
#include "scene/resources/Aux.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/GeomMesh.h"
#include "scene/resources/Note.h"
#include "scene/resources/ResourceGroup.h"
#include "scene/resources/ResourceIndex.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "scene/resources/ZoneDesc.h"
#include "support/ModelChunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <class T> cRefPtr<T> Make() {
    cRefPtr<T> object;
    object.Attach(new T());
    return object;
}

cRefPtr<MNote> MakeNote(const char* text) {
    cRefPtr<MNote> note = Make<MNote>();
    note->text = cString(text);
    return note;
}

} // namespace

TEST(ResourceSets, AGroupKeepsItsMeshesConvexAndAuxObjectsApartInTheirOrder) {
    cRefPtr<MResourceGroup> group = Make<MResourceGroup>();
    cRefPtr<MGeomMesh> mesh = Make<MGeomMesh>();
    cRefPtr<MConvexObject> hull = Make<MConvexObject>();
    cRefPtr<MConvexObject> secondHull = Make<MConvexObject>();
    cRefPtr<MAux> aux = Make<MAux>();
    cRefPtr<MNote> note = MakeNote("barrel");
    group->Add(hull.Get());
    group->Add(mesh.Get());
    group->Add(note.Get());
    group->Add(nullptr);
    group->Add(aux.Get());
    group->Add(secondHull.Get());
    EXPECT_EQ(group->Children().size(), 5u) << "a note is a child of no vector; a null resource is none";
    EXPECT_EQ(group->GeomMeshes(), std::vector<MGeomMesh*>{mesh.Get()});
    EXPECT_EQ(group->ConvexObjects(), (std::vector<MConvexObject*>{hull.Get(), secondHull.Get()}));
    EXPECT_EQ(group->AuxObjects(), std::vector<MAux*>{aux.Get()});
}

TEST(ResourceSets, AnIndexFilesEachResourceUnderEveryClassItIs) {
    cRefPtr<MResourceIndex> index = Make<MResourceIndex>();
    cRefPtr<MGeomMesh> mesh = Make<MGeomMesh>();
    cRefPtr<MConvexObject> hull = Make<MConvexObject>();
    cRefPtr<MAux> aux = Make<MAux>();
    cRefPtr<MZoneDesc> zone = Make<MZoneDesc>();
    cRefPtr<MNote> note = MakeNote("barrel");
    cRefPtr<cSceneResource> plain = Make<cSceneResource>();
    index->Add(mesh.Get(), 1);
    index->Add(hull.Get(), 2);
    index->Add(aux.Get(), 2);
    index->Add(nullptr, 3);
    index->Add(zone.Get(), 4);
    index->Add(note.Get(), 5);
    index->Add(plain.Get(), 6);
    index->AddToList(static_cast<MNote*>(nullptr), 7);

    EXPECT_EQ(index->Children().size(), 6u) << "a null resource is no child";
    EXPECT_EQ(mesh->RefCount(), 2) << "the index holds its children";
    ASSERT_EQ(index->GeomMeshes().size(), 1u);
    EXPECT_EQ(index->GeomMeshes()[0].resource, mesh.Get());
    EXPECT_EQ(index->GeomMeshes()[0].value, 1);
    ASSERT_EQ(index->ConvexObjects().size(), 1u);
    EXPECT_EQ(index->ConvexObjects()[0].resource, hull.Get());
    ASSERT_EQ(index->AuxObjects().size(), 1u);
    EXPECT_EQ(index->AuxObjects()[0].resource, aux.Get());
    EXPECT_EQ(index->AuxObjects()[0].value, 2);
    ASSERT_EQ(index->ZoneDescs().size(), 1u);
    EXPECT_EQ(index->ZoneDescs()[0].value, 4);
    ASSERT_EQ(index->Notes().size(), 1u);
    EXPECT_EQ(index->Notes()[0].resource, note.Get());

    // The list adds append without making a child.
    index->AddToList(note.Get(), 8);
    EXPECT_EQ(index->Notes().size(), 2u);
    EXPECT_EQ(index->Children().size(), 6u);
    index.Reset();
    EXPECT_EQ(mesh->RefCount(), 1);
}

TEST(ResourceSets, ASetFilesAuxConvexAndMeshResources) {
    cRefPtr<MSceneObjectSet> set = Make<MSceneObjectSet>();
    cRefPtr<MAux> hull = Make<MAux>();
    cRefPtr<MConvexObject> convex = Make<MConvexObject>();
    cRefPtr<MGeomMesh> mesh = Make<MGeomMesh>();
    cRefPtr<MNote> note = MakeNote("hull");
    for (cSceneResource* resource :
         std::initializer_list<cSceneResource*>{hull.Get(), convex.Get(), mesh.Get(), note.Get(), nullptr})
        set->AddObject(resource);
    // The null object is kept by nothing.
    EXPECT_EQ(set->Objects().size(), 4u);
    EXPECT_EQ(set->AuxObjects(), (std::vector<MAux*>{hull.Get()}));
    EXPECT_EQ(set->ConvexObjects(), (std::vector<MConvexObject*>{convex.Get()}));
    EXPECT_EQ(set->Meshes(), (std::vector<MGeomMesh*>{mesh.Get()}));
}

TEST(ResourceSets, NamedPartsAreAllNotesOfTheNameInListOrder) {
    cRefPtr<cSceneGeometryInstance> instance = Make<cSceneGeometryInstance>();
    std::vector<cRefPtr<MNote>> notes;
    for (const char* text : {"barrel", "hull", "barrel", "Barrel", "barrel"})
        notes.push_back(MakeNote(text));
    c3dNode* nodes[5];
    for (size_t i = 0; i < notes.size(); ++i) {
        nodes[i] = reinterpret_cast<c3dNode*>(0x100 * (i + 1));
        instance->AddObject(notes[i].Get(), nodes[i]);
    }
    EXPECT_EQ(FindNamedParts(*instance, "barrel"), (std::vector<c3dNode*>{nodes[0], nodes[2], nodes[4]}));
    EXPECT_EQ(FindNamedParts(*instance, "hull"), (std::vector<c3dNode*>{nodes[1]}));
    EXPECT_TRUE(FindNamedParts(*instance, "barre").empty());
    EXPECT_TRUE(FindNamedParts(*instance, nullptr).empty());
}

TEST(ResourceSets, PointListsReadWholeTriplesOnly) {
    struct sCase {
        const char* name;
        std::vector<float> floats;
        std::vector<cVector3> points;
    };
    const sCase cases[] = {
        {"empty", {}, {}},
        {"two whole", {1, 2, 3, 4, 5, 6}, {{1, 2, 3}, {4, 5, 6}}},
        {"one and a cut-off pair", {1, 2, 3, 4, 5}, {{1, 2, 3}}},
        {"a lone float", {9}, {}},
    };
    for (const sCase& c : cases) {
        cModelChunkFile file(12);
        file.Begin("Aux");
        file.Begin("identifier");
        file.String("fire");
        file.Int(3);
        file.End();
        file.Begin("Category");
        file.String("gun");
        file.End();
        file.Begin("POINTS");
        for (float f : c.floats)
            file.Float(f);
        file.End();
        file.End();
        cOpenedModelChunk opened(file.Bytes());
        ASSERT_TRUE(opened.Object()) << c.name;
        cRefPtr<MAux> list = CreatePointListResource(*opened.Object());
        ASSERT_TRUE(list) << c.name;
        EXPECT_EQ(list->RefCount(), 1) << c.name;
        EXPECT_STREQ(list->identifier.CStr(), "fire") << c.name;
        EXPECT_EQ(list->index, 3) << c.name;
        EXPECT_STREQ(list->category.CStr(), "gun") << c.name;
        EXPECT_EQ(list->points, c.points) << c.name;
    }
}

TEST(ResourceSets, NoteAuxAndZoneDescHaveTheirOwnClassIds) {
    cRefPtr<MNote> note = Make<MNote>();
    cRefPtr<MAux> aux = Make<MAux>();
    cRefPtr<MZoneDesc> zone = Make<MZoneDesc>();
    const cSceneResource* objects[] = {note.Get(), aux.Get(), zone.Get()};
    const int32_t ids[] = {MNote::StaticClassId(), MAux::StaticClassId(), MZoneDesc::StaticClassId()};
    const char* names[] = {"MNote", "MAux", "MZoneDesc"};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(objects[i]->GetClassId(), ids[i]);
        EXPECT_STREQ(objects[i]->GetClassName(), names[i]);
        EXPECT_TRUE(objects[i]->IsKindOf(cSceneResource::StaticClassId()));
        for (int32_t j = 0; j < 3; ++j)
            EXPECT_EQ(objects[i]->IsKindOf(ids[j]), i == j) << names[i] << " of " << names[j];
    }
    EXPECT_STREQ(MZoneDesc::StaticClassName(), "MZoneDesc");
}

TEST(ResourceSets, ASceneObjectSetBuildsInstancesOfItsOwnKind) {
    cRefPtr<MSceneObjectSet> set = Make<MSceneObjectSet>();
    cModelNodeDesc root;
    root.name = "root";
    cModelNodeDesc child;
    child.parent = 0;
    child.name = "hull";
    ASSERT_TRUE(set->AddNodeDesc(root));
    ASSERT_TRUE(set->AddNodeDesc(child));
    cRefPtr<cSceneGeometryInstance> instance;
    instance.Attach(set->BuildInstance(0, 1.0f));
    ASSERT_NE(instance.Get(), nullptr);
    EXPECT_EQ(instance->GetModel(), set.Get());
    ASSERT_EQ(instance->GetNodeCount(), 2);
    EXPECT_EQ(instance->GetNode(1)->GetParent(), instance->GetRoot());
    instance->GetRoot()->ReleaseTree();
}
