#include "units/air/squadron/SquadronStepRecord.h"

#include "units/air/PlaneSquadron.h"

static_assert(MPlaneSquadron::kPlaces < 6, "a place of its own for each plane and one for outsiders");

MSquadronStepRecord::MSquadronStepRecord(MPlaneSquadron& squadron)
    : squadron(squadron), publishedTravelAltitude(squadron.travelAltitude),
      publishedAltitudeRandom(squadron.enableAltRandom),
      publishedTorpedoReleaseAltitude(squadron.torpedoReleaseAltitude),
      publishedTorpedoFarDistanceCap(squadron.torpedoFarDistanceCap) {
    Register();
}

void MSquadronStepRecord::RequestFormation(int32_t kind, const SEntity* asker) {
    if (!InStepBatch()) {
        squadron.SetFormation(kind);
        squadron.AssignFormationSlots();
        return;
    }
    const int32_t place = squadron.IndexOfPlane(asker);
    // A kind of 0 would read as no request: SetFormation takes it as 1 anyway.
    const int32_t wanted = kind == 0 ? 1 : kind;
    formationRequests[static_cast<size_t>(place >= 0 ? place : kAskers - 1)].store(wanted, std::memory_order_relaxed);
}

void MSquadronStepRecord::ApplyFormationRequests() {
    bool asked = false;
    for (auto& request : formationRequests) {
        const int32_t kind = request.exchange(0, std::memory_order_relaxed);
        if (kind == 0) continue;
        squadron.SetFormation(kind);
        asked = true;
    }
    if (asked) squadron.AssignFormationSlots();
}

void MSquadronStepRecord::Publish() {
    ApplyFormationRequests();
    publishedTravelAltitude = squadron.travelAltitude;
    publishedAltitudeRandom = squadron.enableAltRandom;
    publishedTorpedoReleaseAltitude = squadron.torpedoReleaseAltitude;
    publishedTorpedoFarDistanceCap = squadron.torpedoFarDistanceCap;
}

float MSquadronStepRecord::TravelAltitude() const {
    return InStepBatch() ? publishedTravelAltitude : squadron.travelAltitude;
}

bool MSquadronStepRecord::AltitudeRandomEnabled() const {
    return InStepBatch() ? publishedAltitudeRandom : squadron.enableAltRandom;
}

float MSquadronStepRecord::TorpedoReleaseAltitude() const {
    return InStepBatch() ? publishedTorpedoReleaseAltitude : squadron.torpedoReleaseAltitude;
}

float MSquadronStepRecord::TorpedoFarDistanceCap() const {
    return InStepBatch() ? publishedTorpedoFarDistanceCap : squadron.torpedoFarDistanceCap;
}
