#pragma once
// Minimal: the stop request; it lacks the send and receive threads, the connection slots and the
// queues.
//
// The network transport, created by the application's Init when absent; its Deinit stops it.
#include "core/RegisteredSingleton.h"

class cNetworkConsoleSend : public cRegisteredSingleton<cNetworkConsoleSend> {
public:
    cNetworkConsoleSend() = default;
    ~cNetworkConsoleSend() override = default;

    // Stops the transport's threads.
    void Stop() { stopped = true; }
    bool IsStopped() const { return stopped; }

private:
    bool stopped = false;
};
