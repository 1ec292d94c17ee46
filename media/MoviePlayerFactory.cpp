#include "media/MoviePlayerFactory.h"

#include "core/Clock.h"
#include "media/BinkMovie.h"
#include "media/SoundSystem.h"
#include "platform/movie/Bink.h"

namespace {

double AppClockSeconds() {
    const cClock* clock = cClock::Instance();
    return clock ? static_cast<double>(clock->GetCurrent().Ticks()) / static_cast<double>(clock->GetCurrent().TicksPerSecond()) : 0.0;
}

// The movie layer follows the sound system of the moment: a movie opened after the sound system
// went plays silently.
void HookUpSound() {
    cSoundSystem* sound = cSoundSystem::Instance();
    platform::BinkSetSoundSystem(sound ? sound->Library() : nullptr);
}

} // namespace

cMoviePlayerFactory::cMoviePlayerFactory() {
    platform::BinkSetClock(AppClockSeconds);
}

cMoviePlayerFactory::~cMoviePlayerFactory() {
    platform::BinkSetClock(nullptr);
}

cMoviePlayer* cMoviePlayerFactory::CreateMovie(bool) {
    HookUpSound();
    return new cBinkMovie();
}

cMoviePlayer* CreateMovieAnyway(bool fullScreen) {
    if (cMoviePlayerFactory* factory = cMoviePlayerFactory::Instance()) return factory->CreateMovie(fullScreen);
    HookUpSound();
    return new cBinkMovie();
}
