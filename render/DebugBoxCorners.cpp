#include "render/DebugBoxCorners.h"

namespace {

constexpr float kA = 0.995f;

} // namespace

const float DebugBoxCorners[8][3] = {{-kA, -kA, 0.0f}, {kA, -kA, 0.0f}, {-kA, kA, 0.0f}, {kA, kA, 0.0f},
                                     {-kA, -kA, kA},   {kA, -kA, kA},   {-kA, kA, kA},   {kA, kA, kA}};

const uint16_t kDebugBoxEdges[24] = {0, 1, 1, 3, 3, 2, 2, 0, 4, 5, 5, 7, 7, 6, 6, 4, 0, 4, 1, 5, 3, 7, 2, 6};
