#pragma once
// The online service's title servers and its secure connections to them. The service lists the
// title's own servers (at most kMaxServers, read once from VARDECK_TITLE_SERVERS: dotted quads
// separated by commas), turns a listed server and a service id into the address a connection
// uses, and opens a secure connection to such an address before the connection may be made. The
// local service keeps the secure connection's states (none, connecting, connected, lost) itself:
// its channel is the plain connection, with no encryption of its own.
//
// The telemetry client's transmitter thread asks it while the main thread may set it up, so every
// operation holds the object's lock.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class cTitleServers {
public:
    static constexpr uint32_t kMaxServers = 10;
    // The answer of an enumeration read that returned every entry.
    static constexpr uint32_t kNoMoreItems = 18;
    // Secure-connection states.
    static constexpr int32_t kSecureNone = 0;
    static constexpr int32_t kSecureConnecting = 1;
    static constexpr int32_t kSecureConnected = 2;
    static constexpr int32_t kSecureLost = 3;

    using tAddress = std::array<uint8_t, 4>;

    // The process's one list; the environment's servers are read at the first use.
    static cTitleServers& Get();

    // Replaces the list (tests and the automation); forgets every secure connection.
    void SetServers(std::vector<tAddress> addresses);
    // Reads "a.b.c.d,a.b.c.d,...": entries that are no dotted quad are skipped.
    static std::vector<tAddress> ParseServerList(const std::string& text);

    // Up to maxEntries servers for the user into out: 0, or kNoMoreItems when the list held no
    // more than asked for; enumerateAnswer other than 0 fails before anything is read.
    uint32_t Enumerate(int32_t userIndex, uint32_t maxEntries, std::vector<tAddress>& out);
    uint32_t enumerateAnswer = 0;
    // The secure address of a listed server for a service id: 0 with the address (the local
    // service serves every id on each of its servers), else an error for a server it does not list.
    uint32_t SecureAddressOf(const tAddress& server, uint32_t serviceId, tAddress& out);

    // The state of the secure connection to the address (its four bytes as one word). A
    // connection being opened is connected at the first status read after its start.
    int32_t SecureStatus(uint32_t address);
    // Starts a secure connection: 0, or an error for an address that is no listed server's.
    uint32_t StartSecureConnection(uint32_t address);
    // The server went away: its secure connection is lost.
    void DropSecureConnection(uint32_t address);
    int32_t secureStarts = 0;

private:
    cTitleServers();
    bool Listed(uint32_t address) const;

    std::mutex lock;
    std::vector<tAddress> servers;
    std::map<uint32_t, int32_t> secure;
};
