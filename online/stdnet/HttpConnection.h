#pragma once
// The library's HTTP/1.1 client: one connection to a ZUrl's host, one request with a fixed set
// of headers ("Connection:close"), an optional request body, the status line and headers of the
// response, redirects followed with GET, and the body read raw or as characters of its charset.
// Replies are untrusted: at most 100 header lines and 16 KiB of headers, sizes that fit a signed
// 32-bit value, and at most 5 redirects and 5 interim (1xx) replies; anything else makes the
// response malformed (false, socket closed).
#include "online/stdnet/List.h"
#include "online/stdnet/MemoryPooledObject.h"
#include "online/stdnet/RedBlackTree.h"
#include "online/stdnet/Socket.h"
#include "online/stdnet/String.h"
#include "online/stdnet/TextDecoder.h"
#include "online/stdnet/Url.h"

#include <atomic>
#include <cstdint>

namespace xqstdnet {

class ZHttpConnection : public ZMemoryPooledObject {
public:
    using Headers = TOrderedMap<ZString, ZString>;

    static constexpr int32_t kMaxHeaderLines = 100;
    static constexpr int32_t kMaxHeaderBytes = 16384;
    static constexpr int32_t kMaxRedirects = 5;
    static constexpr int32_t kMaxInterimReplies = 5;

    ZHttpConnection() = default;
    ~ZHttpConnection() override { Close(); }
    ZHttpConnection(const ZHttpConnection&) = delete;
    ZHttpConnection& operator=(const ZHttpConnection&) = delete;

    bool Connect(const ZUrl& address, int32_t timeoutSeconds);
    bool Get(const TList<ZString>* headers);
    bool Delete(const TList<ZString>* headers);
    bool Post(uint32_t bodyLength, const char* contentType, const TList<ZString>* headers);
    bool Put(int32_t first, int32_t last, int32_t total, const TList<ZString>& headers);
    void WriteBody(const void* data, uint32_t length);

    int32_t Read(void* buffer, int32_t length);
    int32_t ReadByte();
    int32_t ReadChar();
    ZString ReadLine();

    ZString GetHeader(const ZString& name);
    ZString GetCacheControl(const ZString& name);
    bool GetContentRange(int32_t* first, int32_t* total);
    int32_t GetStatusCode() const { return statusCode; }
    int32_t GetContentLength() const { return contentLength; }
    bool IsText() const { return textFlag; }
    bool IsConnected() const { return socket.IsOpen(); }
    bool AtEnd() const;
    bool ServerVersionAtLeast(int32_t major, int32_t minor) const;
    bool IsCancelled() const { return cancelled.load(); }
    const ZUrl& GetUrl() const { return address; }
    bool IsChunked() const { return chunked; }

    void Close();
    // From another thread: ends a transfer blocked on the socket.
    void Cancel();

private:
    bool SendRequest(const char* method, const TList<ZString>* headers, const TList<ZString>* extra);
    bool ReadResponse();
    bool ReadHeaders();
    bool InterpretHeaders();
    bool FollowRedirect();
    int32_t RawRead(void* buffer, int32_t length);
    bool Malformed();
    // The error reply's status, headers and body, for the log.
    void LogErrorReply();

    ZUrl address;
    ZSocket socket;
    uint32_t bodyPosition = 0;
    int32_t contentLength = -1;
    bool textFlag = false;
    bool chunked = false;
    int32_t chunkRemaining = 0;
    std::atomic<bool> cancelled{false};
    uint32_t bodySent = 0;
    uint32_t bodyLength = 0;
    bool bodyPending = false;
    int32_t statusCode = 0;
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
    Headers headers;
    Headers cacheControl;
    ZTextDecoder* decoder = nullptr;
    // Redirects and interim replies followed for the current request.
    int32_t redirects = 0;
    int32_t interimReplies = 0;
};

} // namespace xqstdnet
