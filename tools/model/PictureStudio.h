#pragma once
// Draws the front end's pictures of the demo's units and island with the game's renderer, which
// must exist: each model alone in a sunlit scene over the sea's blue, at twice the picture's size
// and halved. Used by the mkunitpics tool, which writes them into the data, and by the test that
// compares fresh drawings with those written.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"
#include "tools/texture/TextureWriter.h"

#include <span>
#include <vector>

class c3dNode;
class cAmbientLight;
class cCamera;
class cDirectionalLight;
class cLightSet;
class cModelInstance;
class cModelResource;
class cScene;

// The pictures' size; drawn at twice that.
inline constexpr int32_t kUnitPictureWidth = 192, kUnitPictureHeight = 144;

struct sUnitPicture {
    const char* name;  // the picture's file name without ".dds"
    const char* model; // the class's mesh
    bool turrets;      // the destroyer's two gun turrets at their mounts
    float yaw;         // the view's bearing round the model, degrees
};

// A mission's picture: the island seen from the eye.
struct sMissionView {
    const char* name; // the picture's file name without ".dds"
    cVector3 eye, target;
};

class cPictureStudio {
public:
    cPictureStudio();
    ~cPictureStudio();

    // The classes of data/scripts/datatables/unitlib.lua with the meshes their classes name.
    static std::span<const sUnitPicture> Units();
    // The missions of data/scripts/datatables/MissionTree.lua.
    static std::span<const sMissionView> Missions();

    // The unit seen from a little above at its bearing, framed to fill four fifths of the
    // picture's larger side; an empty picture when its model does not load.
    texturewriter::sPicture UnitPicture(const sUnitPicture& unit);
    // The island from the eye with the scenes' buildings where they stand them, its sea floor cut
    // away at the water so that the sea's blue shows round it; an empty picture when its model does
    // not load.
    texturewriter::sPicture IslandPicture(const sMissionView& view);

private:
    c3dNode* Show(const char* path);
    void MountTurret(const cVector3& at, bool astern);
    void Clear();
    texturewriter::sPicture Draw(const cVector3& eye, const cVector3& target, float nearPlane, float farPlane);

    cRefPtr<cScene> scene;
    cRefPtr<cLightSet> lights;
    cRefPtr<cDirectionalLight> sun;
    cRefPtr<cAmbientLight> ambient;
    cRefPtr<cCamera> camera;
    std::vector<cRefPtr<cModelResource>> models;
    std::vector<cRefPtr<cModelInstance>> instances;
};
