#include "world/LuaListener.h"

#include "core/DebugLog.h"
#include "script/ScriptEntityCallbacks.h"
#include "script/ScriptValue.h"
#include "world/entity/Entity.h"

#include <cmath>

namespace {

// A script's value list is read up to this many values; the rest is ignored.
constexpr int32_t kMaxListedValues = 250;

enum MatcherType { kEntityMatch, kIntegerMatch, kBooleanMatch, kTextMatch, kRangeMatch };

struct KindInfo {
    const char* name;
    int32_t count;
    struct Key {
        const char* key;
        MatcherType type;
    } keys[8];
};

// Per kind: its name and its matcher keys in argument order.
const KindInfo kKinds[LuaListener::kKindCount] = {
    {"recon", 4, {{"entity", kEntityMatch}, {"oldLevel", kIntegerMatch}, {"newLevel", kIntegerMatch}, {"party", kIntegerMatch}}},
    {"kill", 3, {{"entity", kEntityMatch}, {"lastAttacker", kEntityMatch}, {"lastAttackerPlayerIndex", kIntegerMatch}}},
    {"hit",
     8,
     {{"target", kEntityMatch},
      {"targetDevice", kEntityMatch},
      {"attacker", kEntityMatch},
      {"attackType", kTextMatch},
      {"attackerPlayerIndex", kIntegerMatch},
      {"damageCaused", kRangeMatch},
      {"fireCaused", kRangeMatch},
      {"leakCaused", kRangeMatch}}},
    {"exitzone", 2, {{"entity", kEntityMatch}, {"exited", kBooleanMatch}}},
    {"input", 1, {{"inputID", kIntegerMatch}}},
    {"surrender", 1, {{"party", kIntegerMatch}}},
    {"failure", 3, {{"entity", kEntityMatch}, {"failureType", kTextMatch}, {"duration", kRangeMatch}}},
    {"leak", 2, {{"entity", kEntityMatch}, {"duration", kRangeMatch}}},
    {"fire", 2, {{"entity", kEntityMatch}, {"duration", kRangeMatch}}},
    {"repair", 2, {{"entity", kEntityMatch}, {"repairSetting", kIntegerMatch}}},
    {"zone", 3, {{"entity", kEntityMatch}, {"zoneName", kTextMatch}, {"enter", kBooleanMatch}}},
    {"command", 4, {{"entity", kEntityMatch}, {"target", kEntityMatch}, {"command", kTextMatch}, {"status", kTextMatch}}},
    {"target", 2, {{"entity", kEntityMatch}, {"target", kEntityMatch}}},
    {"ammoType", 2, {{"entity", kEntityMatch}, {"ammoType", kIntegerMatch}}},
    {"stock", 3, {{"entity", kEntityMatch}, {"vehicleClass", kIntegerMatch}, {"stock", kIntegerMatch}}},
    {"gui", 2, {{"guiName", kTextMatch}, {"enter", kBooleanMatch}}},
    {"generate", 2, {{"entityName", kTextMatch}, {"entityType", kIntegerMatch}}},
    {"player", 2, {{"playerIndex", kIntegerMatch}, {"event", kTextMatch}}},
    {"musicOver", 1, {{"music", kTextMatch}}},
    {"chat", 3, {{"playerIndex", kIntegerMatch}, {"message", kTextMatch}, {"messageType", kIntegerMatch}}},
    {"entityKilled", 2, {{"entity", kEntityMatch}, {"killReason", kTextMatch}}},
    {"shipLanded", 1, {{"entity", kEntityMatch}}},
    {"hpEvent", 2, {{"entity", kEntityMatch}, {"reason", kTextMatch}}},
};

// A script number as a 32-bit integer, truncated; out of range or NaN gives 0 rather than
// undefined behaviour.
int32_t IntegerOf(double value) {
    if (!std::isfinite(value) || value <= -2147483649.0 || value >= 2147483648.0) return 0;
    return static_cast<int32_t>(value);
}

// The low 16 bits of a number read as an integer (0 for one that is not finite).
uint16_t LowBitsOf(double value) {
    if (!std::isfinite(value)) return 0;
    const double wrapped = std::fmod(std::trunc(value), 65536.0);
    return static_cast<uint16_t>(static_cast<int32_t>(wrapped < 0.0 ? wrapped + 65536.0 : wrapped));
}

// Calls add for each value listed under the key: each value of a table (at most
// kMaxListedValues), or a single value as a list of one. An absent key lists nothing.
template <class Add> void ForEachListed(const cScriptValue& table, const char* key, Add add) {
    const cScriptValue list = table.Field(key);
    if (list.IsNil() || list.IsInvalid()) return;
    if (!list.IsTable()) {
        add(list);
        return;
    }
    cScriptValue k, v;
    int32_t count = 0;
    for (bool more = list.First(k, v); more && count < kMaxListedValues; more = list.Next(k, v), ++count)
        add(v);
}

std::unique_ptr<EventMatcher> MakeMatcher(MatcherType type) {
    switch (type) {
    case kEntityMatch: return std::make_unique<EntityMatcher>();
    case kIntegerMatch: return std::make_unique<IntegerMatcher>();
    case kBooleanMatch: return std::make_unique<BooleanMatcher>();
    case kTextMatch: return std::make_unique<TextMatcher>();
    case kRangeMatch: return std::make_unique<RangeMatcher>();
    }
    return nullptr;
}

} // namespace

EventArg EventArg::Entity(const SEntity* entity) {
    return EntityId(entity ? static_cast<uint16_t>(entity->Id()) : 0, entity);
}

EventArg EventArg::EntityId(uint16_t id, const SEntity* entity) {
    EventArg arg;
    arg.kind = kEntity;
    arg.entityId = id;
    arg.entity = entity;
    return arg;
}

