#include "core/properties/FreqTime.h"
#include "core/properties/PropertySinkRef.h"
#include "core/properties/PropertyTable.h"
#include "core/properties/PropertyVisitorRef.h"
#include "core/properties/NamedStateList.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string KeyText(const cPropertyKey& key) {
    switch (key.kind) {
    case kKeyName:
        return key.name;
    case kKeyIndex:
        return "#" + std::to_string(key.index);
    default:
        return "#" + std::to_string(key.floatIndex);
    }
}

std::string JoinPath(const std::vector<std::string>& path) {
    std::string prefix;
    for (const std::string& part : path)
        prefix += part + ".";
    return prefix;
}

// Writes fields into a flat map under dotted paths and logs the calls.
class cRecordingSink : public cPropertySink {
public:
    void BeginTable(cPropertyKey key) override {
        path.push_back(KeyText(key));
        log += "begin " + KeyText(key) + ";";
    }
    void EndTable() override {
        path.pop_back();
        log += "end;";
    }
    void WriteField(cPropertyKey key, cTypedValue value) override {
        fields[JoinPath(path) + KeyText(key)] = value;
        log += "write " + KeyText(key) + ";";
    }
    int32_t Depth() const { return static_cast<int32_t>(path.size()); }

    std::vector<std::string> path;
    std::map<std::string, cTypedValue> fields;
    std::string log;
};

// Reads back what a cRecordingSink wrote (ints and floats are enough here).
class cRecordingVisitor : public cPropertyVisitor {
public:
    explicit cRecordingVisitor(const cRecordingSink& source) : fields(source.fields) {}

    void EnterTable(cPropertyKey key) override {
        path.push_back(KeyText(key));
        log += "enter " + KeyText(key) + ";";
    }
    void LeaveTable() override {
        path.pop_back();
        log += "leave;";
    }
    void ReadOr(cPropertyKey key, cTypedRef variable, cTypedValue defaultValue) override {
        if (!HasField(key))
            Store(variable, defaultValue);
        else
            Read(key, variable);
    }
    void Read(cPropertyKey key, cTypedRef variable) override {
        log += "read " + KeyText(key) + ";";
        auto found = fields.find(Prefix() + KeyText(key));
        Store(variable, found == fields.end() ? cTypedValue::Int(0) : found->second);
    }
    bool HasField(cPropertyKey key) override { return fields.count(Prefix() + KeyText(key)) != 0; }
    void ReadList(cTypedValueList& list) override {
        list.count = 0;
        for (const auto& [name, value] : fields)
            list.Append(value);
    }
    int32_t Depth() const { return static_cast<int32_t>(path.size()); }

    std::string log;

private:
    static void Store(cTypedRef variable, const cTypedValue& value) {
        if (variable.type == kTypeInt) *static_cast<int32_t*>(variable.pointer) = value.intValue;
        if (variable.type == kTypeFloat) *static_cast<float*>(variable.pointer) = value.floatValue;
    }
    std::string Prefix() const { return JoinPath(path); }

    std::map<std::string, cTypedValue> fields;
    std::vector<std::string> path;
};

class cState {
public:
    virtual ~cState() = default;
    virtual void OnEnter() { ++entered; }
    int entered = 0;
};

void SaveNested(cPropertySinkRef sink) {
    cPropertySinkRef inner(sink, "inner");
    inner.WriteField(cPropertyKey::Index(3), cTypedValue::Int(9));
}

} // namespace

