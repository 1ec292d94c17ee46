#include "online/stdnet/String.h"

#include "online/stdnet/Hash.h"
#include "online/stdnet/StringBuilder.h"
#include "online/stdnet/WideLength.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwctype>

namespace xqstdnet {

namespace {

constexpr uint32_t kHashComputed = 0x80000000u;

int32_t NarrowLength(const char* text) { return text ? static_cast<int32_t>(std::strlen(text)) : 0; }

using wide_text::WideLength;

char16_t Widen(char byte) { return static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(byte))); }

// A unit against an 8-bit character taken as a signed value.
int32_t SignedByte(char byte) { return static_cast<signed char>(byte); }

} // namespace

ZString::Buffer* ZString::MakeBuffer(int32_t length) {
    if (length < 0 || length > (INT32_MAX - 16) / 2) return nullptr;
    const uint64_t bytes = offsetof(Buffer, units) + 2ull * (static_cast<uint64_t>(length) + 1);
    auto* made = static_cast<Buffer*>(LibraryAllocate(bytes));
    if (!made) return nullptr;
    made->references = 1;
    made->length = length;
    made->hash = 0;
    made->units[length] = 0;
    return made;
}

void ZString::FreeBuffer(Buffer* freed) { LibraryFree(freed); }

ZString::ZString(const char* text) : ZString(text, NarrowLength(text)) {}

ZString::ZString(const char* data, int32_t length) {
    if (!data || length < 0) return;
    buffer = MakeBuffer(length);
    if (!buffer) return;
    for (int32_t i = 0; i < length; ++i) buffer->units[i] = Widen(data[i]);
}

ZString::ZString(const char16_t* text) : ZString(text, WideLength(text)) {}

ZString::ZString(const char16_t* data, int32_t length) {
    if (!data || length < 0) return;
    buffer = MakeBuffer(length);
    if (buffer && length > 0) std::memcpy(buffer->units, data, 2u * static_cast<uint32_t>(length));
}

ZString::ZString(char16_t unit) : ZString(&unit, 1) {}

ZString ZString::Formatted(const char* format, long long value, int room) {
    char text[32];
    const int written = std::snprintf(text, sizeof(text), format, value);
    return ZString(text, written < 0 ? 0 : (written < room ? written : room - 1));
}

ZString::ZString(int value) : ZString(Formatted("%lld", value, 16)) {}
ZString::ZString(int64_t value) : ZString(Formatted("%lld", value, 24)) {}

ZString::ZString(uint64_t value) {
    char text[32];
    const int written = std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(value));
    *this = ZString(text, written);
}

ZString::ZString(const ZStringBuilder& builder) : ZString(builder.GetData(), builder.GetLength()) {}

ZString::ZString(const ZString& other) : ZMemoryPooledObject(), IHashable(), buffer(other.buffer) {
    if (buffer) AtomicAdd(&buffer->references, 1);
}

ZString& ZString::operator=(const ZString& other) {
    if (buffer == other.buffer) return *this;
    if (other.buffer) AtomicAdd(&other.buffer->references, 1);
    Release();
    buffer = other.buffer;
    return *this;
}

void ZString::Release() {
    if (!buffer) return;
    Buffer* released = buffer;
    buffer = nullptr;
    if (AtomicAdd(&released->references, -1) == 1) FreeBuffer(released);
}

ZString ZString::FromUtf8(const char* data, int32_t length) {
    ZStringBuilder builder(length > 0 ? length : 0);
    builder.AppendUtf8(data, length);
    return builder.ToString();
}

ZString ZString::FromUtf8(const char* text) { return FromUtf8(text, NarrowLength(text)); }

int32_t ZString::CharAt(int32_t index) const {
    if (!buffer || static_cast<uint32_t>(index) >= static_cast<uint32_t>(buffer->length)) return -1;
    return buffer->units[index];
}

uint32_t ZString::GetHash() const {
    if (!buffer) return 0;
    // Every thread computes the same value, so a racing second write is harmless.
    uint32_t hash = __atomic_load_n(&buffer->hash, __ATOMIC_RELAXED);
    if (hash == 0) {
        hash = HashWideText(buffer->units, buffer->length) | kHashComputed;
        __atomic_store_n(&buffer->hash, hash, __ATOMIC_RELAXED);
    }
    return hash;
}

int32_t ZString::IndexOf(char16_t unit, int32_t start) const {
    if (!buffer || start < 0) return -1;
    for (int32_t i = start; i < buffer->length; ++i)
        if (buffer->units[i] == unit) return i;
    return -1;
}

