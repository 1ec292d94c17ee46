#pragma once
// A ship's torpedo tubes split into those that point forward and those that point aft, listed once
// on first use, and what the submarine attack asks of them: how many are ready within a window,
// how soon the next is loaded, and the slowest torpedo.
#include <cstdint>
#include <vector>

class MGun;
class MShip;

class TorpedoTubes {
public:
    static constexpr float kNoReload = 3600.0f;
    static constexpr float kNoTorpedo = 3.4028235e38f;
    // The range of a ship without tubes.
    static constexpr float kNoTubeRange = 500.0f;

    explicit TorpedoTubes(MShip* ship) : ship(ship) {}

    // The tubes (the ship's torpedo mounts) by the sign of their forward axis along the ship's;
    // once.
    void ListTubes();
    int32_t CountReadyFore(float window);
    int32_t CountReadyAft(float window);
    int32_t CountReady(float window) { return CountReadyFore(window) + CountReadyAft(window); }
    float MinReloadFore();
    float MinReloadAft();
    // The first fore tube, else the first aft tube, else null.
    MGun* FirstTube();
    float SlowestTorpedoSpeed();
    // The first tube's torpedo range against a target of that speed; 500 without a tube.
    float TorpedoRange(float targetSpeed);

    // The range a torpedo of the speed and reach makes good against a target of the speed.
    static float RangeAgainst(float reach, float torpedoSpeed, float targetSpeed);

    std::vector<MGun*> fore;
    std::vector<MGun*> aft;
    float slowestSpeed = kNoTorpedo;
    bool listed = false;

private:
    static int32_t CountReady(const std::vector<MGun*>& tubes, float window);
    static float MinReload(const std::vector<MGun*>& tubes);

    MShip* ship;
};