TEST(PropertyRefs, TheLastCopyClosesTheGroup) {
    cRecordingSink sink;
    {
        cPropertySinkRef first(&sink, "Options");
        EXPECT_EQ(sink.Depth(), 1);
        {
            cPropertySinkRef second = first;
            EXPECT_EQ(second.ShareCount(), 2);
        }
        EXPECT_EQ(sink.Depth(), 1); // one copy left: still open
        SaveNested(first);          // a by-value copy, and a nested group of its own
        EXPECT_EQ(sink.Depth(), 1);
        first.WriteField("volume", cTypedValue::Float(0.5f));
    }
    EXPECT_EQ(sink.Depth(), 0);
    EXPECT_EQ(sink.log, "begin Options;begin inner;write #3;end;write volume;end;");
    EXPECT_EQ(sink.fields["Options.inner.#3"].intValue, 9);

    cRecordingVisitor visitor(sink);
    {
        cPropertyVisitorRef options(&visitor, "Options");
        cPropertyVisitorRef copy = options;
        float volume = 0;
        int32_t missing = -1;
        copy.Read("volume", cTypedRef::Float(&volume));
        copy.ReadOr("absent", cTypedRef::Int(&missing), cTypedValue::Int(7));
        EXPECT_EQ(volume, 0.5f);
        EXPECT_EQ(missing, 7);
        EXPECT_TRUE(options.HasField("volume"));
        EXPECT_FALSE(options.HasField("volume2"));
    }
    EXPECT_EQ(visitor.Depth(), 0);
    EXPECT_EQ(visitor.log, "enter Options;read volume;leave;");
}

TEST(PropertyRefs, FreqTimeSavesFreqThenTime) {
    cRecordingSink sink;
    cFreqTime saved{2.5f, 0.25f};
    saved.Save(cPropertySinkRef(&sink, "timer"));
    EXPECT_EQ(sink.log, "begin timer;write freq;write time;end;");
    EXPECT_EQ(sink.fields["timer.freq"].type, kTypeFloat);

    cRecordingVisitor visitor(sink);
    cFreqTime loaded;
    loaded.Load(cPropertyVisitorRef(&visitor, "timer"));
    EXPECT_EQ(loaded.freq, 2.5f);
    EXPECT_EQ(loaded.time, 0.25f);
    EXPECT_EQ(visitor.log, "enter timer;read freq;read time;leave;");
}

TEST(StateList, SavesAndRestoresTheCurrentStateByPosition) {
    cState idle, patrol, attack, stray;
    cNamedStateList<cState> states;
    states.Add("idle", &idle);
    states.Add("patrol", &patrol);
    states.Add("attack", &attack);
    EXPECT_STREQ(states.GetStateName(&patrol), "patrol");
    EXPECT_STREQ(states.GetStateName(&stray), "undefined state name");

    cRecordingSink sink;
    states.Save(cPropertySinkRef(&sink, "ai"), &attack);
    EXPECT_EQ(sink.fields["ai.stateIndex"].type, kTypeInt);
    EXPECT_EQ(sink.fields["ai.stateIndex"].intValue, 2);

    cRecordingVisitor visitor(sink);
    cState* current = &idle;
    EXPECT_TRUE(states.Load(cPropertyVisitorRef(&visitor, "ai"), current));
    EXPECT_EQ(current, &attack);
    EXPECT_EQ(attack.entered, 1);

    // A state that was not listed saves -1; loading it keeps the current state untouched.
    cRecordingSink straySink;
    states.Save(cPropertySinkRef(&straySink, "ai"), &stray);
    cRecordingVisitor strayVisitor(straySink);
    EXPECT_FALSE(states.Load(cPropertyVisitorRef(&strayVisitor, "ai"), current));
    EXPECT_EQ(current, &attack);
    EXPECT_EQ(attack.entered, 1);
}

TEST(PropertyTable, ListsPairsInOrder) {
    int32_t count = 3;
    float speed = 1.5f;
    cPropertyTable table;
    table.Add("count", &count);
    table.Add("speed", &speed);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_STREQ(table[1].name, "speed");
    EXPECT_EQ(table[0].value, &count);
}

TEST(TypedValueList, RefusesEntriesBeyondItsCapacity) {
    auto list = std::make_unique<cTypedValueList>();
    for (int32_t i = 0; i < cTypedValueList::kCapacity; ++i)
        ASSERT_TRUE(list->Append(cTypedValue::Int(i)));
    EXPECT_FALSE(list->Append(cTypedValue::Int(-1)));
    EXPECT_EQ(list->count, cTypedValueList::kCapacity);
    EXPECT_EQ(list->entries[cTypedValueList::kCapacity - 1].intValue, cTypedValueList::kCapacity - 1);
}
