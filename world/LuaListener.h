#pragma once
// A mission script's listener of one of the 23 game events: the script function to call and one
// matcher per argument of its event. The manager (WarningManager) raises an event with its
// argument list; a listener matches when each matcher accepts the argument at its place.
#include "core/String.h"
#include "core/StringNoCaseMap.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <span>
#include <vector>

class SEntity;
class cScriptValue;

// One argument of a raised event. Entities travel as their 16-bit script id (0 for none); the
// entity pointer is kept only to name it in the log. A text is the raiser's own and is not copied:
// an argument lives only as long as the event it is raised with.
struct EventArg {
    enum Kind : int32_t { kEntity = 0, kInteger = 1, kBoolean = 2, kText = 3, kNumber = 4 };

    static EventArg Entity(const SEntity* entity);
    static EventArg EntityId(uint16_t id, const SEntity* entity = nullptr);
    static EventArg Integer(int32_t value);
    static EventArg Boolean(bool value);
    static EventArg Text(const char* value);
    static EventArg Number(float value);

    Kind kind = kEntity;
    uint16_t entityId = 0;
    const SEntity* entity = nullptr;
    int32_t integer = 0;
    bool boolean = false;
    const char* text = "";
    float number = 0.0f;
};

// Orders texts without case; a text list is searched with the raised argument's text as it is.
struct TextLessNoCase {
    using is_transparent = void;
    bool operator()(const cString& a, const cString& b) const;
    bool operator()(const cString& a, const char* b) const;
    bool operator()(const char* a, const cString& b) const;
};

// Accepts or refuses one event argument. A set matcher with no values accepts everything.
class EventMatcher {
public:
    virtual ~EventMatcher() = default;
    virtual bool Accept(const EventArg& argument) const = 0;
    // Reads the matcher's key of the listener's table: a table of values (a single value counts as
    // a list of one; an absent key leaves no constraint).
    virtual void Read(const cScriptValue& table, const char* key) = 0;
};

class EntityMatcher : public EventMatcher {
public:
    bool Accept(const EventArg& argument) const override;
    void Read(const cScriptValue& table, const char* key) override;
    std::set<uint16_t> ids;
};

class IntegerMatcher : public EventMatcher {
public:
    bool Accept(const EventArg& argument) const override;
    void Read(const cScriptValue& table, const char* key) override;
    std::set<int32_t> values;
};

class BooleanMatcher : public EventMatcher {
public:
    bool Accept(const EventArg& argument) const override;
    void Read(const cScriptValue& table, const char* key) override;
    std::set<bool> values;
};

class TextMatcher : public EventMatcher {
public:
    bool Accept(const EventArg& argument) const override;
    void Read(const cScriptValue& table, const char* key) override;
    std::set<cString, TextLessNoCase> values;
};

// Accepts min <= value <= max; NaN never.
class RangeMatcher : public EventMatcher {
public:
    bool Accept(const EventArg& argument) const override;
    void Read(const cScriptValue& table, const char* key) override;
    float min = -10000000000.0f;
    float max = 10000000000.0f;
};

class LuaListener {
public:
    // The event kinds in the order Create compares their names.
    enum Kind : int32_t {
        kRecon,
        kKill,
        kHit,
        kExitZone,
        kInput,
        kSurrender,
        kFailure,
        kLeak,
        kFire,
        kRepair,
        kZone,
        kCommand,
        kTarget,
        kAmmoType,
        kStock,
        kGui,
        kGenerate,
        kPlayer,
        kMusicOver,
        kChat,
        kEntityKilled,
        kShipLanded,
        kHpEvent,
        kKindCount
    };

    // The kind whose name equals the event name without case; -1 for none.
    static int32_t KindOf(const cString& eventName);
    static const char* KindName(int32_t kind);
    // A listener of the named event read from the script table; null for a name that is none of
    // the 23 events.
    static std::unique_ptr<LuaListener> Create(const cString& eventName, const cScriptValue& table);

    // Each matcher accepts the argument at its place (an argument list of another length: no).
    bool Match(std::span<const EventArg> arguments) const;
    bool Match(std::initializer_list<EventArg> arguments) const {
        return Match(std::span<const EventArg>(arguments.begin(), arguments.size()));
    }

    Kind kind = kRecon;
    cString callback;
    std::vector<std::unique_ptr<EventMatcher>> matchers;
    // "hpEvent": the hit-point fraction whose strict crossing fires the listener.
    float hp = 0.0f;
    // "input": the action numbers of "inputID" (the same values as its integer matcher).
    std::vector<int32_t> InputActions() const;
};

using cListenerMap = cStringNoCaseMap<std::unique_ptr<LuaListener>>;

// Appends the callback of each listener that matches, in the map's (name) order. Nothing is
// allocated while no listener matches. The names stay the listeners' own: the caller keeps a
// listener that is removed or replaced before its call alive until the event is over.
void CollectMatchingCallbacks(const cListenerMap& listeners, std::span<const EventArg> arguments,
                              std::vector<const cString*>& callbacks);
