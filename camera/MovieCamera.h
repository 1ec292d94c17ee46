#pragma once
// The hand-mode movie camera (type 85) of the movie-camera screen. Scripts pick its mode and
// targets; every fixed step of 0.05 s it is advanced, its state is kept for placing it between
// steps, and the steering step turns the sticks and the mode into requests to its motion
// primitives, which move and turn it under the speed and acceleration limits of its settings.
#include "camera/CameraEntity.h"
#include "camera/MovieCameraCallback.h"
#include "camera/MovieCameraInterpolator.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PathBase;
class cMovieCameraHost;
class cMovieCameraLink;
class cScriptValue;
struct MovieCameraSettings;
struct sMovCamPathPointRecord;
struct sPitchHeading;

// The input block, latched once a step: the buttons stay set from the update they went down in
// until the steering step takes them.
struct sMovieCameraInput {
    bool targetedRequest = false;
    bool deckRequest = false;
    bool toggleFollow = false;
    bool pickSecondary = false;
    float moveX = 0.0f;
    float moveY = 0.0f;
    float lookX = 0.0f;
    float lookY = 0.0f;
    float zoomAxis = 0.0f;
    bool previousTarget = false;
    bool nextTarget = false;
    bool toggleLimitEditor = false;

    void ClearButtons();
};

// A point the camera travels to: an offset on an entity, a world point, or a point at a radius
// from the entity toward the game camera. A lost entity leaves the point where the entity was.
class MovieCameraRefTarget {
public:
    MovieCameraRefTarget();
    ~MovieCameraRefTarget();
    // The entity with a local offset (a world point without entity); radius 0.
    void SetOffset(SEntity* entity, const cVector3& point);
    // The entity with a radius; offset 0.
    void SetRadius(SEntity* entity, float radius);
    // The point; viewer is the game camera's position, which a radius target faces.
    cVector3 GetPoint(bool headingOnly, const cVector3& viewer) const;
    // Places the point: an offset on the entity when there is one; radius 0.
    void SetPoint(const cVector3& point, bool headingOnly);
    SEntity* Entity() const;

    cVector3 offset;
    float radius = 0.0f;

private:
    void Link(SEntity* entity);
    void OnLost(SEntity* entity);
    std::unique_ptr<cMovieCameraLink> link;
};

// A point a path walk passes: a place (on a parent entity or in the world), how the camera looks
// there and how long it keeps the speed and look of the point before and after it.
class MovieCameraPathPoint {
public:
    // 0 along the path, 1 at the reference entity, 2 at a world point, 3 at a point on the parent,
    // 4 fixed world angles, 5 angles relative to the parent's.
    enum RotationKind : int32_t { kAlongPath = 0, kEntity, kWorldPoint, kLocalPoint, kWorldAngles, kLocalAngles };

    // The place through the parent's frame (levelled with headingOnly).
    cVector3 GetPoint(bool headingOnly) const { return place.GetPoint(headingOnly, cVector3{}); }

    MovieCameraRefTarget place;
    MovieCameraRefTarget rotationReference;
    cVector3 lookPoint;
    float pitch = 0.0f;
    float heading = 0.0f;
    float sustainBefore = 1.0f / 3.0f;
    float sustainAfter = 1.0f / 3.0f;
    // 0 takes the previous point's speed.
    float speed = 0.0f;
    int32_t rotationKind = kAlongPath;
};

class MovieCamera : public MCameraEntity {
public:
    static constexpr int32_t kMovieTypeCode = 85;
    static constexpr float kStep = 0.05f;
    // The heights an overview is flown between.
    static constexpr float kOverviewFloor = 100.0f;
    static constexpr float kOverviewCeiling = 3000.0f;
    // The input actions of the block.
    static constexpr int32_t kActionTargeted = 120;
    static constexpr int32_t kActionDeck = 121;
    static constexpr int32_t kActionToggleFollow = 122;
    static constexpr int32_t kActionPickSecondary = 123;
    static constexpr int32_t kActionMoveX = 124;
    static constexpr int32_t kActionMoveY = 125;
    static constexpr int32_t kActionLookX = 126;
    static constexpr int32_t kActionLookY = 127;
    static constexpr int32_t kActionZoom = 128;
    static constexpr int32_t kActionLimitEditor = 129;
    static constexpr int32_t kActionPreviousTarget = 130;
    static constexpr int32_t kActionNextTarget = 131;

    // The host and the settings outlive the camera; the settings' limits return to their defaults.
    MovieCamera(cMovieCameraHost& host, MovieCameraSettings& settings);
    ~MovieCamera() override;

    bool IsType(int32_t code) const override {
        return code == kMovieTypeCode || code == 76 || code == 0 || code == type;
    }
    const char* GetClassName() const override { return mode == 2 ? "MovieCameraDeck" : "MovieCameraOuter"; }
    // The environment tunes the shake by this name: on a deck or around the unit.
    const char* GetViewModeName() const override { return GetClassName(); }
    void GetVelocity(cVector3& out) override { out = velocity; }
    // While the game is paused, runs the fixed steps from the frame time itself.
    void UpdateFrame(float frameTime) override;

