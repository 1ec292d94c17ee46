#pragma once
// The field streams of the message classes. Every message states its wire format once, in a member
// template Transfer(S& s) that names its fields in wire order (s.UInt(slot, 6); s.Text(name); ...).
// Write runs it over a cMsgWriteStream and Read over a cMsgReadStream, so a reader can never
// consume other bits than its writer produced; where the two directions differ (an offset before
// quantising, a list to allocate) Transfer branches on S::kReading.
//
// Two more streams walk the same fields without bits: cMsgFieldSource fills them and
// cMsgFieldSink is shown them (message dumps, tests that fill and compare every field).
//
// Counts are the one place where the received data decides how much to allocate: the read stream's
// Count refuses a count that is negative, larger than the message's room or larger than the bits
// left could hold, and Transfer stops at a refusal, so nothing is allocated for it.
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/IdList.h"
#include "core/String.h"

#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A float field sent as its own 32 bits.
inline constexpr float kNoRange = FLT_MAX;

class cMsgWriteStream {
public:
    static constexpr bool kReading = false;
    // Only a real write moves the senders' last-sent records on.
    static constexpr bool kWriting = true;

    explicit cMsgWriteStream(cBitWriter& bits) : bits(bits) {}

    template <class T> void UInt(const T& value, int32_t n) { bits.WriteUInt32(static_cast<uint32_t>(value), n); }
    template <class T> void Int(const T& value, int32_t n) { bits.WriteInt32(static_cast<int32_t>(value), n); }
    void Bool(const bool& value) { bits.WriteBool(value); }
    void UInt64(const uint64_t& value) { bits.WriteUInt64(value); }
    // A raw float is its own 32 bits, as WriteFloat sends it without range.
    void Float(const float& value) { bits.WriteUInt32(std::bit_cast<uint32_t>(value), 32); }
    void QFloat(const float& value, int32_t n, float range, bool isSigned, bool zeroFlag = false) {
        bits.WriteFloat(value, zeroFlag, isSigned, range, n);
    }
    void Text(const cString& text) { bits.WriteString(text); }
    // A fixed buffer goes up to its terminator, never beyond the buffer.
    template <size_t N> void Text(const char (&buffer)[N]) {
        const int32_t length = static_cast<int32_t>(strnlen(buffer, N)) & 0xFF;
        bits.WriteUInt32(static_cast<uint32_t>(length), 8);
        bits.WriteBits(buffer, length * 8);
    }
    void IdList(const cIdList& list) { bits.WriteIdList(list); }
    // The senders keep their counts within the room (the message clamps them before Transfer).
    bool Count(const int32_t& count, int32_t n, int32_t room, int32_t entryBits, bool isSigned = false) {
        bits.WriteUInt32(static_cast<uint32_t>(count), n);
        return true;
    }
    bool Refuse() {
        refused = true;
        return false;
    }
    bool Ok() const { return !refused; }

private:
    cBitWriter& bits;
    bool refused = false;
};

class cMsgReadStream {
public:
    static constexpr bool kReading = true;
    static constexpr bool kWriting = false;

    explicit cMsgReadStream(cBitReader& bits) : bits(bits) {}

    template <class T> void UInt(T& value, int32_t n) {
        uint32_t raw;
        bits.ReadUInt32(raw, n);
        value = static_cast<T>(raw);
    }
    template <class T> void Int(T& value, int32_t n) {
        int32_t raw;
        bits.ReadInt32(raw, n);
        value = static_cast<T>(raw);
    }
    void Bool(bool& value) { bits.ReadBool(value); }
    void UInt64(uint64_t& value) { bits.ReadUInt64(value); }
    void Float(float& value) {
        uint32_t raw;
        bits.ReadUInt32(raw, 32);
        value = std::bit_cast<float>(raw);
    }
    void QFloat(float& value, int32_t n, float range, bool isSigned, bool zeroFlag = false) {
        bits.ReadFloat(value, zeroFlag, isSigned, range, n);
    }
    void Text(cString& text) { bits.ReadString(text); }
    // Every byte the writer sent is consumed; what fits is kept, terminated.
    template <size_t N> void Text(char (&buffer)[N]) { bits.ReadStringBuffer(buffer, static_cast<int32_t>(N)); }
    void IdList(cIdList& list) { bits.ReadIdList(list); }
    // Reads a count of n bits; refuses one below 0, above room, or whose entries of at least
    // entryBits bits each could not fit in the bits left.
    bool Count(int32_t& count, int32_t n, int32_t room, int32_t entryBits, bool isSigned = false) {
        if (isSigned)
            Int(count, n);
        else {
            uint32_t raw;
            bits.ReadUInt32(raw, n);
            if (raw > static_cast<uint32_t>(room)) return Refuse();
            count = static_cast<int32_t>(raw);
        }
        if (count < 0 || count > room) return Refuse();
        const int64_t left = int64_t{bits.GetSize()} * 8 - bits.GetPosition();
        if (int64_t{count} * entryBits > left) return Refuse();
        return true;
    }
    bool Refuse() {
        refused = true;
        return false;
    }
    bool Ok() const { return !refused; }
    int64_t BitsLeft() const { return int64_t{bits.GetSize()} * 8 - bits.GetPosition(); }

private:
    cBitReader& bits;
    bool refused = false;
};

