// The position-list camera's screen holds the game's movie flag while it is shown, and gives it
// back when it goes during the shot (a scene that ends mid-shot).
#include "screens/MovieCameraNew.h"

#include "support/StubGameFlow.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MovieCameraNewScreen, TheGamesMovieFlagFollowsTheScreenAndGoesWithAShownOne) {
    GameWorld world;
    cStubGameFlow flow;
    world.flow = &flow;
    {
        GIMovieCameraNew screen;
        screen.Hide();
        EXPECT_TRUE(flow.movieModes.empty()) << "hiding a hidden screen leaves the flag alone";
        screen.Show();
        EXPECT_TRUE(flow.IsMovieMode());
        screen.Hide();
        EXPECT_FALSE(flow.IsMovieMode());
        screen.Show();
    }
    EXPECT_EQ(flow.movieModes, (std::vector<bool>{true, false, true, false}));
    { GIMovieCameraNew hidden; }
    EXPECT_EQ(flow.movieModes.size(), 4u) << "a hidden screen's going leaves the flag alone";
    world.flow = nullptr;
}
