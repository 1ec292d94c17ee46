#pragma once
// The online transports of the multiplayer session: the host's and the joining player's, wired to
// the session (its admission, its session information for discovery replies, its join information
// for the connection request). The game installs them as the session's factories at start-up.
#include "net/MultiPlayer.h"

#include <cstdint>
#include <memory>

class cNetworkConsoleSend;

// console: the datagram transport (none takes the process's); bindAddress: the IPv4 address (host
// order) the sockets bind to, 0 for the default.
std::unique_ptr<MNetworkHostClient> CreateHostTransport(MMultiPlayer& session, cNetworkConsoleSend* console = nullptr,
                                                        uint32_t bindAddress = 0);
std::unique_ptr<MNetworkJoinClient> CreateClientTransport(MMultiPlayer& session,
                                                          cNetworkConsoleSend* console = nullptr,
                                                          uint32_t bindAddress = 0);
// Makes the two above the session's factories, on the process's datagram transport.
void InstallSessionTransports();