    // --- The fixed step ---
    // Places the camera t seconds after the last completed step; reads the input.
    void Advance(float t);
    void SavePrevious();
    // The steering step (the sticks, the mode, the interpolators).
    void Steer(float dt);
    // One whole fixed step: advance, keep, steer.
    void Step(float dt);

    // --- Modes ---
    void ApplyMode(bool snap);
    void SetTarget(SEntity* entity);
    void SetSecondaryTarget(SEntity* entity, bool snap);
    // Stores the callback (its name and values) when the name is not empty, then sets the secondary target; without
    // snap and with time > 0 the rotation speed limit lets the turn take that time.
    void SetSecondaryTargetWithCallback(SEntity* entity, bool snap, float time, const sMovieCameraCallback& callback);
    void SetHandModeTargeted(SEntity* entity, bool follow, bool lookAtTarget);
    void SetHandModeDeck(SEntity* entity, int32_t index);
    void SetHandModeOverview(SEntity* entity, bool snap, float time, const sMovieCameraCallback& callback);
    void SetRefPos(SEntity* entity, const cVector3& offset, bool snap, float time,
                   const sMovieCameraCallback& callback);
    void SetRefPosPolar(SEntity* entity, float radius, float heading, float elevation, bool snap, float time,
                        const sMovieCameraCallback& callback);
    void SetRefPosRadius(SEntity* entity, float radius, bool snap, float time, const sMovieCameraCallback& callback);
    void SetOskemMode(SEntity* entity, SEntity* other, float distance, float height, bool snap, float time,
                      const sMovieCameraCallback& callback);
    void SetPirraModeWeak(SEntity* entity, const cVector3& point, SEntity* other, const cVector3& lookPoint, bool snap,
                          float time, const sMovieCameraCallback& callback);
    void SetPirraMode(SEntity* entity, const cVector3& point, SEntity* other, const cVector3& lookPoint);
    void AddInterpolator(const MovieCameraInterpolator& interpolator) { interpolators.push_back(interpolator); }
    void SetZoom(float z);
    // --- Path walks (mode 5) ---
    // Walks the curve through the path points in time seconds (at the set speeds with time 0);
    // without snap the walk starts with two points that lead in from the camera's own motion.
    void PathWalk(float time, bool snap, const sMovieCameraCallback& callback);
    // The points from..to of a path (counting down when to < from).
    void StartPathWalk(const PathBase& path, int32_t from, int32_t to, float time, bool snap,
                       const sMovieCameraCallback& callback);
    // The points of a script table under the keys 1, 2, ...; false (and no walk) when a key lies
    // outside 1..256.
    bool StartPathWalkFromTable(const cScriptValue& table, float time, bool snap, const sMovieCameraCallback& callback);
    // Reads the points of such a table as they travel to other machines; false (out left empty)
    // when a key lies outside 1..256. An entity that is not live counts as none.
    static bool ReadPathPointTable(const cScriptValue& table, std::vector<sMovCamPathPointRecord>& out);
    // Walks the points of the records, each in the slot of its key; a record whose key lies outside
    // 1..256 or whose look kind is unknown is skipped.
    void StartPathWalkFromRecords(const std::vector<sMovCamPathPointRecord>& points, float time, bool snap,
                                  const sMovieCameraCallback& callback);
    void PathWalkStep();
    void ApplyPathPointLook(int32_t index);
    void ClearPathPoints();
    // The path point of the index, made when missing.
    MovieCameraPathPoint& PathPointAt(int32_t index);
    static constexpr int32_t kMaxPathPoints = 256;

    // Mode 8: the camera stands where it is put (angles in degrees).
    void SetPosRotZoom(float x, float y, float z, float pitchDegrees, float headingDegrees);

    // --- Deck positions ---
    // Fills the entity's deck angles once: one pair per deck position of its class.
    void CacheDeckAngles(SEntity* entity);
    void SelectDeckPosition(int32_t index);
    // Moves to a neighbouring deck position by the first stick.
    void NavigateDeck();
    // The editor's capture of one angle limit of the current deck position by the first stick.
    void CaptureDeckLimit();
    // The editor's marker of every deck position of the target's class: its view ranges drawn
    // around its deck point, each position in a colour of its own.
    void DrawDeckPositions();
    // How far the entity lies from the middle of the view ranges of deck position index, seen from
    // its deck point on the target: (vertical, horizontal), and whether it lies within both
    // ranges. Zero errors (not within) without a target or for an index past the list.
    struct sDeckAim {
        float vertical = 0.0f;
        float horizontal = 0.0f;
        bool within = false;
    };
    sDeckAim DeckAimError(int32_t index, SEntity* entity);
    // The deck position with the best view of the entity (a random share, 42 within the view
    // ranges, less the aim error), selected; -1 for a class without deck positions.
    int32_t ChooseDeckForEntity(SEntity* entity);
    // The same choice among the named cut group's positions, toward the secondary target (by the
    // random share alone without one); not selected. -1 when the target is not a unit, its class
    // has no deck positions or the group is empty.
    int32_t ChooseDeckInGroup(const std::string& group);
    // A cut to a deck position of the group on the entity, looking at the other.
    void PickCutDeckPosition(const std::string& group, SEntity* entity, SEntity* other);
    // The index of the entity's deck position of that name (compared without case), -1 when none.
    int32_t FindDeckPosition(SEntity* entity, const std::string& name);

