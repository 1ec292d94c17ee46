#include "world/WarningTexts.h"

#include "core/DebugLog.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"

#include <climits>
#include <string>

namespace {

// Tables nest no deeper than this; a table that holds itself would otherwise never end.
constexpr int32_t kMaxDepth = 16;

// The key as text: names as they are, numbers as their decimal text, anything else none.
bool KeyText(const cScriptValue& key, std::string& out) {
    if (key.IsString()) {
        out = key.ToString();
        return true;
    }
    int32_t whole = 0;
    if (key.IsNumber() && key.GetWholeNumber(whole)) {
        out = std::to_string(whole);
        return true;
    }
    return false;
}

void ReadMessages(const cScriptValue& table, const std::string& prefix, int32_t depth,
                  cStringNoCaseMap<std::vector<cString>>& messages) {
    if (depth > kMaxDepth) return;
    std::vector<cString> variants;
    cScriptValue key, value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        if (value.IsString()) {
            variants.emplace_back(value.ToString());
        } else if (value.IsTable()) {
            std::string name;
            if (KeyText(key, name)) ReadMessages(value, prefix + name, depth + 1, messages);
        }
    }
    if (!variants.empty()) messages[cString(prefix.c_str())] = std::move(variants);
}

void ReadEscapeNames(const cScriptValue& table, const std::string& prefix, int32_t depth,
                     cStringNoCaseMap<cString>& replacements) {
    if (depth > kMaxDepth) return;
    cScriptValue key, value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        std::string name;
        if (!KeyText(key, name)) continue;
        if (value.IsTable()) {
            ReadEscapeNames(value, prefix + name, depth + 1, replacements);
        } else if (value.IsString()) {
            replacements[cString((prefix + name).c_str())] = cString(value.ToString());
        }
    }
}

void ReadEscapes(const cScriptValue& section, WarningEscapes& escapes) {
    escapes = {};
    if (!section.IsTable()) return;
    std::string characters;
    cScriptValue key, value;
    for (bool more = section.First(key, value); more; more = section.Next(key, value)) {
        std::string name;
        if (!KeyText(key, name) || name.empty()) continue;
        characters += name;
        if (value.IsTable()) ReadEscapeNames(value, name, 1, escapes.replacements);
    }
    escapes.characters = cString(characters.c_str());
}

} // namespace

void WarningTexts::Load() {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) return;
    context.RunFileAll(cString(kFileName), false);
    const cScriptValue table = context.Globals().Field("Warnings");
    if (!table.IsTable()) DebugPrintf("Warnings: %s holds no table Warnings", kFileName);
    Read(table);
}

void WarningTexts::Read(const cScriptValue& warnings) {
    messages.clear();
    entityEscapes = {};
    playerUnitEscapes = {};
    if (!warnings.IsTable()) return;
    const cScriptValue escapes = warnings.Field("escapecharacters");
    if (escapes.IsTable()) {
        ReadEscapes(escapes.Field("entity"), entityEscapes);
        ReadEscapes(escapes.Field("playerunit_section"), playerUnitEscapes);
    }
    const cScriptValue list = warnings.Field("messages");
    if (list.IsTable()) ReadMessages(list, "", 0, messages);
}

const std::vector<cString>& WarningTexts::Variants(const cString& id) const {
    static const std::vector<cString> none;
    const auto found = messages.find(id);
    return found == messages.end() ? none : found->second;
}

cString WarningTexts::PickLeastUsed(const std::vector<cString>& variants, uint32_t draw, float now) {
    // A key the table lacks (a recon warning's "player" id) gives no variants: nothing to say.
    if (variants.empty()) return cString();
    auto uses = [this](const cString& text) {
        const auto found = useCount.find(text);
        return found == useCount.end() ? 0 : found->second;
    };
    auto last = [this](const cString& text) {
        const auto found = lastUse.find(text);
        return found == lastUse.end() ? 0.0f : found->second;
    };
    const cString* chosen = &variants.front();
    if (variants.size() > 1) {
        int32_t min = INT32_MAX;
        int32_t count = 0;
        float latest = -10000000000.0f;
        for (const cString& text : variants) {
            const int32_t n = uses(text);
            if (n < min) {
                min = n;
                count = 1;
                if (n > 0) latest = last(text);
            } else if (n == min) {
                ++count;
                if (n > 0 && last(text) > latest) latest = last(text);
            }
        }
        // Once every tied text was used, the one used last sits out the draw.
        const uint32_t candidates = static_cast<uint32_t>(count > 1 && min > 0 ? count - 1 : count);
        uint32_t k = draw % candidates;
        const cString* first = nullptr;
        chosen = nullptr;
        for (const cString& text : variants) {
            const int32_t n = uses(text);
            if (n != min || !(count == 1 || n == 0 || last(text) < latest)) continue;
            if (!first) first = &text;
            if (k == 0) {
                chosen = &text;
                break;
            }
            --k;
        }
        if (!chosen) chosen = first ? first : &variants.front();
    }
    ++useCount[*chosen];
    lastUse[*chosen] = now;
    return *chosen;
}
