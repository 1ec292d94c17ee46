#pragma once
// One instance of a model in the scene: each scene-resource object of the model paired with the
// scene-graph node under which the model's hierarchy placed it.
#include "core/RefCounted.h"
#include "scene/ModelResource.h"

#include <vector>

class c3dNode;
class cSceneResource;
class MAux;
class MConvexObject;
class MGeomMesh;
class MNote;
class MZoneDesc;

class cSceneGeometryInstance : public cModelInstance {
public:
    template <class T> struct Pair {
        T* object;
        c3dNode* node;
    };

    explicit cSceneGeometryInstance(cModelResource* model = nullptr) : cModelInstance(model) {}
    // Clears the focus node first when it is the instance's root node.
    ~cSceneGeometryInstance() override;

    // The root of the instance's node hierarchy (not owned).
    void SetRootNode(c3dNode* node) { SetRoot(node); }
    c3dNode* GetRootNode() const { return GetRoot(); }

    // Takes a reference to the object and files the pair; a null object is only recorded.
    void AddObject(cSceneResource* object, c3dNode* node);
    // The model's instantiation also files the pair by the world's classes.
    void AttachResource(cSceneResource* resource, c3dNode* node) override;

    const std::vector<Pair<cSceneResource>>& Objects() const { return objects; }
    const std::vector<Pair<MGeomMesh>>& Meshes() const { return meshes; }
    const std::vector<Pair<MConvexObject>>& ConvexObjects() const { return convexObjects; }
    const std::vector<Pair<MZoneDesc>>& ZoneDescs() const { return zoneDescs; }
    const std::vector<Pair<MAux>>& AuxObjects() const { return auxObjects; }
    const std::vector<Pair<MNote>>& Notes() const { return notes; }

private:
    std::vector<Pair<cSceneResource>> objects;
    std::vector<Pair<MGeomMesh>> meshes;
    std::vector<Pair<MConvexObject>> convexObjects;
    std::vector<Pair<MZoneDesc>> zoneDescs;
    std::vector<Pair<MAux>> auxObjects;
    std::vector<Pair<MNote>> notes;
};

// The node of the first note whose text is name (same bytes, with case); null when none is.
c3dNode* FindNamedPart(const cSceneGeometryInstance& instance, const char* name);
// The nodes of every note whose text is name, by the same comparison, in list order; empty when
// none is.
std::vector<c3dNode*> FindNamedParts(const cSceneGeometryInstance& instance, const char* name);