    // --- Target choice ---
    // The next (previous) unit of the local player's three lists taken as one sequence.
    void CycleTarget(bool backwards);
    // A secondary target for the current one: enemies of the player's own target, else the
    // player's own units; the next one in turn when one is set.
    void ChooseSecondaryTarget();

    // --- Motion primitives ---
    void LookAt(const cVector3& point);
    // A lead factor below 0 means the settings' deviation factor.
    void LookAtEntity(SEntity* entity, float lead);
    void Move(const cVector3& v, float fullScale, bool soft);
    void Turn(float pitchRequest, float headingRequest, float fullScale, bool soft, SEntity* entity);
    void TurnTo(float pitchDifference, float headingDifference, SEntity* entity);
    sPitchHeading AnglesTo(SEntity* entity, float lead);
    void Integrate(float dt);
    void FollowLookEntity(float t);
    cMatrix4 FrameToward(SEntity* entity) const;
    void ClampAngles();
    void KeepAboveGround();
    void ApplyPitchHeading();
    void ResetMotion();
    void SyncFromMatrix();

    // --- Callbacks ---
    void CheckFinish(const cVector3& point, float radius);
    void CheckSecondaryArrival(SEntity* entity, float threshold);

    SEntity* GetTarget() const;
    SEntity* GetSecondaryTarget() const;
    SEntity* GetLookEntity() const;
    const cMatrix4& Matrix() const { return cameraMatrix; }
    float FieldOfView() const { return fieldOfView; }
    // Called by the links when a held entity is removed.
    void OnEntityRemoved(SEntity* entity);

    int32_t mode = 0;
    int32_t modeArg = 0;
    cVector3 position;
    cVector3 velocity;
    cVector3 accelRequest;
    cVector3 targetVelocity;
    float pitch = 0.0f;
    float heading = 0.0f;
    float angularVelocity[2] = {0.0f, 0.0f};
    float angularRequest[2] = {0.0f, 0.0f};
    float trackRates[2] = {0.0f, 0.0f};
    float lookResidual = 0.0f;
    float lookDecay = 0.0f;
    MovieCameraRefTarget refTarget;
    float savedPitch = 0.0f;
    float savedHeading = 0.0f;
    cMatrix4 deckBase;
    float zoom = 1.0f;
    float pathParam = 0.0f;
    float pathLength = 0.0f;
    std::vector<std::unique_ptr<MovieCameraPathPoint>> pathPoints;
    // The curve a walk built through its points (world space).
    std::unique_ptr<PathBase> ownPathCurve;
    float oskemDistance = 0.0f;
    float oskemHeight = 0.0f;
    bool deckStickLatch = false;
    float secondaryCooldown = 0.0f;
    float followCooldown = 0.0f;
    std::string finishName;
    cScriptValueArray finishArgs;
    std::string secondaryName;
    cScriptValueArray secondaryArgs;
    bool hasLookOffset = false;
    cVector3 lookOffset;
    cVector3 cameraOffset;
    MovieCameraSettings& settings;
    std::vector<MovieCameraInterpolator> interpolators;
    cVector3 previousPosition;
    float previousPitch = 0.0f;
    float previousHeading = 0.0f;
    float previousZoom = 1.0f;
    float previousLookResidual = 0.0f;
    float previousPathParam = 0.0f;
    sMovieCameraInput latchedInput;
    sMovieCameraInput liveInput;
    bool limitEditor = false;
    float pausedAccumulator = 0.0f;

private:
    void TakeGameCameraPlacement();
    void SetLocal(const cMatrix4& local);
    void SetFov(float fov);
    void StoreCallback(const sMovieCameraCallback& callback);
    void SpeedFromTime(bool snap, float time);
    void LogMode() const;
    void ReadInput();
    void SteerFollowMode(float dt);
    void SteerReferenceMode(float dt);
    // Mode 3 flown with the sticks: the reference point follows where the camera would stop.
    void FlyOverview();
    // The curve's point and unit tangent at the parameter.
    void PathCurveAt(float s, cVector3& point, cVector3& tangent) const;
    // The angles ApplyPathPointLook gives for the point, leaving the camera's as they were.
    void PathPointLookAngles(int32_t index, float& outPitch, float& outHeading);
    void SteerDeckMode(float dt);
    void Relink(std::unique_ptr<cMovieCameraLink>& link, SEntity* entity);
    cVector3 ViewerPosition();

    cMovieCameraHost& host;
    std::unique_ptr<cMovieCameraLink> targetLink;
    std::unique_ptr<cMovieCameraLink> secondaryLink;
    std::unique_ptr<cMovieCameraLink> lookLink;
    float fieldOfView = 0.0f;
};
