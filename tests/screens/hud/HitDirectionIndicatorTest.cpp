// The edge flashes: a hit from outside the view lights the edge it came from, a hit from straight
// behind counts to the side of its yaw's sign, and the flashes fade by 4 a second and are cleared
// while the indicator is inactive.
#include "screens/hud/HitDirectionIndicator.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <gtest/gtest.h>

namespace {

// 90 degrees of view.
constexpr float kIndicatorFov = 1.5707964f;

} // namespace

TEST(HitDirectionIndicatorTest, AHitOutsideTheViewFlashesTheEdgeItCameFrom) {
    // A camera 100 m up at x 50, looking along +z.
    cMatrix4 camera;
    camera.SetTranslation(cVector3{50.0f, 100.0f, 0.0f});
    const struct {
        cVector3 point;
        int32_t edge;
    } cases[] = {
        {{50.0f, 100.0f, 40.0f}, -1},
        // 60 degrees to the right: past the half view of 45.
        {{50.0f + 17.32f, 100.0f, 10.0f}, cHitDirectionIndicator::kRight},
        {{50.0f - 17.32f, 100.0f, 10.0f}, cHitDirectionIndicator::kLeft},
        // Steeply above and below: the pitch is larger than the yaw.
        {{51.0f, 130.0f, 10.0f}, cHitDirectionIndicator::kTop},
        {{51.0f, 70.0f, 10.0f}, cHitDirectionIndicator::kBottom},
        // Straight behind: yaw near +-180 degrees, the side by its sign.
        {{50.001f, 100.0f, -40.0f}, cHitDirectionIndicator::kRight},
        {{49.999f, 100.0f, -40.0f}, cHitDirectionIndicator::kLeft},
    };
    for (const auto& c : cases) {
        cHitDirectionIndicator indicator;
        EXPECT_EQ(indicator.ReportHit(c.point, camera, kIndicatorFov), c.edge) << c.point.x << "," << c.point.y;
        if (c.edge >= 0) {
            EXPECT_FLOAT_EQ(indicator.Intensity(c.edge), 1.5f);
        }
    }
}

TEST(HitDirectionIndicatorTest, FlashesFadeByFourASecondAndAnInactiveIndicatorClearsThem) {
    cHitDirectionIndicator indicator;
    indicator.Flash(cHitDirectionIndicator::kTop);
    indicator.Update(0.1f);
    EXPECT_FLOAT_EQ(indicator.Intensity(cHitDirectionIndicator::kTop), 1.5f * 0.6f);
    indicator.Update(0.1f);
    EXPECT_FLOAT_EQ(indicator.Intensity(cHitDirectionIndicator::kTop), 1.5f * 0.6f * 0.6f);
    EXPECT_FLOAT_EQ(indicator.Intensity(cHitDirectionIndicator::kLeft), 0.0f);
    indicator.Disable();
    indicator.Update(0.0f);
    EXPECT_FLOAT_EQ(indicator.Intensity(cHitDirectionIndicator::kTop), 0.0f);
}
