#include "screens/hud/LaunchFollow.h"

cLaunchFollow::sActions cLaunchFollow::Step(bool pressed, bool held, float dt, bool ready) {
    sActions out;
    if (pressed || (held && timer >= 0.0f)) {
        if (timer < 0.0f) {
            timer = dt;
            out.launch = true;
        } else {
            timer += dt;
            if (timer > kFollowDelay && ready) {
                out.follow = true;
                timer = -1.0f;
            }
        }
    } else if (timer >= 0.0f) {
        timer = -1.0f;
        out.letGo = true;
    }
    return out;
}
