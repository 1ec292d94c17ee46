#pragma once
// Online transports for tests: a session owner that keeps what it receives, datagram transports
// without threads on a clock of the test's own, and a host and a client over them that the test
// steps frame by frame.
#include "net/NetworkClient.h"
#include "net/NetworkConsoleSend.h"
#include "net/messages/MultiMsg.h"

#include <functional>
#include <memory>
#include <vector>

class cTestSessionOwner : public cNetworkClientOwner {
public:
    void OnMessageReceived(std::unique_ptr<MMultiMsg>& message, int32_t& result) override {
        received.push_back(std::move(message));
        result = 1;
    }
    void EnqueueMessage(std::unique_ptr<MMultiMsg> message) override { received.push_back(std::move(message)); }
    int32_t StepCounter() const override { return step; }

    int32_t step = 0;
    std::vector<std::unique_ptr<MMultiMsg>> received;
};

// The clock that the transports of a test read (seconds).
inline double& TestNetworkClock() {
    static double now = 100.0;
    return now;
}

inline cNetworkConsoleSend::sOptions TestConsoleOptions() {
    cNetworkConsoleSend::sOptions options;
    options.registerSingleton = false;
    options.startThreads = false;
    options.clock = [] { return TestNetworkClock(); };
    return options;
}
