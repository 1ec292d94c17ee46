#include "online/stdnet/HttpConnection.h"

#include "online/stdnet/Log.h"
#include "online/stdnet/StringBuilder.h"
#include "online/stdnet/Utf8Buffer.h"

#include <cstdio>

namespace xqstdnet {

namespace {

bool IsBlank(int32_t c) {
    return c == ' ' || c == '\t';
}

// A decimal number after leading blanks; false when it is negative or does not fit 31 bits.
bool ReadCount(const char*& at, int32_t& value) {
    while (IsBlank(*at))
        ++at;
    if (*at == '-') return false;
    if (*at == '+') ++at;
    int64_t total = 0;
    while (*at >= '0' && *at <= '9') {
        total = total * 10 + (*at - '0');
        if (total > INT32_MAX) return false;
        ++at;
    }
    value = int32_t(total);
    return true;
}

// A decimal number after leading blanks, as the status line's fields are read (saturating).
int32_t ReadDecimal(const char*& at) {
    while (IsBlank(*at))
        ++at;
    bool negative = false;
    if (*at == '-' || *at == '+') negative = *at++ == '-';
    int64_t total = 0;
    while (*at >= '0' && *at <= '9') {
        if (total < INT32_MAX) total = total * 10 + (*at - '0');
        ++at;
    }
    if (total > INT32_MAX) total = INT32_MAX;
    return int32_t(negative ? -total : total);
}

int32_t HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendPairs(ZUtf8Buffer& request, const TList<ZString>* pairs) {
    if (!pairs) return;
    for (int32_t i = 0; i + 1 < pairs->GetCount(); i += 2) {
        request.AppendString((*pairs)[i]);
        request.AppendText(":");
        request.AppendString((*pairs)[i + 1]);
        request.AppendText("\r\n");
    }
}

} // namespace

bool ZHttpConnection::Connect(const ZUrl& url, int32_t timeoutSeconds) {
    delete decoder;
    decoder = nullptr;
    cancelled = false;
    address = url;
    if (socket.Connect(address.GetHost(), uint16_t(address.GetPort()), address.GetScheme().Equals("https"),
                       timeoutSeconds)) {
        // No certificate is checked: there are no secure sockets.
        if (socket.CheckHostName(address.GetHost())) return true;
        LogLine(ZString("Host name does not match certificate, connection failed"));
        return false;
    }
    if (IsLogEnabled())
        LogLine(ZString("Connect to ").Concat(address.ToString(false)).Concat(ZString(" failed")));
    socket.Close();
    return false;
}

bool ZHttpConnection::SendRequest(const char* method, const TList<ZString>* pairs, const TList<ZString>* extra) {
    if (!socket.IsOpen()) return false;
    bodyPosition = 0;
    bodyPending = false;
    ZUtf8Buffer request(1024);
    request.AppendText(method);
    request.AppendText(" ");
    request.AppendString(address.GetPathAndQuery());
    request.AppendText(" HTTP/1.1\r\n"
                       "Accept:*/*\r\n"
                       "Connection:close\r\n"
                       "Cache-Control:no-transform\r\n"
                       "Accept-Charset:UTF-8\r\n"
                       "Accept-Encoding:identity;q=1.0, gzip;q=0\r\n"
                       "Host:");
    request.AppendString(address.GetVirtualHost().HasText() ? address.GetVirtualHost() : address.GetHost());
    if (address.GetPort() != 80) {
        request.AppendText(":");
        request.AppendInteger(address.GetPort());
    }
    request.AppendText("\r\n");
    AppendPairs(request, pairs);
    AppendPairs(request, extra);
    request.AppendText("\r\n");
    if (socket.SendAll(request.GetData(), request.GetLength())) return true;
    if (IsLogEnabled()) {
        LogLine(ZString("Failed to transmit HTTP request:"));
        LogBuffer(request);
        LogLine(ZString("<END>"));
    }
    return false;
}

bool ZHttpConnection::Get(const TList<ZString>* pairs) {
    redirects = interimReplies = 0;
    return SendRequest("GET", pairs, nullptr) && ReadResponse();
}

bool ZHttpConnection::Delete(const TList<ZString>* pairs) {
    redirects = interimReplies = 0;
    return SendRequest("DELETE", pairs, nullptr) && ReadResponse();
}

bool ZHttpConnection::Post(uint32_t length, const char* contentType, const TList<ZString>* pairs) {
    redirects = interimReplies = 0;
    TList<ZString> extra(4);
    extra.Add(ZString("Content-Type"));
    extra.Add(ZString(contentType));
    extra.Add(ZString("Content-Length"));
    extra.Add(ZString(int64_t(length)));
    const bool sent = SendRequest("POST", pairs, &extra);
    bodyLength = length;
    bodySent = 0;
    bodyPending = true;
    return sent;
}

bool ZHttpConnection::Put(int32_t first, int32_t last, int32_t total, const TList<ZString>& pairs) {
    redirects = interimReplies = 0;
    char range[80];
    std::snprintf(range, sizeof range, "bytes %ld-%ld/%ld", long(first), long(last), long(total));
    char length[30];
    std::snprintf(length, sizeof length, "%ld", long(last) - long(first) + 1);
    TList<ZString> extra(4);
    extra.Add(ZString("Content-Range"));
    extra.Add(ZString(range));
    extra.Add(ZString("Content-Length"));
    extra.Add(ZString(length));
    const bool sent = SendRequest("PUT", &pairs, &extra);
    bodyLength = uint32_t(last - first + 1);
    bodySent = 0;
    bodyPending = true;
    return sent;
}

void ZHttpConnection::WriteBody(const void* data, uint32_t length) {
    if (!socket.IsOpen() || !socket.SendAll(data, int32_t(length)) || !bodyPending) return;
    bodySent += length;
    if (bodySent >= bodyLength) {
        bodyPending = false;
        ReadResponse();
    }
}

bool ZHttpConnection::Malformed() {
    Close();
    return false;
}

bool ZHttpConnection::ReadResponse() {
    for (;;) {
        headers.Clear();
        contentLength = -1;
        textFlag = true;
        chunked = false;
        char line[256];
        if (!socket.ReadLine(line, sizeof line)) return false;
        if (line[0] != 'H' || line[1] != 'T' || line[2] != 'T' || line[3] != 'P' || line[4] != '/') return false;
        const char* at = line + 5;
        versionMajor = ReadDecimal(at);
        if (*at) ++at;
        versionMinor = ReadDecimal(at);
        statusCode = ReadDecimal(at);
        if (!ReadHeaders()) return Malformed();
        bodyPosition = 0;
        if (!InterpretHeaders()) return Malformed();
        if (statusCode >= 100 && statusCode < 200) {
            // An interim reply: the final one follows on the same connection.
            if (++interimReplies > kMaxInterimReplies) return Malformed();
            continue;
        }
        if (statusCode >= 200 && statusCode < 300) return true;
        if (statusCode >= 300 && statusCode < 400) {
            if (statusCode == 304) return true;
            if (statusCode != 301 && statusCode != 302) return false;
            if (!FollowRedirect()) return false;
            continue;
        }
        if (IsLogEnabled()) LogErrorReply();
        return false;
    }
}

void ZHttpConnection::LogErrorReply() {
    LogLine(ZString("Got HTTP error ").Concat(int(statusCode)).Concat(ZString(", headers follow")));
    for (auto at = headers.Begin(); !at.IsDone(); at.Next())
        LogLine(at.GetKey().Concat(ZString(":")).Concat(at.Get()));
    LogLine(ZString("<END>"));
    ZUtf8Buffer body(1024);
    for (int32_t c; (c = ReadChar()) >= 0;)
        body.AppendChar(char16_t(c));
    LogBuffer(body);
}

bool ZHttpConnection::FollowRedirect() {
    const ZString location = GetHeader(ZString("location"));
    if (!location.HasText()) return false;
    if (++redirects > kMaxRedirects) {
        Close();
        return false;
    }
    const ZUrl next(address, location);
    Close();
    Connect(next, 10);
    return SendRequest("GET", nullptr, nullptr);
}

bool ZHttpConnection::ReadHeaders() {
    int32_t lines = 0;
    int32_t bytes = 0;
    char line[256];
    for (;;) {
        if (!socket.ReadLine(line, sizeof line)) return true;
        if (line[0] == '\n') return true;
        int32_t length = 0;
        while (line[length])
            ++length;
        bytes += length;
        if (++lines > kMaxHeaderLines || bytes > kMaxHeaderBytes) return false;
        int32_t colon = 0;
        while (colon < length && line[colon] != ':')
            ++colon;
        if (colon == length) continue;
        const ZString name = ZString(line, colon).ToLower();
        const ZString value = ZString(line + colon + 1, length - colon - 1).Trim();
        headers.Set(name, value);
    }
}

bool ZHttpConnection::InterpretHeaders() {
    char text[256];
    const ZString encoding = GetHeader(ZString("transfer-encoding"));
    if (encoding.HasText()) {
        chunked = false;
        ZString rest = encoding.Trim();
        while (rest.HasText()) {
            if (rest.StartsWith("chunked")) {
                chunked = true;
                chunkRemaining = -1;
                break;
            }
            const int32_t comma = rest.IndexOf(u',');
            if (comma < 0) break;
            rest = rest.Substring(comma + 1).Trim();
        }
    }
    const ZString length = GetHeader(ZString("content-length"));
    if (length.HasText()) {
        length.ToAnsi(text, sizeof text);
        const char* at = text;
        if (!ReadCount(at, contentLength)) return false;
    }
    const ZString control = GetHeader(ZString("cache-control"));
    if (control.HasText()) {
        const int32_t count = control.GetLength();
        int32_t start = 0;
        bool quoted = false;
        for (int32_t i = 0; i <= count; ++i) {
            const int32_t c = i < count ? control.CharAt(i) : ',';
            if (c == '"') quoted = !quoted;
            if (c != ',' || (quoted && i < count)) continue;
            int32_t from = start;
            while (from < i && IsBlank(control.CharAt(from)))
                ++from;
            const ZString directive = control.Substring(from, i - from);
            start = i + 1;
            if (!directive.HasText()) continue;
            const int32_t equals = directive.IndexOf(u'=');
            if (equals < 0) {
                cacheControl.Set(directive, directive);
                continue;
            }
            int32_t end = directive.GetLength();
            while (end > equals + 1 && IsBlank(directive.CharAt(end - 1)))
                --end;
            int32_t valueStart = equals + 1;
            if (valueStart < end && directive.CharAt(valueStart) == '"') ++valueStart;
            if (end > valueStart && directive.CharAt(end - 1) == '"') --end;
            cacheControl.Set(directive.Substring(0, equals), directive.Substring(valueStart, end - valueStart));
        }
    }
    const ZString type = GetHeader(ZString("content-type"));
    if (type.HasText()) {
        int32_t at = 0;
        while (IsBlank(type.CharAt(at)))
            ++at;
        const ZString value = type.Substring(at);
        const int32_t semicolon = value.IndexOf(u';');
        const ZString media = semicolon < 0 ? value : value.Substring(0, semicolon);
        if (media.StartsWith("application/")) {
            TList<ZString> parts;
            media.Substring(12).Split(parts, u'+');
            for (int32_t i = 0; i < parts.GetCount(); ++i)
                if (parts[i].StartsWith("xml")) textFlag = true;
        } else {
            textFlag = media.StartsWith("text/");
        }
        int32_t next = semicolon;
        while (textFlag && next >= 0) {
            int32_t p = next + 1;
            while (IsBlank(value.CharAt(p)))
                ++p;
            const int32_t following = value.IndexOf(u';', p);
            const ZString parameter = value.Substring(p, (following < 0 ? value.GetLength() : following) - p);
            next = following;
            if (!parameter.StartsWith("charset=")) continue;
            int32_t c = 8;
            int32_t quote = 0;
            if (parameter.CharAt(c) == '"' || parameter.CharAt(c) == '\'') quote = parameter.CharAt(c++);
            char name[240];
            int32_t kept = 0;
            for (; c < parameter.GetLength() && kept < 239; ++c) {
                const int32_t unit = parameter.CharAt(c);
                if (unit == '\n' || unit == '\r' || (quote ? unit == quote : unit == ' ')) break;
                name[kept++] = char(unit & 0xFF);
            }
            name[kept] = 0;
            delete decoder;
            decoder = new ZTextDecoder(ZString(name));
            break;
        }
    }
    return true;
}

int32_t ZHttpConnection::RawRead(void* buffer, int32_t length) {
    char* out = static_cast<char*>(buffer);
    if (!chunked) {
        const int32_t got = socket.ReceiveAll(buffer, length);
        if (got < length) {
            socket.Close();
            delete decoder;
            decoder = nullptr;
        }
        return got;
    }
    if (chunkRemaining == 0) {
        Close();
        return 0;
    }
    int32_t total = 0;
    while (total < length) {
        if (chunkRemaining < 0) {
            char line[40];
            if (!socket.ReadLine(line, sizeof line)) break;
            const char* at = line;
            while (IsBlank(*at))
                ++at;
            int64_t size = 0;
            for (int32_t digit; (digit = HexValue(*at)) >= 0; ++at) {
                size = size * 16 + digit;
                if (size > INT32_MAX) {
                    Close();
                    return total;
                }
            }
            chunkRemaining = int32_t(size);
            if (size == 0) break;
        }
        const int32_t want = length - total < chunkRemaining ? length - total : chunkRemaining;
        const int32_t got = socket.ReceiveAll(out ? out + total : nullptr, want);
        if (got <= 0) break;
        total += got;
        chunkRemaining -= got;
        if (chunkRemaining == 0) {
            socket.ReceiveAll(nullptr, 2);
            chunkRemaining = -1;
        }
        if (got < want) break;
    }
    return total;
}

int32_t ZHttpConnection::Read(void* buffer, int32_t length) {
    if (length <= 0) return 0;
    if (contentLength >= 0 && uint32_t(length) > uint32_t(contentLength) - bodyPosition) return 0;
    const int32_t got = RawRead(buffer, length);
    bodyPosition += uint32_t(got);
    return got;
}

int32_t ZHttpConnection::ReadByte() {
    if (contentLength >= 0 && bodyPosition >= uint32_t(contentLength)) return -1;
    unsigned char byte = 0;
    if (RawRead(&byte, 1) != 1) return -1;
    ++bodyPosition;
    return byte;
}

int32_t ZHttpConnection::ReadChar() {
    // A charset without a table decodes nothing: its bytes are taken as they are.
    if (!decoder || !decoder->HasFeeder()) return ReadByte();
    for (;;) {
        const int32_t byte = ReadByte();
        if (byte < 0) return -1;
        const int32_t character = decoder->Feed(uint8_t(byte));
        if (character >= 0) return character;
    }
}

ZString ZHttpConnection::ReadLine() {
    ZStringBuilder builder(40);
    for (int32_t c; (c = ReadChar()) >= 0 && c != '\n';)
        if (c != '\r') builder.AppendChar(char16_t(c));
    return builder.ToString();
}

ZString ZHttpConnection::GetHeader(const ZString& name) {
    auto found = headers.Find(name.ToLower());
    return found.IsDone() ? ZString("") : found.Get();
}

ZString ZHttpConnection::GetCacheControl(const ZString& name) {
    auto found = cacheControl.Find(name);
    return found.IsDone() ? ZString("") : found.Get();
}

bool ZHttpConnection::GetContentRange(int32_t* first, int32_t* total) {
    const ZString range = GetHeader(ZString("content-range"));
    if (!range.HasText()) return false;
    char text[256];
    range.ToAnsi(text, sizeof text);
    const char* at = text;
    while (*at && *at != ' ')
        ++at;
    const int32_t start = ReadDecimal(at);
    if (first) *first = start;
    const char* slash = text;
    while (*slash && *slash != '/')
        ++slash;
    if (*slash == '/') ++slash;
    if (*slash == '*') {
        const char* dash = text;
        while (*dash && *dash != '-')
            ++dash;
        if (*dash == '-') ++dash;
        if (total) *total = ReadDecimal(dash) + 1;
    } else if (total) {
        *total = ReadDecimal(slash);
    }
    return true;
}

bool ZHttpConnection::AtEnd() const {
    return !socket.IsOpen() || bodyPosition >= uint32_t(contentLength);
}

bool ZHttpConnection::ServerVersionAtLeast(int32_t major, int32_t minor) const {
    return versionMajor > major || (versionMajor == major && versionMinor >= minor);
}

void ZHttpConnection::Close() {
    socket.Close();
    delete decoder;
    decoder = nullptr;
}

void ZHttpConnection::Cancel() {
    cancelled = true;
    socket.Shutdown();
}

} // namespace xqstdnet
