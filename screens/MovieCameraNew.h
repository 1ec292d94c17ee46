#pragma once
// The position-list movie-camera screen (screen 55) of the in-game view, shown alone on layer 1 for
// the interface INTF_MOVIECAMERANEW: scripts hand its camera the records of a shot, and a host's
// clients slide their bars with the host's (MT_MOVCAM_BLACKBAR). Its camera is an entity of the
// running world that moves the view as the world's camera mover, made on the first request or
// show at the place of the view's camera, and made anew once the world has removed it. While it is
// shown the other screens stand aside and the game's movie flag is set.
#include "camera/MovieCameraNew.h"
#include "core/link/LinkObserver.h"
#include "screens/Interface.h"
#include "screens/Letterbox.h"
#include "units/cameras/MovieUnitCameras.h"
#include "world/update/StepTicker.h"

class SEntity;

class GIMovieCameraNew : public GInterface, public cLinkObserver, private cStepTicker {
public:
    static constexpr int32_t GIID_MOVIECAMERANEW = 55;
    // The input requester a session's shot raises to level 5 (the players watch the same shot), and
    // the movie cameras' own one, both put back to 0 when the screen goes.
    static constexpr int32_t kSessionInputRequester = 30;
    static constexpr int32_t kSessionInputLevel = 5;
    static constexpr int32_t kCameraInputRequester = 3;
    // The random streams every machine seeds alike at the start of a shot.
    static constexpr uint32_t kStreamOneSeed = 12345;
    static constexpr uint32_t kStreamZeroSeed = 54321;
    // The role ownership a local player's unit sends when a shot takes the view from it.
    static constexpr int32_t kReleasedRoles = 511;

    GIMovieCameraNew() : GInterface(GIID_MOVIECAMERANEW) {}
    // The camera, when the world still has it, leaves the world with the screen.
    ~GIMovieCameraNew() override;

    // The screen of the running scene's in-game view, made on the first request; null without a
    // running scene.
    static GIMovieCameraNew* Get();
    // Activates the screen for the controlled unit when it is not active yet, makes the camera when
    // missing and hands it out (null without a world).
    MovieCameraNew* GetCameraObject();
    // The start of a shot: both random streams seeded alike, the view switched to the position-list
    // camera for the entity, in a session the view held on the movie camera and the session's input
    // requester raised, the camera made, and a unit of the local player lets its roles go.
    void Activate(SEntity* entity);
    bool IsActivated() const { return activated; }
    // Makes the camera once: an entity of the running world at the view camera's place, the world's
    // camera mover and linked to this screen. Nothing without a world.
    void CreateCameraObject();
    // The camera while the world has it, else null.
    MovieCameraNew* ExistingCamera() const;
    // The linked camera went away: the next request activates the screen and makes a new one.
    void OnSubjectDeleted(cLinkHandle* subject) override { OnCameraGone(subject); }
    void OnSubjectFinished(cLinkHandle* subject) override { OnCameraGone(subject); }

    // Starts the bars moving in or out from where they stand; a session's host sends the change to
    // every player.
    void ShowBars();
    void HideBars();
    // The bars are coming in or stand in the picture.
    bool BarsIn() const { return bars.opening || (bars.barHeight > 0.0f && !bars.closing); }
    const GLetterbox& Bars() const { return bars; }

    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    // The bars' frame (the camera moves itself as an entity of the world).
    void Update(float time) override;

protected:
    // Activates the screen when it is not active, makes the camera, sets the game's movie flag and
    // moves the other screens aside.
    void OnShow() override;
    // The picture loses its bars, both input requesters go back to 0, the game's movie flag is
    // cleared, the other screens come back and the camera stops moving the view.
    void OnHide() override;

private:
    void OnCameraGone(cLinkHandle* subject);
    // Takes the camera out of the world (it stops being the camera mover first).
    void RemoveCamera();
    // The camera's world steps.
    void Tick(float dt) override;

    // The camera's game-camera records use them while it lives: the camera leaves the world (and
    // lets them go) before they do.
    cMovieUnitCameras unitCameras;
    // The world owns the camera; the link clears this when it goes.
    MovieCameraNew* camera = nullptr;
    cLinkHandle* cameraHandle = nullptr;
    bool activated = false;
    GLetterbox bars;
};
