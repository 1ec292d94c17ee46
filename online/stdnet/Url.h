#pragma once
// An HTTP(S) address split into its parts: parsed from text, written back, resolved against a
// relative reference (a redirect's location) and hashed. "virtual!host" names a virtual host sent
// in the Host header in front of the host actually connected to.
#include "online/stdnet/MemoryPooledObject.h"
#include "online/stdnet/RedBlackTree.h"
#include "online/stdnet/String.h"

#include <cstdint>

namespace xqstdnet {

class ZUrl : public ZMemoryPooledObject, public IHashable {
public:
    using Parameters = TOrderedMap<ZString, ZString>;

    ZUrl() = default;
    explicit ZUrl(const char16_t* text);
    explicit ZUrl(const ZString& text);
    explicit ZUrl(const char* text);
    // The reference resolved against the base.
    ZUrl(const ZUrl& base, const ZString& reference);
    ZUrl(const ZUrl& other);
    ZUrl& operator=(const ZUrl& other);
    ~ZUrl() override = default;

    // A port that is not all digits or is above 65,535 leaves the port -1 (the address invalid).
    void Parse(const ZString& text);
    void ParsePathAndQuery(const ZString& text);

    bool IsValid() const;
    const ZString& GetScheme() const { return scheme; }
    const ZString& GetHost() const { return host; }
    const ZString& GetVirtualHost() const { return virtualHost; }
    const ZString& GetPath() const { return path; }
    int32_t GetPort() const { return port; }
    const Parameters& GetParameters() const { return parameters; }

    void SetParameter(const ZString& name, const ZString& value);
    ZString GetPathAndQuery() const;
    ZString ToString(bool withVirtualHost) const;
    uint32_t GetHash() const override;
    uint32_t GetHashCode() const { return GetHash(); }
    bool operator==(const ZUrl& other) const;
    bool operator!=(const ZUrl& other) const { return !(*this == other); }
    bool IsParentOf(const ZUrl& other) const;

private:
    void CopyParameters(const ZUrl& other);

    ZString scheme;
    ZString host;
    ZString virtualHost;
    ZString path;
    Parameters parameters;
    int32_t port = -1;
    mutable uint32_t hash = 0;
};

// Percent-encodes every character but letters, digits and "-_.!~*'(|)".
ZString UrlEncode(const ZString& text);

} // namespace xqstdnet
