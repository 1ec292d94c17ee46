#include "screens/Fmv.h"

std::unique_ptr<GIFmv> g_MovieScreen;

void GIFmv::Play(const cString& name, float start) {
    movieName = name;
    startTime = start;
    playing = true;
}

void GIFmv::Stop() {
    playing = false;
}

void GIFmv::Update(float time) {
    if (!playing) return;
    playing = false;
    // The callback may delete or replace this screen: it runs last.
    if (finished) {
        std::function<void()> callback = finished;
        callback();
    }
}
