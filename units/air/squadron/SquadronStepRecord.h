#pragma once
// What a squadron's pilots ask of it and read from it while a batch of the world step runs, each
// on its own worker.
// Followers that take up the follow state in one pass each want the formation set and the slots
// dealt again, and dealing them rewrites every plane's slot: inside a batch each pilot leaves its
// wish in the record under its own place, and the serial point after the batch carries the wishes
// out in place order, leader first (a later place's formation wins), then deals the slots once.
// Outside a batch the wish is carried out at once.
//
// The leader's pilot chooses the squadron's travel altitude, and whether the leaders fly a random
// part below it, when it takes up a move or an attack, and a torpedo attack's release altitude and
// distance cap, while the other pilots fly by them: inside a batch every pilot reads them as the
// serial point before the batch published them.
#include "world/update/StepPublisher.h"

#include <array>
#include <atomic>
#include <cstdint>

class MPlaneSquadron;
class SEntity;

class MSquadronStepRecord : public cStepPublisher {
public:
    explicit MSquadronStepRecord(MPlaneSquadron& squadron);

    // The asker (a plane of the squadron, or null) wants the formation kind and the slots dealt.
    void RequestFormation(int32_t kind, const SEntity* asker);
    void Publish() override;

    // The squadron's travelAltitude and enableAltRandom as the pilots read them.
    float TravelAltitude() const;
    bool AltitudeRandomEnabled() const;
    // The squadron's torpedoReleaseAltitude and torpedoFarDistanceCap as the pilots read them.
    float TorpedoReleaseAltitude() const;
    float TorpedoFarDistanceCap() const;

private:
    static constexpr int32_t kAskers = 6;
    void ApplyFormationRequests();

    MPlaneSquadron& squadron;
    // Per place, the last formation kind asked for in the batch; the last entry is for askers
    // outside the squadron. 0: none.
    std::array<std::atomic<int32_t>, kAskers> formationRequests{};
    float publishedTravelAltitude = 0.0f;
    bool publishedAltitudeRandom = true;
    float publishedTorpedoReleaseAltitude = -1.0f;
    float publishedTorpedoFarDistanceCap = 9999.0f;
};
