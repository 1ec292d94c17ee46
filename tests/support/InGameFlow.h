#pragma once
// A game with a loaded scene for the tests of unit code: the units' messages go nowhere without a
// game object (as before the game exists in the process), so a test whose units must see their own
// messages take effect holds one of these. It gives the test's world (made here when the test has
// none) a flow in the loaded-scene state, where a posted message is applied at once, and takes it
// away again at the end.
#include "support/StubGameFlow.h"
#include "world/GameWorld.h"
#include "world/Playfield.h"

#include <memory>

class cInGameFlow {
public:
    cInGameFlow() {
        if (!g_World) {
            ownWorld = std::make_unique<GameWorld>();
            // A playfield without end: the test's units are never in a border zone.
            ownWorld->playfield.Setup(cPlayfield::kModes, {}, 1e7f, 1e7f);
        }
        world = g_World;
        flow.state = cGameFlow::kStateSceneLoaded;
        if (!world->flow) world->flow = &flow;
    }
    ~cInGameFlow() {
        if (world->flow == &flow) world->flow = nullptr;
    }
    // A world the test makes for itself takes the flow too.
    void Join(GameWorld& other) { other.flow = &flow; }
    cInGameFlow(const cInGameFlow&) = delete;
    cInGameFlow& operator=(const cInGameFlow&) = delete;

    cStubGameFlow flow;

private:
    // Declared after the flow: the world goes first, while the flow it may point at still exists.
    std::unique_ptr<GameWorld> ownWorld;
    GameWorld* world = nullptr;
};
