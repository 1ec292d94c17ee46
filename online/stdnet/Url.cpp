#include "online/stdnet/Url.h"

#include "online/stdnet/Hash.h"
#include "online/stdnet/StringBuilder.h"

namespace xqstdnet {

namespace {

bool IsAny(char16_t unit, const char* set) {
    for (; *set; ++set)
        if (unit == char16_t(*set)) return true;
    return false;
}

} // namespace

ZUrl::ZUrl(const char16_t* text) {
    Parse(ZString(text));
}
ZUrl::ZUrl(const ZString& text) {
    Parse(text);
}
ZUrl::ZUrl(const char* text) {
    Parse(ZString(text));
}

ZUrl::ZUrl(const ZUrl& other) {
    *this = other;
}

ZUrl& ZUrl::operator=(const ZUrl& other) {
    if (this == &other) return *this;
    scheme = other.scheme;
    host = other.host;
    virtualHost = other.virtualHost;
    path = other.path;
    port = other.port;
    hash = other.hash;
    CopyParameters(other);
    return *this;
}

void ZUrl::CopyParameters(const ZUrl& other) {
    parameters.Clear();
    auto& source = const_cast<Parameters&>(other.parameters);
    for (auto it = source.Begin(); !it.IsDone(); it.Next())
        parameters.Set(it.GetKey(), it.Get());
}

ZUrl::ZUrl(const ZUrl& base, const ZString& reference) {
    if (reference.StartsWith("http://") || reference.StartsWith("https://")) {
        Parse(reference);
        return;
    }
    scheme = base.scheme;
    virtualHost = base.virtualHost;
    host = base.host;
    port = base.port;
    hash = 0;
    if (reference.StartsWith("/")) {
        ParsePathAndQuery(reference);
        return;
    }
    const int32_t slash = base.path.LastIndexOf(u'/');
    const ZString directory = slash < 0 ? ZString("/") : base.path.Substring(0, slash + 1);
    ParsePathAndQuery(directory.Concat(reference));
}

void ZUrl::Parse(const ZString& text) {
    const char16_t* units = text.GetText();
    const int32_t length = text.GetLength();
    int32_t at = 0;
    const int32_t marker = text.Find(ZString("://"));
    if (marker >= 0) {
        scheme = text.Substring(0, marker).ToLower();
        if (scheme.Equals("http"))
            port = 80;
        else if (scheme.Equals("https"))
            port = 443;
        at = marker + 3;
    } else {
        scheme = ZString("http");
        port = 80;
    }
    virtualHost = ZString("");
    int32_t start = at;
    bool sawVirtualHost = false;
    while (at < length && !IsAny(units[at], "/:?")) {
        if (units[at] == u'!' && !sawVirtualHost) {
            sawVirtualHost = true;
            virtualHost = text.Substring(start, at - start);
            start = at + 1;
        }
        ++at;
    }
    host = text.Substring(start, at - start);
    if (at < length && units[at] == u':') {
        ++at;
        int64_t value = 0;
        bool digits = true;
        bool any = false;
        while (at < length && units[at] != u'/' && units[at] != u'?') {
            const char16_t unit = units[at];
            if (unit < u'0' || unit > u'9')
                digits = false;
            else if (value <= 65535)
                value = value * 10 + (unit - u'0');
            any = true;
            ++at;
        }
        port = digits && any && value <= 65535 ? int32_t(value) : -1;
    }
    if (at >= length) {
        path = ZString("/");
        parameters.Clear();
        return;
    }
    ParsePathAndQuery(text.Substring(at));
}

void ZUrl::ParsePathAndQuery(const ZString& text) {
    const char16_t* units = text.GetText();
    const int32_t length = text.GetLength();
    const int32_t question = text.IndexOf(u'?');
    path = question < 0 ? text : text.Substring(0, question);
    if (question < 0) return;
    int32_t at = question + 1;
    while (at < length) {
        const int32_t nameStart = at;
        while (at < length && units[at] != u'=' && units[at] != u'&')
            ++at;
        const ZString name = text.Substring(nameStart, at - nameStart);
        ZString value("");
        if (at < length && units[at] == u'=') {
            const int32_t valueStart = ++at;
            while (at < length && units[at] != u'&')
                ++at;
            value = text.Substring(valueStart, at - valueStart);
        }
        parameters.Set(name, value);
        if (at < length && units[at] == u'&') ++at;
    }
}

bool ZUrl::IsValid() const {
    return scheme.HasText() && host.HasText() && path.HasText() && port != -1;
}

void ZUrl::SetParameter(const ZString& name, const ZString& value) {
    parameters.Set(UrlEncode(name), UrlEncode(value));
}

ZString ZUrl::GetPathAndQuery() const {
    ZStringBuilder builder(64);
    builder.Append(path);
    bool first = true;
    auto& map = const_cast<Parameters&>(parameters);
    for (auto it = map.Begin(); !it.IsDone(); it.Next()) {
        builder.AppendChar(first ? u'?' : u'&');
        first = false;
        builder.Append(it.GetKey());
        builder.AppendChar(u'=');
        builder.Append(it.Get());
    }
    return builder.ToString();
}

ZString ZUrl::ToString(bool withVirtualHost) const {
    if (!scheme.HasText() || !host.HasText() || !path.HasText() || port == -1) return ZString("");
    ZStringBuilder builder(64);
    builder.Append(scheme);
    builder.AppendAscii("://");
    if (withVirtualHost && virtualHost.HasText()) {
        builder.Append(virtualHost);
        builder.AppendChar(u'!');
    }
    builder.Append(host);
    builder.AppendChar(u':');
    builder.AppendInteger(port);
    builder.Append(GetPathAndQuery());
    return builder.ToString();
}

uint32_t ZUrl::GetHash() const {
    if (hash != 0) return hash;
    uint32_t h = HashSeed();
    h = HashCombine(h, scheme.GetHash());
    h = HashCombine(h, host.GetHash());
    if (virtualHost.HasText()) h = HashCombine(h, virtualHost.GetHash());
    h = HashCombine(h, path.GetHash());
    h = HashCombine(h, uint32_t(port));
    auto& map = const_cast<Parameters&>(parameters);
    for (auto it = map.Begin(); !it.IsDone(); it.Next()) {
        h = HashCombine(h, it.GetKey().GetHash());
        h = HashCombine(h, it.Get().GetHash());
    }
    hash = HashFinish(h) | 0x80000000u;
    return hash;
}

bool ZUrl::operator==(const ZUrl& other) const {
    if (GetHash() != other.GetHash()) return false;
    if (!scheme.Equals(other.scheme) || !virtualHost.Equals(other.virtualHost) || !host.Equals(other.host) ||
        !path.Equals(other.path) || port != other.port)
        return false;
    auto a = const_cast<Parameters&>(parameters).Begin();
    auto b = const_cast<Parameters&>(other.parameters).Begin();
    for (; !a.IsDone() && !b.IsDone(); a.Next(), b.Next())
        if (!a.GetKey().Equals(b.GetKey()) || !a.Get().Equals(b.Get())) return false;
    return a.IsDone() && b.IsDone();
}

bool ZUrl::IsParentOf(const ZUrl& other) const {
    return scheme.Equals(other.scheme) && host.Equals(other.host) && virtualHost.Equals(other.virtualHost) &&
           port == other.port && other.path.StartsWith(path);
}

ZString UrlEncode(const ZString& text) {
    static const char digits[] = "0123456789ABCDEF";
    ZStringBuilder builder(text.GetLength() + 8);
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        const char16_t unit = char16_t(text.CharAt(i));
        const bool plain = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                           (unit >= u'0' && unit <= u'9') || IsAny(unit, "-_.!~*'(|)");
        if (plain) {
            builder.AppendChar(unit);
            continue;
        }
        builder.AppendChar(u'%');
        builder.AppendChar(char16_t(digits[(unit >> 4) & 0xF]));
        builder.AppendChar(char16_t(digits[unit & 0xF]));
    }
    return builder.ToString();
}

} // namespace xqstdnet
