#include "units/ReconData.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "world/entity/ClearingEntityLink.h"

#include <cmath>

int32_t DetectionLevelOf(float value) {
    if (value < 0.25f) return DetectionLevel::kNone;
    if (value < 0.5f) return DetectionLevel::kDetected;
    return DetectionLevel::kIdentified;
}

namespace {

// Within [0, 1]; a value that is no number counts as 0.
float ClampValue(float value) {
    if (!(value > 0.0f)) return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

} // namespace

ReconState::ReconState() = default;
ReconState::~ReconState() = default;

SEntity* ReconState::Detector() const {
    return detector ? detector->Target() : nullptr;
}

void ReconState::ReplaceDetector(SEntity* unit) {
    if (unit == Detector()) return;
    detector.reset();
    if (unit) detector = std::make_unique<cClearingEntityLink>(unit);
}

void ReconState::Notify(int32_t before) {
    const int32_t after = EffectiveLevel();
    if (after != before && listener) listener->OnReconLevelChanged(listenerParty, before, after);
}

void ReconState::AddValue(float amount, bool add, SEntity* unit) {
    const int32_t before = EffectiveLevel();
    value = ClampValue(add ? value + amount : amount);
    level = DetectionLevelOf(value);
    ReplaceDetector(unit);
    Notify(before);
}

void ReconState::Reset() {
    const int32_t before = EffectiveLevel();
    value = 0.0f;
    level = DetectionLevel::kNone;
    detector.reset();
    Notify(before);
}

void ReconState::SetLevel(int32_t newLevel, SEntity* unit) {
    const int32_t before = EffectiveLevel();
    level = newLevel;
    ReplaceDetector(unit);
    Notify(before);
}

void ReconState::ForceLevel(int32_t newLevel) {
    const int32_t before = EffectiveLevel();
    forced = true;
    forcedLevel = newLevel;
    detector.reset();
    Notify(before);
}

void ReconState::ClearForced() {
    const int32_t before = EffectiveLevel();
    forced = false;
    Notify(before);
}

MReconData::MReconData() {
    for (int32_t party = 0; party < kPartyCount; ++party)
        states[party].SetListener(this, party);
}

MReconData::~MReconData() = default;

void MReconData::SaveRecon(cPropertySink& sink) const {
    for (int32_t party = 0; party < kPartyCount; ++party) {
        const ReconState& state = states[party];
        if (state.value == 0.0f && !state.forced) continue;
        sink.BeginTable(cPropertyKey::Index(party));
        sink.WriteField("value", cTypedValue::Float(state.value));
        if (state.forced) sink.WriteField("forcedLevel", cTypedValue::Int(state.forcedLevel));
        sink.EndTable();
    }
}

void MReconData::LoadRecon(cPropertyVisitor& visitor) {
    for (int32_t party = 0; party < kPartyCount; ++party) {
        if (!visitor.HasField(cPropertyKey::Index(party))) continue;
        ReconState& state = states[party];
        visitor.EnterTable(cPropertyKey::Index(party));
        float value = 0.0f;
        visitor.ReadOr("value", cTypedRef::Float(&value), cTypedValue::Float(0.0f));
        // A saved value is outside data: it is kept within the range every state holds to.
        state.value = ClampValue(value);
        state.level = DetectionLevelOf(state.value);
        if (visitor.HasField("forcedLevel")) {
            state.forced = true;
            visitor.Read("forcedLevel", cTypedRef::Int(&state.forcedLevel));
        }
        visitor.LeaveTable();
    }
}
