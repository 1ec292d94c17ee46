#pragma once
// Minimal: keeps the objects handed to it with their nodes and files them by class; it lacks the
// building of the instance's node hierarchy and the map by class id.
//
// One instance of a model in the scene: each scene-resource object of the model paired with the
// scene-graph node under which the model's hierarchy placed it.
#include "core/RefCounted.h"

#include <vector>

class c3dNode;
class cSceneResource;
class MAux;
class MConvexObject;
class MGeomMesh;
class MNote;
class MZoneDesc;

class cSceneGeometryInstance : public cRefCounted {
public:
    template <class T> struct Pair {
        T* object;
        c3dNode* node;
    };

    cSceneGeometryInstance() = default;
    // Clears the focus node first when it is the instance's root node.
    ~cSceneGeometryInstance() override;

    // The root of the instance's node hierarchy (not owned).
    void SetRootNode(c3dNode* node) { rootNode = node; }
    c3dNode* GetRootNode() const { return rootNode; }

    // Takes a reference to the object and files the pair; a null object is only recorded.
    void AddObject(cSceneResource* object, c3dNode* node);

    const std::vector<Pair<cSceneResource>>& Objects() const { return objects; }
    const std::vector<Pair<MGeomMesh>>& Meshes() const { return meshes; }
    const std::vector<Pair<MConvexObject>>& ConvexObjects() const { return convexObjects; }
    const std::vector<Pair<MZoneDesc>>& ZoneDescs() const { return zoneDescs; }
    const std::vector<Pair<MAux>>& AuxObjects() const { return auxObjects; }
    const std::vector<Pair<MNote>>& Notes() const { return notes; }

private:
    c3dNode* rootNode = nullptr;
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
