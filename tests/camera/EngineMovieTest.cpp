#include "camera/EngineMovie.h"

#include "app/Game.h"

#include <gtest/gtest.h>

TEST(EngineMovieTest, TheMovieFileSitsBesideTheSceneFile) {
    EXPECT_STREQ(GGame::MovieFileOf(cString("Scripts\\missions\\USN\\07_Harbor.scn")).CStr(),
                 "Scripts\\missions\\USN\\07_Harbor.ema");
    EXPECT_STREQ(GGame::MovieFileOf(cString("a.b/demo")).CStr(), "a.ema");
    EXPECT_STREQ(GGame::MovieFileOf(cString("demo")).CStr(), "demo.ema");
}

TEST(EngineMovieTest, AMissingFileFailsAndNeverPlays) {
    EngineMovie movie;
    movie.Load(cString("no/such/movie.ema"));
    EXPECT_EQ(movie.State(), EngineMovie::kStateFailed);
    movie.Start();
    movie.Advance(1.0f);
    movie.End();
    EXPECT_EQ(movie.State(), EngineMovie::kStateFailed);
}
