#include "camera/EngineMovie.h"

#include "files/FileSystem.h"

void EngineMovie::Load(const cString& file) {
    path = file;
    cFileSystem* fs = GetFileSystem();
    state = fs && fs->FileExists(file) ? kStateLoaded : kStateFailed;
}

void EngineMovie::Start() {
    if (state != kStateLoaded) return;
    state = kStatePlaying;
    time = 0.0f;
}

void EngineMovie::Advance(float dt) {
    if (state != kStatePlaying) return;
    time += dt;
    // No tracks are read, so the movie has nothing left to play.
    state = kStateEnd;
}

void EngineMovie::Stop() {
    if (state == kStatePlaying) state = kStateStopped;
}

void EngineMovie::End() {
    if (state != kStateFailed) state = kStateEnd;
}
