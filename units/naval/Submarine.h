#pragma once
// A ship that runs at one of four depth levels: the surface, periscope depth and two deeper ones.
// It breathes near the surface and uses up its air below; deep down it takes damage; it probes
// the sea floor under and ahead of itself so that its hull never steers into the ground; and its
// periscope rises out of the model at periscope depth. The hull (MSubmarineHull) moves it toward
// the height of its level.
#include "units/naval/Ship.h"

class ZoneGroup;

#include <array>
#include <memory>

class MSubmarineClass;
class c3dNode;
class cScene;

// Follows the periscope node: its world matrix and the submarine's velocity, every frame.
class PeriscopeController {
public:
    PeriscopeController(MShip* owner, c3dNode* node);
    void Update(float dt);

    MShip* owner;
    c3dNode* node;
    cString name;
    cVector3 velocity;
    cMatrix4 matrix;
};

class MSubmarine : public MShip {
public:
    static constexpr int32_t kTypeCode = 8;
    static constexpr int32_t kLevels = 4;
    // Periscope states.
    static constexpr int32_t kPeriscopeDown = 0;
    static constexpr int32_t kPeriscopeUp = 1;
    static constexpr int32_t kPeriscopeBroken = 2;

    explicit MSubmarine(bool lowRange = true, int32_t wantedId = 0);
    ~MSubmarine() override;

    int32_t GetCategory() const override { return 13; }
    const MSubmarineClass* SubmarineClass() const;

    // The ship's activation, then the periscope and the depth part: the level heights, and the
    // level from the scene's "Dive" (moved there at once) or "TargetDive", else the nearest one.
    void Activate() override;
    // The periscope's wake plays out, its controller goes and the overlays return to the model;
    // then the ship's removal.
    void OnRemoved() override;
    void CreateHull(Dyn::Scene* scene) override;
    // MT_SUBMARINE_DIP_RISE and MT_SUBMARINE_DIP_RISE_SYNC; the rest go to the ship.
    bool HandleMessage(const MNetEntMsg& message) override;
    // The ship's step, one sea-floor probe, the air and the depth damage.
    void Step(float dt) override;
    // The ship's frame update, then the periscope.
    void Update(float dt) override;
    void Save(cPropertySink& visitor) const override;
    // The ship's load, the "_submarine" table of saved state, then whether it has a catapult.
    void Load() override;

    // Clamped to 0..3 (a kamikaze submarine always takes 1); a change goes to the observers.
    void SetDepthLevel(int32_t level);
    int32_t GetDepthLevel() const { return depthLevel; }
    // The class's avoid-zone depth class of the current level (0 without a class).
    int32_t GetAvoidZoneClass() const;
    // The AI map's zone group of that depth class.
    ZoneGroup* GetAiMapLayer() const;
    // The levels' heights from the class's depths (or the tuning's where a depth is negative).
    void ComputeDepthHeights();
    // The values the submarine camera reads of the ship (MShip::referenceDepth and the two state
    // values): the periscope level's height, the depth level, and whether the submarine holds to
    // the surface for air or a catapult launch.
    void PublishCameraState();
    bool IsKamikaze() const;
    // A catapult of the submarine is launching a plane: the submarine keeps to the surface meanwhile.
    bool IsCatapultBusy() const;
    // hasCatapult: whether a catapult is among the children (done last when the unit loads).
    void FindCatapult();
    // The plane mounts (child bomb platforms, kind 37) and those of them that carry a plane (a
    // decoy, kind 45, hangs under the mount); the HUD shows both.
    int32_t CountPlaneMounts() const;
    int32_t CountLoadedPlaneMounts() const;
    // Surfaced, the ship's catapult launch. Deep down (more than 2 m below periscope depth), once
    // in the submarine's life: a launch slot whose unit is dead is freed and the first plane mount
    // that carries a plane lets it go at once, to rise and open on its own; nothing in between.
    void UseCatapult(float heading, int32_t player) override;
    bool IsShallow();
    bool IsNearSurface();
    bool IsOnSurface();
    bool IsSubmerged() { return !IsOnSurface(); }
    // Whether the device's depth lets it fire: only a launcher of submarine decoys (projectile
    // kind 14), and only while the submarine is deeper than two metres below periscope depth.
    bool CheckDeviceDepth(const SEntity* device);
    // 1 surface, 2 periscope depth, 3 periscope depth with the periscope out, 4 under water, 5 deep.
    int32_t GetDepthBand();
    // Where the submarine will be in t seconds (at most 30), never above -2.5.
    float PredictHeight(float t);

