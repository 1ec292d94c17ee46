#pragma once
// The Capture coordinator's greedy choice of which group goes to which point. Each round the
// pair with the best mix of the point's strategic gain and the group's worth against it wins;
// the point's need shrinks by the group's cost, and a point whose need is covered takes no more
// groups. Kept apart from the coordinator so the choice can be weighed on plain numbers.
#include <cstddef>
#include <vector>

struct AiParamBlock;

class CapturePairing {
public:
    struct Point {
        float gain = 0.0f;
        float requirement = 0.0f;
    };
    struct Group {
        float cost = 0.0f;
        // The group's worth against each point, by point index; missing entries count as 0.
        std::vector<float> values;
    };
    struct Pair {
        size_t point;
        size_t group;
    };

    // Pairs groups with points in the order they were chosen. `points` keep the need still open;
    // `weight` is the share of the strategic gain in a pair's score.
    static std::vector<Pair> Assign(std::vector<Point>& points, const std::vector<Group>& groups, float weight);
    // How much more a group values the point it already works on, by its distance to the point.
    static float KeepMultiplier(const AiParamBlock& p, float distance);
    // Seconds between two reinforcement requests, shrinking as the coordinator's time goes on.
    static float SpawnDelay(const AiParamBlock& p, float elapsed);
};
