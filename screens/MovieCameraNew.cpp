#include "screens/MovieCameraNew.h"

#include "screens/views/InGameView.h"

#include <algorithm>

GIMovieCameraNew::~GIMovieCameraNew() {
    Unregister();
}

GIMovieCameraNew* GIMovieCameraNew::Get() {
    if (!g_InGameView) return nullptr;
    if (!g_InGameView->movieCameraNewScreen) g_InGameView->movieCameraNewScreen = std::make_unique<GIMovieCameraNew>();
    return g_InGameView->movieCameraNewScreen.get();
}

MovieCameraNew* GIMovieCameraNew::GetCameraObject() {
    if (!camera) {
        // The hand-mode screen answers the camera's questions of input, ground and scripts.
        camera = std::make_unique<MovieCameraNew>(GIMovieCamera::Get());
        Register(true);
    }
    return camera.get();
}

void GIMovieCameraNew::SlideBars(bool in) {
    barsIn = in;
    // A slide starts from where the bars stand, never from beyond either end.
    barProgress = std::clamp(barProgress, 0.0f, kBarTime);
}

void GIMovieCameraNew::Update(float time) {
    barProgress = std::clamp(barProgress + (barsIn ? time : -time), 0.0f, kBarTime);
    if (camera) camera->UpdateCamera(time);
}

void GIMovieCameraNew::Tick(float dt) {
    if (!camera) return;
    camera->Step(dt);
    camera->PostStep(dt);
}
