#pragma once
// The movie-camera screen (screen 54) of the in-game view, which it shows alone on layer 1 for the
// interface INTF_MOVIECAMERA. It owns the scene's one hand-mode movie camera: an entity of the
// running world that moves the view as the world's camera mover, made on the first request or
// show and made anew once the world has removed it. The screen holds the camera's limits, which
// scripts change and reset, answers the camera's questions, runs its fixed steps with the world's
// and shows the camera editor's small debug display.
#include "camera/MovieCamera.h"
#include "camera/MovieCameraHost.h"
#include "camera/MovieCameraSettings.h"
#include "core/link/LinkObserver.h"
#include "screens/Interface.h"
#include "world/update/StepTicker.h"

#include <string>
#include <vector>

class cGuiElement;
class cGuiLayer;

class GIMovieCamera : public GInterface, public cMovieCameraHost, public cLinkObserver, private cStepTicker {
public:
    static constexpr const char* kLimitsFile = "Scripts/datatables/MovieCamera.lua";

    // Reads the limits' defaults from the data table.
    GIMovieCamera();
    // The camera, when the world still has it, leaves the world with the screen.
    ~GIMovieCamera() override;

    // The screen of the running scene's in-game view, made and registered on the first request;
    // null without a running scene.
    static GIMovieCamera* Get();
    // Registers the screen and loads the debug layout.
    void Create() override;
    // The camera. While the screen is neither up nor asked for, the in-game view is first switched
    // to the movie camera for the controlled unit, the camera made when missing and the unit made
    // its target; after that the camera is handed out as it is (null once the world removed it).
    MovieCamera* GetCamera();
    // The in-game view switches to the movie camera for the entity, which the camera (made when
    // missing) takes as its target.
    void StartOnEntity(SEntity* entity);
    // Makes the camera once: an entity of the running world at the identity, the world's camera
    // mover and linked to this screen. Nothing without a world.
    void CreateCamera();
    // The camera while the world has it, else null.
    MovieCamera* ExistingCamera() const;
    // The linked camera went away: the next request makes a new one.
    void OnSubjectDeleted(cLinkHandle* subject) override { OnCameraGone(subject); }
    void OnSubjectFinished(cLinkHandle* subject) override { OnCameraGone(subject); }
    // Near plane the view's camera gets back when the screen goes.
    static constexpr float kNearPlane = 2.0f;
    // The requester slot of the input levels the camera's views set.
    static constexpr int32_t kInputRequester = 3;
    MovieCameraSettings& Settings() { return settings; }
    // The table "MovieCamera" of kLimitsFile: each key is the default and the current value of its
    // limit (a missing key reads as 0; a missing file keeps the built-in defaults).
    static void LoadLimits(MovieCameraSettings& limits);

    // Keeps the frame time the camera steps by while the game is paused (the camera moves itself
    // as an entity of the world); the editor's arrow and the deck position's name hide once their
    // time is up.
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
    bool DebugDisplay() override;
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
    // Hides the four elements of the debug layout and makes the camera.
    void OnShow() override;
    // The input requester's level goes back to 0, the view's camera gets the base field of view
    // and its near plane back, and the movie camera stops moving the view.
    void OnHide() override;

private:
    void LoadDebugLayout();
    void HideDebugElements();
    void OnCameraGone(cLinkHandle* subject);
    // Takes the camera out of the world (it stops being the camera mover first).
    void RemoveCamera();
    // One world step: the camera's advance, its kept state and its steering.
    void Tick(float dt) override;

    MovieCameraSettings settings;
    // The world owns the camera; the link clears this when it goes. Its handle is kept as linked:
    // a world deleted without telling its observers leaves no link, and then the camera is gone.
    MovieCamera* camera = nullptr;
    cLinkHandle* cameraHandle = nullptr;
    float frameTime = 0.0f;
};
