#include "units/debris/ShipExplosion.h"

#include "core/Singleton.h"
#include "core/random/RandomThreads.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/debris/ShipPartClass.h"

#include <climits>
#include <cstdio>

namespace {

// The highest part key read is "Part98".
constexpr int32_t kPartKeys = 99;

// The records point into the ship-part class registry, a singleton: they are kept by one too, so
// that both go when the singletons are destroyed. A list that outlived them would hand the next
// game's bursts classes already freed.
class cShipExplosionList : public cSingleton<cShipExplosionList> {
public:
    std::vector<std::unique_ptr<MShipExplosion>> records;
};

std::vector<std::unique_ptr<MShipExplosion>>& Explosions() {
    return cShipExplosionList::GetOrCreate()->records;
}

cScriptValue ScriptEntry(int32_t index) {
    cScriptContext* context = GetGameScriptContext();
    if (!context || !context->State()) return cScriptValue();
    char key[16];
    std::snprintf(key, sizeof key, "%d", static_cast<int>(index));
    return context->Globals().Field("ShipExplosion").Field(key);
}

int32_t ReadInt(const cScriptValue& value) {
    return value.IsNumber() ? value.ToInt() : 0;
}

} // namespace

MShipExplosion* MShipExplosion::Get(int32_t index, bool createMissing) {
    for (const auto& explosion : Explosions())
        if (explosion->index == index) return explosion.get();
    const cScriptValue entry = ScriptEntry(index);
    if (!entry.IsTable() && !createMissing) return nullptr;
    auto explosion = std::make_unique<MShipExplosion>();
    explosion->index = index;
    if (entry.IsTable()) {
        const cScriptValue count = entry.Field("PartsNum");
        if (count.IsTable()) {
            explosion->partCount[0] = ReadInt(count.Index(1));
            explosion->partCount[1] = ReadInt(count.Index(2));
        }
        for (int32_t j = 0; j < kPartKeys; ++j) {
            char key[16];
            std::snprintf(key, sizeof key, "Part%d", static_cast<int>(j));
            const cScriptValue value = entry.Field(key);
            if (!value.IsTable()) continue;
            auto part = std::make_unique<MShipExplosionPart>();
            const int32_t weight = ReadInt(value.Field("Weight"));
            part->weight = weight > 0 ? weight : 0;
            cString className;
            value.Field("Class").ToStringOr(className, "");
            part->shipPartClass = MShipPartClass::Get(className);
            explosion->totalWeight =
                part->weight > INT32_MAX - explosion->totalWeight ? INT32_MAX : explosion->totalWeight + part->weight;
            explosion->parts.push_back(std::move(part));
        }
    }
    Explosions().push_back(std::move(explosion));
    return Explosions().back().get();
}

const MShipExplosionPart* MShipExplosion::PickPart() const {
    if (parts.empty()) return nullptr;
    int64_t r = static_cast<int64_t>(RandomFloat(0, 0.0f, static_cast<float>(totalWeight)));
    for (const auto& part : parts) {
        if (r < part->weight) return part.get();
        r -= part->weight;
    }
    return parts.back().get();
}

void LoadShipExplosions() {
    for (int32_t index = 0; MShipExplosion::Get(index, false); ++index) {
    }
}

void ClearShipExplosions() {
    if (auto* list = cShipExplosionList::Instance()) list->records.clear();
}

int32_t ShipExplosionCount() {
    const auto* list = cShipExplosionList::Instance();
    return list ? static_cast<int32_t>(list->records.size()) : 0;
}