// Fills the fields of a message, as a read would (kReading); the values come from the hooks.
class cMsgFieldSource {
public:
    static constexpr bool kReading = true;
    static constexpr bool kWriting = false;
    virtual ~cMsgFieldSource() = default;

    template <class T> void UInt(T& value, int32_t n) { value = static_cast<T>(NextUInt(n)); }
    template <class T> void Int(T& value, int32_t n) { value = static_cast<T>(NextInt(n)); }
    void Bool(bool& value) { value = NextUInt(1) != 0; }
    void UInt64(uint64_t& value) {
        const uint64_t low = NextUInt(32);
        value = low | uint64_t{NextUInt(32)} << 32;
    }
    void Float(float& value) { value = NextFloat(32, kNoRange, true, false); }
    void QFloat(float& value, int32_t n, float range, bool isSigned, bool zeroFlag = false) {
        value = NextFloat(n, range, isSigned, zeroFlag);
    }
    void Text(cString& text) { text = cString(NextText(255).c_str()); }
    template <size_t N> void Text(char (&buffer)[N]) {
        const std::string text = NextText(static_cast<int32_t>(N) - 1);
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    }
    void IdList(cIdList& list);
    bool Count(int32_t& count, int32_t n, int32_t room, int32_t entryBits, bool isSigned = false) {
        count = NextCount(room);
        return true;
    }
    bool Refuse() { return false; }
    bool Ok() const { return true; }
    int64_t BitsLeft() const { return INT64_MAX; }

protected:
    // n-bit values: the low n bits count; NextInt's are sign-extended by the caller's field.
    virtual uint32_t NextUInt(int32_t n) = 0;
    virtual int32_t NextInt(int32_t n) = 0;
    virtual float NextFloat(int32_t n, float range, bool isSigned, bool zeroFlag) = 0;
    // A text without zero bytes of at most maxLength bytes.
    virtual std::string NextText(int32_t maxLength) = 0;
    virtual int32_t NextCount(int32_t room) = 0;
};

inline void cMsgFieldSource::IdList(cIdList& list) {
    UInt64(list.id);
    const int32_t count = NextCount(255);
    list.records.resize(static_cast<size_t>(count));
    for (cIdRecord& record : list.records) {
        record.part0 = NextUInt(32);
        record.part1 = NextUInt(32);
        record.part2 = static_cast<uint16_t>(NextUInt(16));
    }
}

// Is shown the fields of a message in wire order, as a write would (not kReading).
class cMsgFieldSink {
public:
    static constexpr bool kReading = false;
    static constexpr bool kWriting = false;
    virtual ~cMsgFieldSink() = default;

    template <class T> void UInt(const T& value, int32_t n) { OnUInt(static_cast<uint32_t>(value), n); }
    template <class T> void Int(const T& value, int32_t n) { OnInt(static_cast<int32_t>(value), n); }
    void Bool(const bool& value) { OnUInt(value ? 1u : 0u, 1); }
    void UInt64(const uint64_t& value) {
        OnUInt(static_cast<uint32_t>(value), 32);
        OnUInt(static_cast<uint32_t>(value >> 32), 32);
    }
    void Float(const float& value) { OnFloat(value, 32, kNoRange, true, false); }
    void QFloat(const float& value, int32_t n, float range, bool isSigned, bool zeroFlag = false) {
        OnFloat(value, n, range, isSigned, zeroFlag);
    }
    void Text(const cString& text) { OnText(std::string_view(text.CStr(), static_cast<size_t>(text.Length() & 0xFF))); }
    template <size_t N> void Text(const char (&buffer)[N]) { OnText(std::string_view(buffer, strnlen(buffer, N))); }
    void IdList(const cIdList& list) {
        UInt64(list.id);
        OnUInt(static_cast<uint32_t>(list.records.size() & 0xFF), 8);
        for (size_t i = 0; i < (list.records.size() & 0xFF); ++i) {
            OnUInt(list.records[i].part0, 32);
            OnUInt(list.records[i].part1, 32);
            OnUInt(list.records[i].part2, 16);
        }
    }
    bool Count(const int32_t& count, int32_t n, int32_t room, int32_t entryBits, bool isSigned = false) {
        OnUInt(static_cast<uint32_t>(count), n);
        return true;
    }
    bool Refuse() { return false; }
    bool Ok() const { return true; }

protected:
    virtual void OnUInt(uint32_t value, int32_t n) = 0;
    virtual void OnInt(int32_t value, int32_t n) = 0;
    virtual void OnFloat(float value, int32_t n, float range, bool isSigned, bool zeroFlag) = 0;
    virtual void OnText(std::string_view text) = 0;
};
