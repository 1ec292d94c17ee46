#pragma once
// The islands of the tactical map, and the world's terrain groups while the map is open.
//
// The map draws each island from the model its world terrain was made from: an instance in the
// map's scene shaded as seen through the water, and a copy under it with the model's own look. The
// instance paints the map's sea over all ground below the water (lighter over the shallows) and
// nothing above it, so the land shows as it stands above the sea and its sea floor not at all. Both have materials of their
// own: the map binds its zoom and shadow values to them, which must not reach the world's island.
//
// While the map is open it also holds the world's "Terrain Visibility Group" nodes in its scene,
// their contents (the island, its trees) hidden but the bushes left as they are; closing the map
// gives them back with the trees shown and the wave-damping meshes still hidden.
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"

#include <vector>

class Simple3dSceneHandler;
class c3dNode;
class cScene;
class cModelResource;

class MapTerrain {
public:
    // One island: the model it came from and its placement in the world.
    struct sPiece {
        cModelResource* model = nullptr;
        c3dNode* worldRoot = nullptr;
    };

    // How far the land's copy sits below the instance it rides on (world units).
    static constexpr float kLandDrop = 0.5f;

    MapTerrain() = default;
    ~MapTerrain();
    MapTerrain(const MapTerrain&) = delete;
    MapTerrain& operator=(const MapTerrain&) = delete;

    // The running world's landscapes that were made from a model, each with its world instance.
    static std::vector<sPiece> WorldPieces();
    // Puts one instance of each piece's model into the handler's scene at the piece's world place,
    // with the handler's underwater terrain shading, and hangs a copy with the model's own materials
    // under it. Pieces without a model or a scene are skipped. With hideMapZones the children of
    // the island whose names end in "mapzone" (any case) are hidden in both.
    void Build(Simple3dSceneHandler& handler, const std::vector<sPiece>& pieces, bool hideMapZones = false);
    // Removes the instances (their copies with them) and lets go of the models.
    void Release();
    // The map's instances and the copies under them.
    const std::vector<c3dNode*>& Instances() const { return instances; }
    const std::vector<c3dNode*>& Copies() const { return copies; }

    // Opacity of the children of the instances and copies whose name, after its first ":", is name
    // without case (1 shown, 0 hidden).
    void HideNodeByName(const char* name, bool visible);
    // Whether such a child is shown (false when none has that name).
    bool NodeVisible(const char* name) const;
    // The rule of HideNodeByName: "Island1:Palm" and "Palm" match "palm", "Palm2" does not.
    static bool NodeNameMatches(const char* nodeName, const char* name);
    // Whether the name ends in "mapzone", without case: the zone outlines a small map leaves out.
    static bool IsMapZoneName(const char* name);

    // Whether the scene holds a node of that name (its roots first, then below them) that is shown.
    static bool SceneNodeVisible(cScene* scene, const char* name);
    // Shows (opacity 1) or hides (0) the first node of that name among the scene's roots, then
    // below them but never inside the borrowed "Terrain Visibility Group" nodes. Each island is
    // drawn twice, the copy under a node that bears its parent's name, so the same-named node
    // inside that copy follows. No node of the name: nothing changes.
    static void SetSceneNodeVisible(cScene* scene, const char* name, bool visible);

    // Moves every top node of the world scene named "Terrain Visibility Group" into the map scene,
    // every child but "BushGroup" made invisible.
    void BorrowWorldGroups(cScene* world, cScene* map);
    // Gives the borrowed groups back to the world scene they came from, their trees and other
    // children shown again (wave-damping meshes stay hidden, bushes as they are). A group that its
    // terrain released meanwhile is dropped; when the world scene is no longer the current one the
    // groups only leave the map scene.
    void ReturnWorldGroups(cScene* currentWorld);
    size_t BorrowedCount() const { return borrowed.size(); }

private:
    std::vector<cRefPtr<cModelResource>> models;
    std::vector<c3dNode*> instances;
    std::vector<c3dNode*> copies;
    // Held counted: a terrain that clears its group while the map has it leaves the node alive here.
    std::vector<cRefPtr<c3dNode>> borrowed;
    cScene* borrowedFrom = nullptr;
};
