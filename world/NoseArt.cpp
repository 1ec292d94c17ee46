#include "world/NoseArt.h"

#include "net/PlayerRecord.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <string>

namespace {

constexpr const char* kNoseArtFolder = "models/Textures/noseart/";

} // namespace

cString NoseArtTexturePath(int32_t index) {
    cScriptContext* context = GetGameScriptContext();
    if (!context || !context->State()) return cString();
    const std::string path = "NoseArt." + std::to_string(index) + ".Texture";
    cScriptValue value;
    bool found = false;
    context->Globals().FieldPath(value, path.c_str(), found);
    if (!found || !value.IsString()) return cString();
    return cString(kNoseArtFolder).Concat(value.ToText());
}

cString NoseArtSlotPath(const PlayerRecord& record, int32_t slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(record.customisation.size())) return cString();
    return NoseArtTexturePath(record.customisation[static_cast<size_t>(slot)]);
}

cString PlayerNoseArtPath(const PlayerRecord& record) {
    return NoseArtSlotPath(record, record.party == 0 ? 0 : 1);
}