    void UpdateAir(float dt);
    void UpdateDepthDamage(float dt);
    // One probe point of the 13-point cycle.
    void ProbeSeaFloor();
    // The sea floor under a world point (the highest ground of the world's landscapes), or the
    // "no ground" height.
    virtual float FloorHeightAt(float x, float z) const;

    // The periscope's state change and the node's motion for the frame.
    void UpdatePeriscope(float dt);
    // Bubbles off a diving hull: one frame in fifteen, while the submarine goes down between -15
    // and -3 m, the hull throws a sink effect. Returns how many started (0 or 1).
    int32_t SpawnDiveBubbles();

    // --- Water screen overlays ---
    // A film of water runs off the view as the submarine comes up: the model's one "waterflow"
    // node (none when there are more) shows from the first frame the submarine rises between
    // -15 and -4 m and fades over waterFlowDuration once it is near the surface (or sinks again).
    // Its material reads the flow through "cStartHeight" and "cFadeIn".
    void FindWaterFlowNode();
    void UpdateWaterFlow(float dt);
    // The model's one "waterdistortion" node leaves the model for the screen-displacement scene
    // (the post-processing pipeline's, when it has one), where its "waterflowdist" material bends
    // the picture by the flow's "cFade"; it keeps following its old parent. Without that scene
    // the node stays in the model and there is no distortion.
    void FindWaterDistortionNode(cScene* effectScene);
    void UpdateWaterDistortion();
    // The distortion node goes back under its parent, so that it goes with the model; and no
    // material keeps reading this submarine's values.
    void ReleaseWaterOverlays();
    void ReleaseWaterDistortion();
    // The game camera going under the water restarts the screen displacement.
    void UpdateCameraWaterEntry();
    c3dNode* waterFlowNode = nullptr;
    bool waterFlowRunning = false;
    float waterFlowTime = 0.0f;
    float waterFlowDuration = 1.5f;
    float waterFlowStartHeight = 0.0f;
    float waterFlowFadeIn = 0.0f;
    c3dNode* waterDistortionNode = nullptr;
    c3dNode* distortionParent = nullptr;
    cMatrix4 distortionLocalMatrix;
    bool distortionActive = false;
    // The submarine's height and the game camera's in the last frame.
    float previousHeight = 0.0f;
    float previousCameraHeight = 0.0f;

    // --- Depth ---
    std::array<float, kLevels> depthHeights{};
    int32_t depthLevel = 0;
    // How the submarine attacks: 0 surfaced, 1 from periscope depth, 2 as its command chose (the
    // navigator's depth helper sets 0 and 1 and never overwrites 2).
    int32_t attackMode = 0;
    float floorLimit = 0.0f;
    float climbDemandFront = 0.0f;
    float climbDemandRear = 0.0f;
    int32_t probePhase = 0;
    // The probe cycle's running values.
    float cycleFloor = 0.0f;
    float cycleDemandFront = 0.0f;
    float cycleDemandRear = 0.0f;
    float air = 1.0f;
    bool unlimitedAir = false;
    bool needAir = false;
    float depthDamageTimer = 0.0f;
    bool hasCatapult = false;
    // The one deep launch of the submarine's life is spent.
    bool deepLaunched = false;
    // The dive force of the hull's vertical motion.
    float sullyesztoEro = 0.0f;
    // Set at activation: the hull's first step starts from rest.
    bool depthReset = true;
    bool surfaceHold = false;
    float depthPitch = 0.0f;

    // --- Periscope ---
    c3dNode* periscopeNode = nullptr;
    float periscopeY = 0.0f;
    int32_t periscopeState = kPeriscopeDown;
    bool periscopeOut = false;
    bool periscopeForced = false;
    cVector3 periscopeSight{0.0f, 10.0f, 0.0f};
    std::unique_ptr<PeriscopeController> periscopeController;
    float repairEndTime = 0.0f;
    float repairTime = 0.0f;
    // The wake where the periscope's view line pierces the water: made from the class's
    // "PeriscopeWave" as it pierces, moved along with the submarine, stopped once it does not.
    void UpdatePeriscopeWake();
    // Where the periscope looks from, in the periscope part's frame: the first point of the
    // class's film-camera place "periscope_sight", else 10 m above the part.
    cVector3 FindPeriscopeSight() const;
    cRefPtr<cEffect> periscopeWaveEffect;
    // Breaks the periscope (a hit or the "Periscope" failure): it goes down and waits for repair.
    void BreakPeriscope();

private:
    // The "_submarine" table of a unit restored from saved state.
    void LoadSaved();
};
