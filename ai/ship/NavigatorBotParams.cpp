#include "ai/ship/NavigatorBotParams.h"

#include "script/ScriptValue.h"

namespace {

float Element(const cScriptValue& table, const char* key, int32_t index, float defaultValue) {
    return table.Field(key).Index(index).ToFloatOr(defaultValue);
}

} // namespace

NavigatorBotLevel NavigatorBotLevel::Read(const cScriptValue& t) {
    NavigatorBotLevel level;
    level.subAttackDistMultiplier = t.Field("SubAttackDistMultiplier").ToFloat();
    // The prediction range has no default: a missing element reads as 0.
    level.predictTimeMin = t.Field("TorpedoPredict").Index(1).ToFloat();
    level.predictTimeMax = t.Field("TorpedoPredict").Index(2).ToFloat();
    level.predictReferenceLength = t.Field("TorpedoPredictReferenceLength").ToFloatOr(100.0f);
    level.observationTimeMin = Element(t, "TorpedoObservation", 1, 1.0f);
    level.observationTimeMax = Element(t, "TorpedoObservation", 2, 4.0f);
    level.observationSubAddon = t.Field("TorpedoObservationSubAddon").ToFloatOr(2.0f);
    level.speedErrorMin = Element(t, "TorpedoSpdErr", 1, 0.0f);
    level.speedErrorMax = Element(t, "TorpedoSpdErr", 2, 0.0f);
    return level;
}

std::unique_ptr<NavigatorBotParams> CreateNavigatorBotParams() {
    return std::make_unique<NavigatorBotParams>();
}

const NavigatorBotParams* GetNavigatorBotParams() {
    return dynamic_cast<const NavigatorBotParams*>(FindBotClass("NavigatorBot"));
}