int32_t ZString::LastIndexOf(char16_t unit) const {
    if (!buffer) return -1;
    for (int32_t i = buffer->length; i >= 0; --i)
        if (buffer->units[i] == unit) return i;
    return -1;
}

int32_t ZString::Find(const ZString& other) const {
    if (!buffer) return -1;
    const int32_t needle = other.GetLength();
    if (needle == 0) return 0;
    for (int32_t i = 0; i + needle <= buffer->length; ++i)
        if (std::memcmp(buffer->units + i, other.buffer->units, 2u * static_cast<uint32_t>(needle)) == 0) return i;
    return -1;
}

bool ZString::StartsWith(const ZString& prefix) const { return StartsWith(prefix.GetText()); }

bool ZString::StartsWith(const char16_t* prefix) const {
    const int32_t n = WideLength(prefix);
    if (n > GetLength()) return false;
    for (int32_t i = 0; i < n; ++i)
        if (buffer->units[i] != prefix[i]) return false;
    return true;
}

bool ZString::StartsWith(const char* prefix) const {
    const int32_t n = NarrowLength(prefix);
    if (n > GetLength()) return false;
    for (int32_t i = 0; i < n; ++i)
        if (buffer->units[i] != SignedByte(prefix[i])) return false;
    return true;
}

bool ZString::EndsWith(const ZString& suffix) const { return EndsWith(suffix.GetText()); }

bool ZString::EndsWith(const char16_t* suffix) const {
    const int32_t n = WideLength(suffix);
    const int32_t length = GetLength();
    if (n > length) return false;
    for (int32_t i = 0; i < n; ++i)
        if (buffer->units[length - n + i] != suffix[i]) return false;
    return true;
}

bool ZString::EndsWith(const char* suffix) const {
    const int32_t n = NarrowLength(suffix);
    const int32_t length = GetLength();
    if (n > length) return false;
    for (int32_t i = 0; i < n; ++i)
        if (buffer->units[length - n + i] != SignedByte(suffix[i])) return false;
    return true;
}

int64_t ZString::ToInt64() const {
    if (!buffer) return 0;
    int32_t i = 0;
    const bool negative = buffer->length > 0 && buffer->units[0] == u'-';
    if (negative) i = 1;
    // Unsigned arithmetic wraps where signed overflow would be undefined; the bits are the same.
    uint64_t value = 0;
    for (; i < buffer->length && buffer->units[i] >= u'0' && buffer->units[i] <= u'9'; ++i)
        value = value * 10u + static_cast<uint64_t>(buffer->units[i] - u'0');
    return static_cast<int64_t>(negative ? 0u - value : value);
}

int32_t ZString::ToAnsi(char* out, int32_t size) const {
    if (size <= 0 || !out) return 0;
    int32_t written = 0;
    for (int32_t i = 0; i < GetLength() && written < size - 1; ++i) {
        const char16_t unit = buffer->units[i];
        out[written++] = unit < 256 ? static_cast<char>(unit) : '?';
    }
    out[written++] = 0;
    return written;
}

bool ZString::Equals(const ZString& other) const {
    if (buffer == other.buffer) return true;
    if (!buffer || !other.buffer) return false;
    if (GetHash() != other.GetHash() || buffer->length != other.buffer->length) return false;
    return std::memcmp(buffer->units, other.buffer->units, 2u * static_cast<uint32_t>(buffer->length)) == 0;
}

bool ZString::Equals(const char16_t* text) const {
    if (!buffer || !text) return !buffer && !text;
    int32_t i = 0;
    for (; i < buffer->length; ++i)
        if (text[i] != buffer->units[i]) return false;
    return text[i] == 0;
}

bool ZString::Equals(const char* text) const {
    if (!buffer || !text) return !buffer && !text;
    int32_t i = 0;
    for (; i < buffer->length; ++i)
        if (text[i] == 0 || SignedByte(text[i]) != buffer->units[i]) return false;
    return text[i] == 0;
}

bool ZString::Less(const ZString& other) const {
    if (!other.buffer) return false;
    if (!buffer) return true;
    const int32_t n = buffer->length < other.buffer->length ? buffer->length : other.buffer->length;
    for (int32_t i = 0; i < n; ++i)
        if (buffer->units[i] != other.buffer->units[i]) return buffer->units[i] < other.buffer->units[i];
    return buffer->length < other.buffer->length;
}

