#pragma once
// The text type of the support library: 16-bit units in a shared, reference-counted, immutable
// buffer, so copies are cheap and may travel between threads. 8-bit text is widened byte by byte
// as signed values (0xE9 becomes 0xFFE9). Unrelated to the engine's own strings.
#include "online/stdnet/List.h"
#include "online/stdnet/MemoryPooledObject.h"

#include <cstdint>

namespace xqstdnet {

class IHashable {
public:
    virtual ~IHashable() = default;
    virtual uint32_t GetHash() const = 0;
};

class ZStringBuilder;

class ZString : public ZMemoryPooledObject, public IHashable {
public:
    // The buffer: count, length and hash cache (bit 31 set once computed), then the units and a 0.
    struct Buffer {
        volatile int32_t references;
        int32_t length;
        uint32_t hash;
        char16_t units[1];
    };

    ZString() = default;
    ZString(const char* text);
    ZString(const char* data, int32_t length);
    ZString(const char16_t* text);
    ZString(const char16_t* data, int32_t length);
    explicit ZString(char16_t unit);
    explicit ZString(int value);
    explicit ZString(int64_t value);
    explicit ZString(uint64_t value);
    explicit ZString(const ZStringBuilder& builder);
    ZString(const ZString& other);
    ZString& operator=(const ZString& other);
    ~ZString() override { Release(); }

    static ZString FromUtf8(const char* data, int32_t length);
    static ZString FromUtf8(const char* text);

    void Release();

    const char16_t* GetText() const { return buffer ? buffer->units : nullptr; }
    int32_t GetLength() const { return buffer ? buffer->length : 0; }
    bool HasText() const { return buffer && buffer->length > 0; }
    bool IsNull() const { return buffer == nullptr; }
    int32_t CharAt(int32_t index) const;
    uint32_t GetHash() const override;
    // The buffer's reference count (0 for the null string): how many strings share it.
    int32_t GetShareCount() const { return buffer ? buffer->references : 0; }

    int32_t IndexOf(char16_t unit, int32_t start = 0) const;
    int32_t LastIndexOf(char16_t unit) const;
    int32_t Find(const ZString& other) const;
    bool StartsWith(const ZString& prefix) const;
    bool StartsWith(const char16_t* prefix) const;
    bool StartsWith(const char* prefix) const;
    bool EndsWith(const ZString& suffix) const;
    bool EndsWith(const char16_t* suffix) const;
    bool EndsWith(const char* suffix) const;
    int64_t ToInt64() const;
    int32_t ToAnsi(char* out, int32_t size) const;

    bool Equals(const ZString& other) const;
    bool Equals(const char16_t* text) const;
    bool Equals(const char* text) const;
    bool Less(const ZString& other) const;
    bool Less(const char16_t* text) const;
    bool Less(const char* text) const;
    bool operator==(const ZString& other) const { return Equals(other); }

    ZString Concat(const ZString& other) const;
    ZString Concat(const char16_t* text) const;
    ZString Concat(const char* text) const;
    ZString Concat(int value) const;
    ZString Concat(char16_t unit) const;
    ZString Concat(char character) const;
    ZString ToLower() const;
    ZString Trim() const;
    ZString Substring(int32_t index, int32_t count) const;
    ZString Substring(int32_t index) const;
    void Split(TList<ZString>& list, char16_t separator) const;

private:
    explicit ZString(Buffer* adopted) : buffer(adopted) {}
    static Buffer* MakeBuffer(int32_t length);
    static void FreeBuffer(Buffer* buffer);
    static ZString Formatted(const char* format, long long value, int room);
    ZString Joined(const char16_t* wide, const char* narrow, int32_t length) const;

    Buffer* buffer = nullptr;

    friend ZString ConcatPrefix(const char* text, const ZString& string);
};

// The widened text followed by the string.
ZString ConcatPrefix(const char* text, const ZString& string);

} // namespace xqstdnet
