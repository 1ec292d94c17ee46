#pragma once
// Minimal: the view's flags, its requested interface, its scene-start, support-manager, messages,
// warnings and movie-camera screens; it lacks the other in-game screens, the unit cameras (its
// camera is the free camera, which starts at the scene's "FreeCamPos" and moves only when a script
// places it, unless a script has started the movie camera) and the entity that an interface is
// about.
//
// The in-game view: the screens of a running mission. It exists from mission loading to the
// scene's termination; everything that asks whether a scene runs tests g_InGameView.
#include "camera/FreeCamera.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "screens/Messages.h"
#include "screens/MovieCamera.h"
#include "screens/OverlayShortcut.h"
#include "screens/SceneInit.h"
#include "screens/SupportManager.h"
#include "screens/View.h"
#include "screens/Warnings.h"

#include <memory>

class SEntity;

class GVInGame : public GView {
public:
    GVInGame() = default;
    ~GVInGame() override = default;

    // Hides the support-manager screen when it is to be visible, else shows it (for the unit, or
    // for none); nothing without the screen. No other screen of the view blocks it yet.
    void ToggleSupportManager(SEntity* unit);
    // The scene-start screen's update while it is up, else the view's report to the automation.
    void Update(float time) override;

    // Makes the free camera, at the start frame of the scene just loaded.
    void Init() override;

    // The camera's world matrix and position: the movie camera's while it drives the view, else
    // the free camera's (the origin with no rotation without a camera).
    void GetCamera(cMatrix4& matrix, cVector3& position) const;

    // Set while a movie camera drives the view.
    bool movieCamera = false;
    // Set by the application switch "freecam".
    bool freeCamera = false;
    // The free camera's controller while the view has one (scripts place it), else null.
    std::unique_ptr<FreeCamera> freeCameraController;
    // The pause menu was asked for.
    bool pauseRequest = false;
    // The scene-start screen, while a loaded scene waits for the start.
    std::unique_ptr<GISceneInit> sceneStartScreen;
    // The order shortcut overlay, kept for the whole scene.
    std::unique_ptr<GIOverlayShortcut> overlayShortcut = std::make_unique<GIOverlayShortcut>();
    // The messages screen (the warnings' display while the view exists) and the warnings panel.
    std::unique_ptr<GIMessages> messages = std::make_unique<GIMessages>();
    std::unique_ptr<GIWarnings> warnings = std::make_unique<GIWarnings>();
    // The support-manager screen of the team modes.
    std::unique_ptr<GISupportManager> supportManager;
    // The movie-camera screen, made by the first movie-camera request of the scene.
    std::unique_ptr<GIMovieCamera> movieCameraScreen;
};

extern std::unique_ptr<GVInGame> g_InGameView;
