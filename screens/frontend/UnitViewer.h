#pragma once
// The libraries screen's 3-D unit viewer: a small scene of its own (ocean, sky, one sun, a camera
// circling the model) that shows the selected vehicle class. The hull and then each gun are loaded
// in the background through the model-loading queue and built into the scene as they arrive; the
// screen draws the scene once a frame, before the GUI, while its 3-D view is on.
//
// The viewer keeps every model it asked for: parts in flight stay in its pending list (the queue
// hands back only the raw pointer), so a cancelled request loses nothing and a stale completion
// finds nothing to build.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class c3dNode;
class cScriptValue;
class cSceneGeometryResource;
class cSky;
class cUnitViewer;
class cWaterEnvironment;
class MEntityModel;
class Simple3dSceneHandler;
struct EnvironmentSettings;

// One model of the shown unit: the hull or airframe (kind 0) or one gun (kind 1).
struct UnitModelPart : cRefCounted {
    static constexpr int32_t kHull = 0;
    static constexpr int32_t kGun = 1;
    static constexpr int32_t kUnset = 2;

    ~UnitModelPart() override;

    cString meshName;
    cRefPtr<cSceneGeometryResource> resource;
    std::unique_ptr<MEntityModel> model;
    int32_t kind = kUnset;
    int32_t classId = 0;
    cMatrix4 localMatrix;
    // The viewer that asked for the model; cleared when it lets the part go.
    cUnitViewer* viewer = nullptr;
};

class cUnitViewer {
public:
    static constexpr int32_t kNoClass = -1;
    // Aircraft float this high over the water, and the camera looks at them there.
    static constexpr float kAircraftHeight = 50.0f;
    static constexpr float kShipDistanceFactor = 1.5f;
    static constexpr float kAircraftDistanceFactor = 3.0f;
    static constexpr float kFieldOfView = 0.78539816f;
    static constexpr float kNearPlane = 1.0f;
    static constexpr float kFarPlane = 10000.0f;
    // Where parts that must not show are moved.
    static constexpr float kHiddenPosition = 100000.0f;
    static constexpr const char* kMissingArchive = "giachievement_model_load_temp";

    // The scene handler is the screen's; it outlives the viewer.
    explicit cUnitViewer(Simple3dSceneHandler& scene);
    ~cUnitViewer();
    cUnitViewer(const cUnitViewer&) = delete;
    cUnitViewer& operator=(const cUnitViewer&) = delete;

    // Once: the handler's scene with the camera on pass 0 in render mode 7, the sun and the ambient
    // colours, the shadow pass, the HDR values; the class tables run; viewedClass becomes 1.
    void SetupViewer();
    // The ocean and sky of the viewer; nothing while the ocean exists.
    void BuildViewerScene();
    // Requests the models of viewedClass when it is not the class shown; 0.
    int32_t ShowSelectedVehicle();
    // Stops the loading queue and drops every model of the shown unit.
    void ReleaseViewerModel();
    // Builds one arrived model into the scene (the queue's completion, on the main thread).
    void ModelLoadedCallback(cSceneGeometryResource* resource, UnitModelPart* part);
    // The frame's drawing at game clock time (seconds); arrowsMidpoint is the point between the
    // screen's two big arrows in normalised device coordinates, where the model's centre is drawn.
    void DrawViewer(float time, float arrowsMidpointX = 0.0f, float arrowsMidpointY = 0.0f);

    // --- Pieces of the algorithms, exposed for the screen and its tests
    // False for the ship types (any case), true for any other text.
    static bool IsAircraftType(const cString& type);
    // A gun platform's rest angle: its first "RestAngles" value, else the middle of its first
    // window's horizontal range, else 0.
    static float PlatformRestAngle(const cScriptValue& platform);
    // The camera's eye at clock t: (d, d / 3 + h, 0) turned about the vertical by -t / 3.
    static cVector3 CameraEye(float distance, float height, float time);
    // "mpak/Class_own_<id>.mpak", else "mpak/Class_<id>.mpak", else kMissingArchive (logged).
    static cString ArchivePathFor(int32_t classId);
    // The viewer's environment record: the defaults with the viewer's ocean and fog values.
    static EnvironmentSettings ViewerEnvironment();

    int32_t viewMode = 0;
    int32_t viewedClass = kNoClass;
    float viewDistance = 100.0f;
    float defaultViewDistance = 100.0f;
    // The distance the drawing reads each frame; written when a hull arrives.
    float viewDistanceValue = 100.0f;

    int32_t ShownClassId() const { return shownClassId; }
    bool IsAircraft() const { return isAircraft; }
    MEntityModel* MainModel() const { return mainModel; }
    const std::vector<cRefPtr<UnitModelPart>>& ModelParts() const { return modelParts; }
    const std::vector<c3dNode*>& Rotors() const { return rotors; }
    cWaterEnvironment* GetWaterEnvironment() const { return waterEnvironment.Get(); }
    cSky* GetSky() const { return sky.Get(); }
    // The camera's view size last taken from the back buffer.
    int32_t ViewportWidth() const { return viewportWidth; }
    int32_t ViewportHeight() const { return viewportHeight; }

private:
    // Asks the queue for the part's model and keeps it pending until it arrives.
    void RequestModel(cRefPtr<UnitModelPart> part);
    void BuildHull(UnitModelPart& part, cSceneGeometryResource& resource, c3dNode* root);
    void RequestGuns(cSceneGeometryResource& resource, const cScriptValue& vehicle, const cScriptValue& devices);
    void ApplyHdrSettings() const;

    Simple3dSceneHandler& scene;
    std::vector<c3dNode*> rotors;
    MEntityModel* mainModel = nullptr;
    int32_t shownClassId = kNoClass;
    cRefPtr<cWaterEnvironment> waterEnvironment;
    cRefPtr<cSky> sky;
    bool isAircraft = false;
    std::vector<cRefPtr<UnitModelPart>> modelParts;
    std::vector<cRefPtr<UnitModelPart>> pendingParts;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
};
