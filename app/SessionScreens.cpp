#include "app/SessionScreens.h"

#include "camera/MovieCamera.h"
#include "camera/MovieCameraInterpolator.h"
#include "media/MusicManager.h"
#include "net/MultiPlayer.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/MissionMsgs.h"
#include "net/messages/SessionMsgs.h"
#include "screens/Counters.h"
#include "screens/MovieCamera.h"
#include "screens/MovieCameraNew.h"
#include "screens/views/InGameView.h"
#include "world/ObjectIds.h"
#include "world/update/WorldClock.h"

namespace {

SEntity* EntityOf(uint16_t id) {
    return id ? GetObjectById(id) : nullptr;
}

MovieCamera* Camera() {
    GIMovieCamera* screen = GIMovieCamera::Get();
    return screen ? screen->GetCamera() : nullptr;
}

} // namespace

float ReceivedRecordDelay(int32_t messageTick) {
    // A message built here carries no tick: it is not late.
    if (messageTick == 0) return 0.0f;
    return static_cast<float>(messageTick - GetWorldClock().stepCounter) * WorldClock::kStep;
}

bool ApplySessionScreenMessage(MMultiMsg& message) {
    if (const auto* selection = dynamic_cast<const MMultiSelectUnitMsg*>(&message)) {
        // The session hands over only the local player's selections.
        if (g_InGameView && g_InGameView->selector) g_InGameView->selector->SetPendingNetId(selection->unitId);
        return true;
    }
    if (const auto* counter = dynamic_cast<const MCounterMsg*>(&message)) {
        if (GICounters* screen = GICounters::Get()) screen->ApplyCounter(*counter);
        return true;
    }
    if (const auto* fade = dynamic_cast<const MBlackoutMsg*>(&message)) {
        if (g_InGameView && g_InGameView->messages)
            g_InGameView->messages->ApplyRemoteBlackout(fade->first, fade->second);
        return true;
    }
    if (const auto* bars = dynamic_cast<const MMovCamBlackBarMsg*>(&message)) {
        // Both cut-scene screens move their bars with the host's.
        if (GIMovieCameraNew* screen = GIMovieCameraNew::Get())
            bars->blackBars ? screen->ShowBars() : screen->HideBars();
        if (GIEngineMovieCamera* screen = GIEngineMovieCamera::Get())
            bars->blackBars ? screen->ShowBars() : screen->HideBars();
        return true;
    }
    if (const auto* factor = dynamic_cast<const MMovCamSetDeviationFactorMsg*>(&message)) {
        if (GIMovieCamera* screen = GIMovieCamera::Get()) screen->Settings().deviationFactor = factor->factor;
        return true;
    }
    if (const auto* targeted = dynamic_cast<const MMovCamHandModeTargetedMsg*>(&message)) {
        if (MovieCamera* camera = Camera())
            camera->SetHandModeTargeted(EntityOf(targeted->unitId), targeted->first, targeted->second);
        return true;
    }
    if (const auto* polar = dynamic_cast<const MMovCamRefPosModePolarMsg*>(&message)) {
        if (MovieCamera* camera = Camera())
            camera->SetRefPosPolar(EntityOf(polar->unitId), polar->polar.x, polar->polar.y, polar->polar.z, polar->flag,
                                   polar->value, "");
        return true;
    }
    if (const auto* radius = dynamic_cast<const MMovCamRefPosModeRadiusMsg*>(&message)) {
        if (MovieCamera* camera = Camera())
            camera->SetRefPosRadius(EntityOf(radius->unitId), radius->radius, radius->flag, radius->value, "");
        return true;
    }
    if (const auto* walk = dynamic_cast<const MMovCamPathWalkPathPointPropertyMsg*>(&message)) {
        if (MovieCamera* camera = Camera()) camera->StartPathWalkFromRecords(walk->points, walk->time, walk->cut, "");
        return true;
    }
    if (auto* added = dynamic_cast<MMovCamNewAddPositionMsg*>(&message)) {
        // The host's record joins this machine's shot as if added when the host added it: its
        // start moves back by the message's age (the session only hands it to clients).
        GIMovieCameraNew* screen = added->record ? GIMovieCameraNew::Get() : nullptr;
        if (MovieCameraNew* camera = screen ? screen->GetCameraObject() : nullptr)
            camera->InsertReceivedPosition(std::move(added->record), ReceivedRecordDelay(added->tick));
        return true;
    }
    if (const auto* ramp = dynamic_cast<const MMovCamAddInterpolatorMsg*>(&message)) {
        MovieCameraInterpolator interpolator;
        interpolator.Init(static_cast<int32_t>(ramp->kind), ramp->values[0], ramp->values[1], ramp->values[2],
                          ramp->values[3]);
        if (MovieCamera* camera = Camera()) camera->AddInterpolator(interpolator);
        return true;
    }
    return false;
}

void RegisterSessionScreenHandlers(MMultiPlayer& session) {
    // The host's music level plays on its clients.
    session.SetKindHandler(MT_MUSICCONTROL_SETLEVEL, [&session](MMultiMsg& message, int32_t&) {
        if (session.Mode() == MMultiPlayer::kModeHost) return;
        if (cMusicManager* music = cMusicManager::Instance())
            music->RequestMusic(static_cast<int32_t>(static_cast<const MMusicControlSetLevelMsg&>(message).level));
    });
}
