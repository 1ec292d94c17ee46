#pragma once
// Field walks over multiplayer messages for the tests: a source that fills every field of a
// message with seeded values within its wire range, a sink that records the fields as they would
// be written, and helpers that write a message into bits and build one back with the factory.
#include "net/messages/MessageFactory.h"
#include "net/messages/MultiMsg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

class cSeededFieldSource : public cMsgFieldSource {
public:
    explicit cSeededFieldSource(uint32_t seed) : random(seed) {}

protected:
    uint32_t NextUInt(int32_t n) override {
        const uint32_t bits = static_cast<uint32_t>(random());
        return n >= 32 ? bits : bits & ((1u << n) - 1);
    }
    int32_t NextInt(int32_t n) override {
        if (n >= 32) return static_cast<int32_t>(random());
        const int32_t half = 1 << (n - 1);
        return std::uniform_int_distribution<int32_t>(-half, half - 1)(random);
    }
    float NextFloat(int32_t n, float range, bool isSigned, bool zeroFlag) override {
        if (zeroFlag && random() % 3 == 0) return 0.0f;
        const float limit = range == kNoRange ? 5000.0f : range;
        float value = std::uniform_real_distribution<float>(isSigned ? -limit : 0.0f, limit)(random);
        // A value that quantises to 0 would arrive as an exact 0 and then take the zero flag.
        if (zeroFlag && n < 32 && std::fabs(value) < limit / 64.0f) value = limit / 2.0f;
        return value;
    }
    std::string NextText(int32_t maxLength) override {
        const int32_t length = std::uniform_int_distribution<int32_t>(0, std::min(maxLength, 12))(random);
        std::string text;
        for (int32_t i = 0; i < length; ++i)
            text += static_cast<char>('a' + random() % 26);
        return text;
    }
    int32_t NextCount(int32_t room) override {
        return std::uniform_int_distribution<int32_t>(0, std::min(room, 3))(random);
    }

private:
    std::mt19937 random;
};

// One field as a writer would see it: integers as their low n bits, floats with their encoding.
struct RecordedField {
    enum Kind { kInteger, kFloat, kText } kind = kInteger;
    uint32_t bits = 0;
    int32_t width = 0;
    float value = 0.0f;
    float range = 0.0f;
    bool isSigned = false;
    bool zeroFlag = false;
    std::string text = {};
};

class cFieldRecorder : public cMsgFieldSink {
public:
    std::vector<RecordedField> fields;

protected:
    void OnUInt(uint32_t value, int32_t n) override {
        fields.push_back({RecordedField::kInteger, n >= 32 ? value : value & ((1u << n) - 1), n});
    }
    void OnInt(int32_t value, int32_t n) override { OnUInt(static_cast<uint32_t>(value), n); }
    void OnFloat(float value, int32_t n, float range, bool isSigned, bool zeroFlag) override {
        RecordedField field;
        field.kind = RecordedField::kFloat;
        field.width = n;
        field.value = value;
        field.range = range;
        field.isSigned = isSigned;
        field.zeroFlag = zeroFlag;
        fields.push_back(field);
    }
    void OnText(std::string_view text) override {
        RecordedField field;
        field.kind = RecordedField::kText;
        field.text = std::string(text);
        fields.push_back(field);
    }
};

inline std::vector<RecordedField> RecordFields(MMultiMsg& message) {
    cFieldRecorder recorder;
    message.Visit(recorder);
    return recorder.fields;
}

// The largest difference a quantised field may show after a round trip.
inline float QuantisationTolerance(const RecordedField& field) {
    if (field.width >= 32) return 0.0f;
    const double steps = field.isSigned ? (1 << (field.width - 1)) - 1 : (1u << field.width) - 1;
    // Half a step, and the float's own rounding of the value.
    return static_cast<float>(field.range / steps) * 0.5001f + std::fabs(field.value) * 2.5e-7f + 1e-6f;
}

// The bits of a written message, with their count.
struct WrittenBits {
    std::vector<uint8_t> bytes;
    int32_t bitCount = 0;
    bool written = false;
};

inline WrittenBits WriteMessage(MMultiMsg& message, int32_t capacity = 4096) {
    WrittenBits result;
    result.bytes.assign(static_cast<size_t>(capacity), 0);
    cBitWriter writer(result.bytes.data(), capacity);
    result.written = message.Write(writer) && !writer.HasOverflowed();
    result.bitCount = writer.GetPosition();
    result.bytes.resize(static_cast<size_t>(writer.GetBytesUsed()));
    return result;
}

// The message the factory builds from the bytes, and whether it read exactly bitCount bits.
inline std::unique_ptr<MMultiMsg> ReadMessage(const std::vector<uint8_t>& bytes, int32_t* bitsRead = nullptr) {
    cBitReader reader(bytes.data(), static_cast<int32_t>(bytes.size()));
    std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
    if (bitsRead) *bitsRead = reader.GetPosition();
    return message;
}

// A message of the type filled from the seed; none for a type without a class.
inline std::unique_ptr<MMultiMsg> FilledMessage(int32_t type, uint32_t seed) {
    std::unique_ptr<MMultiMsg> message = NewMultiMsg(type);
    if (!message) return nullptr;
    cSeededFieldSource source(seed * 7919u + static_cast<uint32_t>(type));
    message->Visit(source);
    // The walk fills the type field too; the class's own type stays.
    message->type = static_cast<uint8_t>(type);
    return message;
}
