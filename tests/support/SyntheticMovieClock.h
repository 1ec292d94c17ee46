#pragma once
// Synthetic movies on a clock the test moves: while one of these lives, the movie layer makes its
// pictures itself (a movie needs only a file of that name) and reads the time from `now`, which
// starts at 0. Both settings go back to the real ones when it ends.
#include "platform/movie/Bink.h"

class cSyntheticMovieClock {
public:
    cSyntheticMovieClock() {
        now = 0.0;
        platform::BinkSetBackend(platform::eMovieBackend::kSynthetic);
        platform::BinkSetClock(Now);
    }
    ~cSyntheticMovieClock() {
        platform::BinkSetClock(nullptr);
        platform::BinkSetBackend(platform::eMovieBackend::kFfmpeg);
    }
    cSyntheticMovieClock(const cSyntheticMovieClock&) = delete;
    cSyntheticMovieClock& operator=(const cSyntheticMovieClock&) = delete;

    // Seconds.
    static inline double now = 0.0;

private:
    static double Now() { return now; }
};
