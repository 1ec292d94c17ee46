// The game time: each frame the frame time becomes the game frame time, by which the world, the
// screens that run on game time and the drawing hooks advance. Single play caps a frame at 0.05 s,
// lets four developer actions speed up, slow down or single-step time and stands still while paused;
// a multiplayer match takes the session's time and its time-scale factor instead.
#include "app/Game.h"

#include "core/DebugLog.h"
#include "media/InputActionMap.h"
#include "world/update/WorldClock.h"

#include <cmath>

namespace {

// The cap of a single-play frame, compared in double precision against the float nearest 0.05.
constexpr double kSinglePlayCap = 0.05000000074505806;
constexpr float kSinglePlayFrame = 0.05f;
// A session's frame before its first world step.
constexpr float kSessionStartCap = 0.25f;
constexpr float kPausedStep = 1.0f / 30.0f;
constexpr int32_t kFastAction = 9;
constexpr int32_t kFasterAction = 10;
constexpr int32_t kStepAction = 11;
constexpr int32_t kSlowAction = 12;

} // namespace

float GGame::CountdownClock() {
    return GetWorldClock().worldTime;
}

void GGame::UpdateGameTime(float& t) {
    // A frame time that is not a number, infinite or negative would stay in the game clock and the
    // world's accumulator for good (and an infinite one would never be stepped off): it counts as 0.
    if (!std::isfinite(t) || t < 0.0f) {
        if (!badFrameTimeReported) {
            DebugPrintf("GGame::UpdateGameTime: frame time %f treated as 0", static_cast<double>(t));
            badFrameTimeReported = true;
        }
        t = 0.0f;
    }

    const int32_t mode = world.session.Mode();
    bool multiplayerPath = mode == MMultiPlayer::kModeClient;
    if (mode == MMultiPlayer::kModeHost) {
        int32_t humans = 0;
        for (const PlayerRecord* record : world.players)
            if (record && record->IsHuman()) ++humans;
        multiplayerPath = humans >= 2;
    }
    if (mode != MMultiPlayer::kModeNone) {
        if (state == kStateInGame) t = world.session.AdjustFrameTime(t);
        if (t > kSessionStartCap && WorldStepCount() == 0) t = kSessionStartCap;
    }

    if (multiplayerPath) {
        t *= world.session.clientTimeScale;
        if (!std::isfinite(t) || t < 0.0f) t = 0.0f;
        frameTime = t;
        gameFrameTime = t;
        world.gameTime += t;
        return;
    }

    if (static_cast<double>(t) > kSinglePlayCap) t = kSinglePlayFrame;
    frameTime = t;
    gameFrameTime = t;
    world.gameTime += t;

    const cInputActionMap* input = GetInputManager();
    if (input->IsActionActive(kFastAction)) {
        gameFrameTime *= 10.0f;
    } else if (input->IsActionActive(kFasterAction)) {
        gameFrameTime *= 30.0f;
    } else if (input->IsActionActive(kSlowAction)) {
        gameFrameTime = t * 0.3f;
    }
    if (paused) {
        gameFrameTime = 0.0f;
        if (input->IsActionDown(kStepAction)) gameFrameTime = kPausedStep;
    }
}
