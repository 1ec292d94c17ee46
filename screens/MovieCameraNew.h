#pragma once
// Minimal: it owns the position-list camera and runs its frames and steps, and its letterbox bars;
// it lacks making the camera the view's camera, the activation's random seeds and input layer.
//
// The position-list movie-camera screen (screen 55) of the in-game view: scripts hand its camera
// the records of a shot; a host's clients slide their bars with the host's (MT_MOVCAM_BLACKBAR).
#include "camera/MovieCameraNew.h"
#include "screens/Interface.h"
#include "screens/Letterbox.h"
#include "units/cameras/MovieUnitCameras.h"
#include "world/update/StepTicker.h"

#include <memory>

class GIMovieCameraNew : public GInterface, private cStepTicker {
public:
    static constexpr int32_t GIID_MOVIECAMERANEW = 55;
    GIMovieCameraNew() : GInterface(GIID_MOVIECAMERANEW) {}
    ~GIMovieCameraNew() override;

    // The screen of the running scene's in-game view, made on the first request; null without a
    // running scene.
    static GIMovieCameraNew* Get();
    // The camera, made at the identity transform when there is none yet.
    MovieCameraNew* GetCameraObject();
    MovieCameraNew* ExistingCamera() const { return camera.get(); }

    // Starts the bars moving in or out from where they stand; a session's host sends the change to
    // every player.
    void ShowBars();
    void HideBars();
    // The bars are coming in or stand in the picture.
    bool BarsIn() const { return bars.opening || (bars.barHeight > 0.0f && !bars.closing); }
    const GLetterbox& Bars() const { return bars; }

    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    void Update(float time) override;

protected:
    // The shot has the picture to itself: the other screens stand aside while it is shown, and the
    // game's movie flag is set.
    void OnShow() override;
    void OnHide() override;

private:
    void Tick(float dt) override;

    // Before the camera: its game-camera records use them until it goes.
    cMovieUnitCameras unitCameras;
    std::unique_ptr<MovieCameraNew> camera;
    GLetterbox bars;
};