EventArg EventArg::Integer(int32_t value) {
    EventArg arg;
    arg.kind = kInteger;
    arg.integer = value;
    return arg;
}

EventArg EventArg::Boolean(bool value) {
    EventArg arg;
    arg.kind = kBoolean;
    arg.boolean = value;
    return arg;
}

EventArg EventArg::Text(const char* value) {
    EventArg arg;
    arg.kind = kText;
    arg.text = value ? value : "";
    return arg;
}

EventArg EventArg::Number(float value) {
    EventArg arg;
    arg.kind = kNumber;
    arg.number = value;
    return arg;
}

bool EntityMatcher::Accept(const EventArg& argument) const {
    return ids.empty() || ids.count(argument.entityId) != 0;
}

void EntityMatcher::Read(const cScriptValue& table, const char* key) {
    ForEachListed(table, key, [this](const cScriptValue& v) {
        // An entity's table gives its id; anything else is taken as an id, so an entity that
        // does not exist yet can be named by number.
        if (v.IsTable()) {
            if (void* entity = ScriptEntityByTable(v)) {
                ids.insert(static_cast<uint16_t>(ScriptEntityId(entity)));
                return;
            }
            ids.insert(LowBitsOf(v.Field("ID").ToFloat()));
            return;
        }
        ids.insert(LowBitsOf(v.ToFloat()));
    });
}

bool IntegerMatcher::Accept(const EventArg& argument) const {
    return values.empty() || values.count(argument.integer) != 0;
}

void IntegerMatcher::Read(const cScriptValue& table, const char* key) {
    ForEachListed(table, key, [this](const cScriptValue& v) { values.insert(IntegerOf(v.ToFloat())); });
}

bool BooleanMatcher::Accept(const EventArg& argument) const {
    return values.empty() || values.count(argument.boolean) != 0;
}

void BooleanMatcher::Read(const cScriptValue& table, const char* key) {
    ForEachListed(table, key, [this](const cScriptValue& v) { values.insert(v.ToBool()); });
}

bool TextLessNoCase::operator()(const cString& a, const cString& b) const {
    return StrCmpNoCaseNull(a.CStr(), b.CStr()) < 0;
}

bool TextLessNoCase::operator()(const cString& a, const char* b) const {
    return StrCmpNoCaseNull(a.CStr(), b) < 0;
}

bool TextLessNoCase::operator()(const char* a, const cString& b) const {
    return StrCmpNoCaseNull(a, b.CStr()) < 0;
}

bool TextMatcher::Accept(const EventArg& argument) const {
    return values.empty() || values.count(argument.text) != 0;
}

void TextMatcher::Read(const cScriptValue& table, const char* key) {
    ForEachListed(table, key, [this](const cScriptValue& v) {
        // Numbers read as their text; tables and other values are no text and are skipped.
        if (v.IsString() || v.IsNumber()) values.insert(cString(v.ToString()));
    });
}

bool RangeMatcher::Accept(const EventArg& argument) const {
    return min <= argument.number && argument.number <= max;
}

void RangeMatcher::Read(const cScriptValue& table, const char* key) {
    const cScriptValue range = table.Field(key);
    if (!range.IsTable()) return;
    min = range.Field("min").ToFloatOr(min);
    max = range.Field("max").ToFloatOr(max);
}

int32_t LuaListener::KindOf(const cString& eventName) {
    for (int32_t kind = 0; kind < kKindCount; ++kind)
        if (eventName.EqualsNoCase(kKinds[kind].name)) return kind;
    return -1;
}

const char* LuaListener::KindName(int32_t kind) {
    return kind >= 0 && kind < kKindCount ? kKinds[kind].name : "";
}

std::unique_ptr<LuaListener> LuaListener::Create(const cString& eventName, const cScriptValue& table) {
    const int32_t kind = KindOf(eventName);
    if (kind < 0) return nullptr;
    auto listener = std::make_unique<LuaListener>();
    listener->kind = static_cast<Kind>(kind);
    const KindInfo& info = kKinds[kind];
    for (int32_t i = 0; i < info.count; ++i) listener->matchers.push_back(MakeMatcher(info.keys[i].type));
    if (!table.IsTable()) return listener;
    const cScriptValue callback = table.Field("callback");
    if (callback.IsString()) listener->callback = cString(callback.ToString());
    for (int32_t i = 0; i < info.count; ++i) listener->matchers[i]->Read(table, info.keys[i].key);
    if (kind == kHpEvent) listener->hp = table.Field("hp").ToFloatOr(0.0f);
    return listener;
}

bool LuaListener::Match(std::span<const EventArg> arguments) const {
    if (arguments.size() != matchers.size()) return false;
    for (size_t i = 0; i < matchers.size(); ++i)
        if (!matchers[i]->Accept(arguments[i])) return false;
    // Kills are the events a mission most often waits on: the trace names the callback each calls.
    if (kind == kKill) DebugPrintf("LuaListener Kill matched, '%s' callback function called", callback.CStr());
    return true;
}

std::vector<int32_t> LuaListener::InputActions() const {
    if (kind != kInput || matchers.empty()) return {};
    const auto& values = static_cast<const IntegerMatcher&>(*matchers[0]).values;
    return {values.begin(), values.end()};
}

void CollectMatchingCallbacks(const cListenerMap& listeners, std::span<const EventArg> arguments,
                              std::vector<const cString*>& callbacks) {
    for (const auto& [name, listener] : listeners) {
        if (!listener || !listener->Match(arguments)) continue;
        // Room for every listener once the first matches: the list grows no further.
        if (callbacks.capacity() == 0) callbacks.reserve(listeners.size());
        callbacks.push_back(&listener->callback);
    }
}
