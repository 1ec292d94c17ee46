#include "units/AirBaseRunway.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

// The runways made so far; read by the landing-site search of the step jobs, changed only as
// runways are made and go.
std::mutex& RunwayLock() {
    static std::mutex lock;
    return lock;
}

std::vector<AirBaseRunway*>& Runways() {
    static std::vector<AirBaseRunway*> runways;
    return runways;
}

} // namespace

AirBaseRunway::AirBaseRunway(SEntity* base, int32_t party, const cMatrix4& frame, float length, float width,
                             bool carrier)
    : base(base), party(party), frame(frame), length(length), width(width), carrier(carrier) {
    std::lock_guard<std::mutex> guard(RunwayLock());
    Runways().push_back(this);
}

AirBaseRunway::~AirBaseRunway() {
    std::lock_guard<std::mutex> guard(RunwayLock());
    std::vector<AirBaseRunway*>& runways = Runways();
    runways.erase(std::remove(runways.begin(), runways.end(), this), runways.end());
}

AirBaseRunway* AirBaseRunway::FindNearest(int32_t party, const cVector3& position, float& distance) {
    std::lock_guard<std::mutex> guard(RunwayLock());
    AirBaseRunway* best = nullptr;
    distance = 0.0f;
    for (AirBaseRunway* runway : Runways()) {
        if (runway->party != party || !runway->usable) continue;
        const cVector3 d = position - runway->frame.Translation();
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (!best || length < distance) {
            best = runway;
            distance = length;
        }
    }
    return best;
}

float AirBaseRunway::Direction() const {
    const cVector3 along = frame.Axis(2);
    float h = std::atan2(along.x, along.z);
    if (h < 0.0f) h += 6.2831853f;
    return h;
}

cVector3 AirBaseRunway::ToRunwayFrame(const cVector3& position) const {
    const cVector3 d = position - frame.Translation();
    auto dot = [](const cVector3& a, const cVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    return {dot(d, frame.Axis(0)), dot(d, frame.Axis(1)), dot(d, frame.Axis(2))};
}

bool AirBaseRunway::ZoneTest(const cVector3& position, float& distance) const {
    const cVector3 local = ToRunwayFrame(position);
    if (std::fabs(local.x) > 0.5f * width || std::fabs(local.z) > 0.5f * length) return false;
    distance = local.y;
    return true;
}
