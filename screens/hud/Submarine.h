#pragma once
// The commanded submarine's screen (71): it owns the submarine's camera, steers the boat, dives and
// rises it, launches its units and switches between the normal view, the binoculars on the surface
// and the periscope at periscope depth.
#include "core/RefCounted.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "screens/Interface.h"
#include "screens/hud/CameraControl.h"
#include "screens/hud/EntityListener.h"
#include "screens/hud/FovScale.h"
#include "screens/hud/LaunchFollow.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

struct cMatrix4;
class cGuiElement;
class cGuiLayer;
class MSubmarine;
class MSubmarineCamera;

class GISubmarine : public GInterface {
public:
    static constexpr int32_t GIID_SUBMARINE = 71;
    static constexpr int32_t kThrottleAction = 147;
    static constexpr int32_t kRudderAction = 148;
    static constexpr int32_t kDiveAction = 150;
    static constexpr int32_t kRiseAction = 151;
    static constexpr int32_t kLaunchAction = 152;
    static constexpr int32_t kViewAction = 224;
    static constexpr int32_t kZoomAxis = 116;
    static constexpr int32_t kHelmRoleMask = 2;
    static constexpr int32_t kCrewRolesMask = 510;
    // The periscope and the binoculars magnify at most this many times.
    static constexpr float kMaxMagnification = 4.0f;
    // The klaxon sounds at most once in this many seconds.
    static constexpr float kKlaxonCooldown = 10.0f;
    enum : int32_t { kViewNormal = 0, kViewBinoculars = 1, kViewPeriscope = 2 };

    // What a frame of the controls reads.
    struct sControlInput {
        float dt = 0.0f;
        float throttle = 0.0f;
        float rudder = 0.0f;
        bool divePressed = false;
        bool risePressed = false;
        bool launchPressed = false;
        bool launchHeld = false;
        // The boat takes steering and the player commands it (role 0); the map screen is open.
        bool controllable = true;
        bool mapOpen = false;
        int32_t orderedLevel = 0;
        // The top of the hull is out of the water.
        bool hullAboveWater = true;
        float shipEngine = 0.0f;
        float shipRudder = 0.0f;
        // The boat's launched-unit slot holds a unit ready to take over.
        bool launchedReady = false;
    };
    // What it asks of the boat.
    struct sControlOutput {
        bool claim = false;
        bool release = false;
        bool sendHelm = false;
        float engine = 0.0f;
        float rudder = 0.0f;
        bool rise = false;
        bool dive = false;
        bool klaxon = false;
        // Launch messages this frame (a press while idle sends two).
        int32_t launches = 0;
        bool follow = false;
        // The launch key went up before the follow: the launched-unit slot is cleared.
        bool clearLaunched = false;
    };

    // What a frame of the views reads.
    struct sViewInput {
        float dt = 0.0f;
        bool viewPressed = false;
        bool viewReleased = false;
        // The view key is down.
        bool viewHeld = false;
        float zoomAxis = 0.0f;
        bool periscopeBroken = false;
        bool hasSight = true;
        int32_t orderedLevel = 0;
        bool onSurface = true;
        float height = 0.0f;
        // The heights of the surface level and of periscope depth.
        float surfaceHeight = 0.0f;
        float periscopeHeight = -10.0f;
        bool hasCamera = true;
        float cameraHeight = 0.0f;
    };
    // What the views ask of the boat, the camera and the picture.
    struct sViewOutput {
        bool raisePeriscope = false;
        bool lowerPeriscope = false;
        bool cameraPeriscope = false;
        bool emerge = false;
        bool stopEffects = false;
        // The lens water's blur: strength and scale.
        float blurStrength = 0.0f;
        float blurScale = 0.0f;
    };

    GISubmarine() : GInterface(GIID_SUBMARINE) {}
    ~GISubmarine() override;

    void Create() override;
    void BuildGui() override;
    void Update(float dt) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // The controlled unit changed (null: not a submarine).
    void SetSub(MSubmarine* submarine);
    MSubmarine* Sub() const;
    MSubmarineCamera* Camera() const;
    // The camera-control screen's binocular request.
    void SetView(int32_t value) { view = value; }
    // A cut-scene's sight (0 binocular, 1 periscope, 2 off): the binocular or the periscope shows
    // with the screen's root and the other model hides; off hides both and leaves the root. Nothing
    // happens unless the layout holds both models.
    void ShowCutSceneSight(int32_t choice);
    cGuiLayer* Root() const { return root; }
    cGuiElement* PeriscopeModel() const { return periscopeModel; }
    cGuiElement* BinocularModel() const { return binocularModel; }

    // One frame of the helm, dive and rise and the launch key.
    sControlOutput StepControls(const sControlInput& in);
    // One frame of the views, with the zoom of the periscope and the binoculars.
    sViewOutput StepView(const sViewInput& in);
    // The weapon role steps on from "look" near the surface: the boat's deck guns can be aimed.
    static bool WantsWeaponRole(int32_t role, float height, float surfaceHeight, bool shallow) {
        return role == 0 && (std::fabs(height - surfaceHeight) <= 3.0f || shallow);
    }

    int32_t view = kViewNormal;
    float engineOrder = 0.0f;
    float rudderOrder = 0.0f;
    bool helmHeld = false;
    float klaxonCooldown = -1.0f;
    float lensWater = 0.0f;
    float lastCameraHeight = 0.0f;
    float zoom = 1.0f;
    float zoomTarget = 1.0f;
    bool suppressBinoculars = false;
    GICameraControl::sZoomFlags zoomFlags;
    cLaunchFollow launch;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void TakeSub();
    void LeaveView();
    void AttachCamera();
    void ApplyView(const sViewOutput& out);
    void StartEffect(cEffectDef* def, const cMatrix4& at, cRefPtr<cEffect>* keep);
    void StopEffect(cRefPtr<cEffect>& effect);
    void Post(bool rise);
    void PostLaunch();

    cEntityPairListener links;
    cFovScale fovScale;
    cGuiLayer* root = nullptr;
    cGuiElement* periscopeModel = nullptr;
    cGuiElement* binocularModel = nullptr;
    cRefPtr<cEffectDef> klaxonEffect;
    cRefPtr<cEffectDef> deepWaterEffect;
    cRefPtr<cEffectDef> emergeEffect;
    cRefPtr<cEffectDef> dropsEffect;
    cRefPtr<cEffect> emergeRunning;
    cRefPtr<cEffect> dropsRunning;
    std::minstd_rand random;
};
