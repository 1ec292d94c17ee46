#pragma once
// The position-list movie camera (type 84): it plays a shot given as two time-ordered lists of
// position records, camera records (where it stands) and target records (where it looks). Each
// frame it runs its clock, blends both lists, lifts itself over the ground while a flying record
// blends and builds its matrix; while the game is paused it edits its camera records instead.
// Unit cameras that take the view over from it take their state from the unit camera its first
// camera record drives.
#include "camera/CameraEntity.h"
#include "camera/MovieCameraPositionList.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cMovieCameraHost;
class cMovieCameraUnitCameras;
class cScriptValue;

// The sticks and buttons the records' modifiers and the editor read, taken once a frame.
struct sMovieCameraInputBlock {
    // Actions 130 to 133: down, and down changed since the previous frame.
    std::array<bool, 4> down{};
    std::array<bool, 4> changed{};
    // Actions 124 to 128.
    std::array<float, 5> axes{};

    // Both flags of the button: it went down in this frame.
    bool Pressed(int32_t button) const {
        return down[static_cast<size_t>(button)] && changed[static_cast<size_t>(button)];
    }
};

class MovieCameraNew : public MCameraEntity {
public:
    static constexpr int32_t kMovieTypeCode = 84;
    static constexpr float kDefaultFieldOfView = 0.69813174f;
    static constexpr int32_t kFirstButtonAction = 130;
    static constexpr int32_t kFirstAxisAction = 124;
    static constexpr int32_t kSavedClockAction = 134;

    // Seeds random stream 1 with 123; host may be null (no input, ground or scripts).
    explicit MovieCameraNew(cMovieCameraHost* host = nullptr);
    // Reseeds random stream 1 from the application clock.
    ~MovieCameraNew() override;

    bool IsType(int32_t code) const override { return code == kMovieTypeCode || MCameraEntity::IsType(code); }
    void Activate() override;
    void UpdateFrame(float dt) override { UpdateCamera(dt); }

    // The per-frame update.
    void UpdateCamera(float dt);
    // The world steps of 0.05 s.
    void Step(float dt);
    void PostStep(float dt);
    void SetViewCommand(int32_t command) { viewCommand = command; }
    // The lift over the ground while a flying record of the camera list blends, from the last
    // frame's place toward p (the blended position): the ground ahead, sampled every 50 units
    // along the motion carried on for 1 / 0.33 s, the farther the less, sets a wanted height 100
    // above it; flyOffset springs toward it and back to 0 once no record flies.
    void UpdateFlyAltitude(const cVector3& p, float dt);

    // --- Records ---
    // A script table: one or two records when its "postype" is a string naming a kind.
    void AddPositionTable(const cScriptValue& table);
    void AddPosition(const cScriptValue& table);
    // Fills a record from a script table; the caller has set isCamera.
    void ReadTable(MovieCameraPosition& record, const cScriptValue& table);
    // Into the list isCamera selects, paired against the other list; the host hears of it.
    MovieCameraPosition& InsertPosition(std::unique_ptr<MovieCameraPosition> record);
    // A record from the network: its start moves by the message's age (seconds, not below 0) and
    // its parent is resolved by id; a dead parent leaves its last place as an absolute position.
    MovieCameraPosition& InsertReceivedPosition(std::unique_ptr<MovieCameraPosition> record, float delay);
    // The game camera's matrix when the camera is made: the start matrix, and without records one
    // camera and one target record that keep the view where it is.
    void CreateInitialPositions(const cMatrix4& matrix);

    // A started target record has the entity as its parent.
    bool IsWatching(const SEntity* entity) const;
    // The parent of the first started target record that has one.
    SEntity* GetWatchedEntity() const;
    // The unit camera that the first camera record's game-camera modifier drives, or null (not
    // owned).
    MCameraEntity* GetFirstInternalCamera() const;

    cMovieCameraHost* Host() const { return host; }
    // The units' cameras that game-camera records view through; without them such records keep
    // their place (not owned; the screen that makes the camera outlives it).
    void SetUnitCameras(cMovieCameraUnitCameras* cameras) { unitCameras = cameras; }
    cMovieCameraUnitCameras* UnitCameras() const { return unitCameras; }
    const cMatrix4& CameraMatrix() const { return cameraMatrix; }
    const cMatrix4& StartMatrix() const { return startMatrix; }

    MovieCameraPositionList targetList{*this};
    MovieCameraPositionList cameraList{*this};

    cVector3 lookPoint;
    bool playing = false;
    // The player skipped the shot: the warning manager's skip hook sets it as it runs the script's
    // skip function, so the shot's owner can tell a skipped shot from one that ran out.
    bool skipped = false;
    sMovieCameraInputBlock inputBlock;
    float clock = 0.0f;
    float savedClock = 0.0f;
    int32_t viewCommand = 0;
    int32_t editorLine = 0;
    uint32_t pairCounter = 0;
    std::array<int32_t, 16> randomLog{};
    int32_t randomLogIndex = 0;
    int32_t stepCount = 0;
    float playTime = 0.0f;
    float baseFieldOfView = kDefaultFieldOfView;
    float flyVerticalSpeed = 0.0f;
    float flyTargetSpeed = 0.0f;
    float flyOffset = 0.0f;
    bool editorMode = false;
    float editorRealTime = 0.0f;
    // The vertical field of view last handed to the view.
    float fieldOfView = kDefaultFieldOfView;
    // The editor's overlay of the last frame, also printed to the debug log each editor frame.
    std::vector<std::string> overlay;

private:
    // InsertPosition without telling the host: received and initial records.
    MovieCameraPosition& PlacePosition(std::unique_ptr<MovieCameraPosition> record);
    // The record editor of a paused game (entry, exit and one frame).
    void UpdateEditor(float dt, float previousValueAxis);
    void EditorFrame(float previousValueAxis);
    // With the game's debug display on: the current records' parents, offsets, world places and
    // transform types, four lines for each list, to the debug log.
    void PrintPlacements();

    cMovieCameraHost* host;
    cMovieCameraUnitCameras* unitCameras = nullptr;
    cMatrix4 startMatrix;
};