bool ZString::Less(const char16_t* text) const {
    if (!text) return false;
    if (!buffer) return true;
    for (int32_t i = 0;; ++i) {
        if (i == buffer->length) return text[i] != 0;
        if (text[i] == 0) return false;
        if (buffer->units[i] != text[i]) return buffer->units[i] < text[i];
    }
}

bool ZString::Less(const char* text) const {
    if (!text) return false;
    if (!buffer) return true;
    for (int32_t i = 0;; ++i) {
        if (i == buffer->length) return text[i] != 0;
        if (text[i] == 0) return false;
        if (buffer->units[i] != SignedByte(text[i])) return buffer->units[i] < SignedByte(text[i]);
    }
}

ZString ZString::Joined(const char16_t* wide, const char* narrow, int32_t length) const {
    if (length <= 0) return *this;
    if (GetLength() > INT32_MAX - 16 - length) return *this;
    Buffer* joined = MakeBuffer(GetLength() + length);
    if (!joined) return *this;
    if (GetLength() > 0) std::memcpy(joined->units, buffer->units, 2u * static_cast<uint32_t>(GetLength()));
    for (int32_t i = 0; i < length; ++i) joined->units[GetLength() + i] = wide ? wide[i] : Widen(narrow[i]);
    return ZString(joined);
}

ZString ZString::Concat(const ZString& other) const {
    if (!buffer) return other;
    return Joined(other.GetText(), nullptr, other.GetLength());
}

ZString ZString::Concat(const char16_t* text) const {
    if (!buffer) return ZString(text);
    return Joined(text, nullptr, WideLength(text));
}

ZString ZString::Concat(const char* text) const {
    if (!buffer) return ZString(text);
    return Joined(nullptr, text, NarrowLength(text));
}

ZString ZString::Concat(int value) const { return Concat(ZString(value)); }
ZString ZString::Concat(char16_t unit) const { return Concat(ZString(unit)); }
ZString ZString::Concat(char character) const { return Concat(ZString(&character, 1)); }

ZString ConcatPrefix(const char* text, const ZString& string) {
    const int32_t n = NarrowLength(text);
    if (n == 0) return string;
    if (string.GetLength() > INT32_MAX - 16 - n) return ZString();
    ZString::Buffer* joined = ZString::MakeBuffer(n + string.GetLength());
    if (!joined) return ZString();
    for (int32_t i = 0; i < n; ++i) joined->units[i] = Widen(text[i]);
    if (string.GetLength() > 0)
        std::memcpy(joined->units + n, string.GetText(), 2u * static_cast<uint32_t>(string.GetLength()));
    return ZString(joined);
}

ZString ZString::ToLower() const {
    if (!buffer) return ZString();
    Buffer* lowered = MakeBuffer(buffer->length);
    if (!lowered) return *this;
    bool changed = false;
    for (int32_t i = 0; i < buffer->length; ++i) {
        lowered->units[i] = static_cast<char16_t>(std::towlower(static_cast<wint_t>(buffer->units[i])));
        changed |= lowered->units[i] != buffer->units[i];
    }
    if (!changed) {
        FreeBuffer(lowered);
        return *this;
    }
    return ZString(lowered);
}

ZString ZString::Trim() const {
    if (!buffer) return ZString();
    int32_t first = 0;
    int32_t end = buffer->length;
    while (first < end && std::iswspace(static_cast<wint_t>(buffer->units[first]))) ++first;
    while (end > first && std::iswspace(static_cast<wint_t>(buffer->units[end - 1]))) --end;
    return Substring(first, end - first);
}

ZString ZString::Substring(int32_t index, int32_t count) const {
    if (!buffer) return ZString();
    if (index < 0 || count < 0 || index > buffer->length || count > buffer->length - index) return ZString();
    if (index == 0 && count == buffer->length) return *this;
    return ZString(buffer->units + index, count);
}

ZString ZString::Substring(int32_t index) const {
    if (!buffer || index < 0 || index > buffer->length) return ZString();
    return Substring(index, buffer->length - index);
}

void ZString::Split(TList<ZString>& list, char16_t separator) const {
    list.Clear();
    if (!HasText()) return;
    int32_t start = 0;
    for (int32_t i = 0; i < buffer->length; ++i) {
        if (buffer->units[i] != separator) continue;
        if (!list.Add(Substring(start, i - start))) return;
        start = i + 1;
    }
    if (start < buffer->length) list.Add(Substring(start));
}

} // namespace xqstdnet
