#pragma once
// Minimal: it holds the movie camera's limits, makes the camera and shows the editor's debug
// layout; it lacks the input layer of the screen, and making the camera the world's camera mover
// (the in-game view places the scene camera from it instead).
//
// The movie-camera screen (screen 54) of the in-game view: it owns the scene's one hand-mode
// movie camera, creates it on the first request and runs its fixed steps with the world's.
#include "camera/MovieCamera.h"
#include "camera/MovieCameraHost.h"
#include "camera/MovieCameraSettings.h"
#include "screens/Interface.h"
#include "world/update/StepTicker.h"

#include <memory>
#include <string>
#include <vector>

class cGuiElement;
class cGuiLayer;

class GIMovieCamera : public GInterface, public cMovieCameraHost, private cStepTicker {
public:
    static constexpr const char* kLimitsFile = "Scripts/datatables/MovieCamera.lua";

    // Reads the limits' defaults from the data table.
    GIMovieCamera();
    ~GIMovieCamera() override;

    // The screen of the running scene's in-game view, made on the first request; null without a
    // running scene.
    static GIMovieCamera* Get();
    // The camera, made when there is none yet; the in-game view switches to the movie camera.
    MovieCamera* GetCamera();
    MovieCamera* ExistingCamera() const { return camera.get(); }
    MovieCameraSettings& Settings() { return settings; }
    // The table "MovieCamera" of kLimitsFile: each key is the default and the current value of its
    // limit (a missing key reads as 0; a missing file keeps the built-in defaults).
    static void LoadLimits(MovieCameraSettings& limits);

    // While the game is paused the camera steps itself from the frame time; the editor's arrow and
    // the deck position's name hide once their time is up.
    void Update(float time) override;
    // The root of "GUI_moviecamera_debug".
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // --- cMovieCameraHost ---
    cMatrix4 GameCameraMatrix() override;
    float ClassLength(SEntity* entity) override;
    float ClassWidth(SEntity* entity) override;
    std::string ClassName(SEntity* entity) override;
    void DeckPositions(SEntity* entity, std::vector<sMovieCameraDeck>& out) override;
    void StoreDeckLimit(SEntity* entity, int32_t index, int32_t limit, float value) override;
    void DeckGroup(SEntity* entity, const std::string& group, std::vector<int32_t>& out) override;
    void LocalUnitLists(std::array<std::vector<SEntity*>, 3>& out) override;
    int32_t LocalParty() override;
    bool GroundHeight(const float point[3], float& height) override;
    bool IsPaused() override;
    bool ActionDown(int32_t action) override;
    float ActionValue(int32_t action) override;
    float BaseFov() override;
    float RealFrameTime() override { return frameTime; }
    void CallScript(const std::string& name, const cScriptValueArray* arguments) override;
    void ShowLimitEditor(bool shown) override { limitEditorShown = shown; }
    void SetEditorMarkerColour(const cVector4& colour) override { editorMarkerColour = colour; }
    void ShowEditArrow(int32_t quarterTurns) override;
    // The name as a text key, in pink, for kDisplaySeconds.
    void ShowDeckPositionName(const std::string& name) override;
    // On a session's host: a copy goes to every player (MT_MOVCAMNEW_ADDPOSITION).
    void PositionInserted(MovieCameraPosition& record) override;
    // A ship's: its height above the middle of its hull.
    bool WandererOffset(SEntity* parent, cVector3& out) override;
    // A gun's model node (its mount's, else its base's).
    bool MountedNodeMatrix(SEntity* parent, cMatrix4& out) override;

    // The deck-position editor's display: whether it shows, its marker's colour, and the arrow of
    // the limit last recorded (shown for 1.5 s, turned by quarter turns).
    bool limitEditorShown = false;
    cVector4 editorMarkerColour{1.0f, 1.0f, 0.0f, 1.0f};
    int32_t editArrowQuarterTurns = 0;
    float editArrowTimeLeft = 0.0f;
    float deckNameTimeLeft = 0.0f;
    static constexpr float kEditArrowSeconds = 1.5f;
    static constexpr float kDisplaySeconds = 1.5f;

    // The debug layout's elements: the editor's target names and cursor (only hidden here), the
    // deck position's name and the edit arrow.
    cGuiLayer* debugRoot = nullptr;
    cGuiElement* targetNamesText = nullptr;
    cGuiElement* deckPosNameText = nullptr;
    cGuiElement* editCursorIcon = nullptr;
    cGuiElement* editArrowIcon = nullptr;

protected:
    // Hides the four elements of the debug layout.
    void OnShow() override;

private:
    void LoadDebugLayout();
    // One world step: the camera's advance, its kept state and its steering.
    void Tick(float dt) override;

    MovieCameraSettings settings;
    std::unique_ptr<MovieCamera> camera;
    float frameTime = 0.0f;
};
