#pragma once
// An input device whose keys a test sets directly: any kind, values per key, down from a threshold
// (0.5 by default) unless a key is held down explicitly, marks stored per key.
#include "media/InputDevice.h"

#include <cmath>
#include <map>

class cFakeInputDevice : public cInputDevice {
public:
    explicit cFakeInputDevice(int32_t kind, std::string name = "Fake") : kind(kind), name(std::move(name)) {}
    int32_t GetKind() const override { return kind; }
    std::string GetName() const override { return name; }
    bool Poll(float) override { return true; }
    void SetKeyMark(int32_t key, bool mark) override { marks[key] = mark; }
    bool IsKeyMarked(int32_t key) const override { return marks.count(key) && marks.at(key); }
    bool IsDown(int32_t key) const override { return IsKeyInRange(key) && std::fabs(GetValue(key)) >= 0.5f; }
    float GetValue(int32_t key) const override {
        return IsKeyInRange(key) && values.count(key) ? values.at(key) : 0.0f;
    }
    bool AnyDown() const override { return GetMostActiveKey() >= 0; }
    bool AnyButtonDown() const override { return AnyDown(); }
    int32_t GetMostActiveKey() const override { return StrongestKey(0, KeyCount(kind) - 1); }
    std::string GetKeyName(int32_t key) const override { return keyNames.count(key) ? keyNames.at(key) : ""; }

    int32_t kind;
    std::string name;
    std::map<int32_t, float> values;
    std::map<int32_t, bool> marks;
    std::map<int32_t, std::string> keyNames;
};
