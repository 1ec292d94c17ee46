#pragma once
// Minimal: it owns the position-list camera and runs its frames and steps, and slides its black
// bars; it lacks the "GUI_movie" layout that draws the bars, making the camera the view's camera
// and moving the other screens aside.
//
// The position-list movie-camera screen (screen 55) of the in-game view: scripts hand its camera
// the records of a shot; a host's clients slide their bars with the host's.
#include "camera/MovieCameraNew.h"
#include "screens/Interface.h"
#include "world/update/StepTicker.h"

#include <memory>

class GIMovieCameraNew : public GInterface, private cStepTicker {
public:
    static constexpr int32_t GIID_MOVIECAMERANEW = 55;
    // The bars take this long to slide fully in or out.
    static constexpr float kBarTime = 1.0f;

    GIMovieCameraNew() : GInterface(GIID_MOVIECAMERANEW) {}
    ~GIMovieCameraNew() override;

    // The screen of the running scene's in-game view, made on the first request; null without a
    // running scene.
    static GIMovieCameraNew* Get();
    // The camera, made at the identity transform when there is none yet.
    MovieCameraNew* GetCameraObject();
    MovieCameraNew* ExistingCamera() const { return camera.get(); }

    // Starts sliding the bars in or out from where they stand.
    void SlideBars(bool in);
    // 0 with the bars out of the picture, kBarTime with them fully in.
    float BarProgress() const { return barProgress; }
    bool BarsIn() const { return barsIn; }

    void Update(float time) override;

private:
    void Tick(float dt) override;

    std::unique_ptr<MovieCameraNew> camera;
    float barProgress = 0.0f;
    bool barsIn = false;
};
