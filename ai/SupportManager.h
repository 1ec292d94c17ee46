#pragma once
// Minimal: the scene's manager with its processing clock and its count of pending spawn requests;
// it lacks the requests themselves, their placement, the purchases, the resource accounting and
// the network messages.
//
// The support manager: it turns purchases of reinforcements into units in the world. There is one
// per loaded mission, from the world set-up of the load (GGame::InitWorld) to the deletion of the
// scene's objects; everything else reaches it through Instance().
#include "core/Singleton.h"

#include <cstdint>

class MSupportManager : public cSingleton<MSupportManager> {
public:
    // The clock value that lets the first request be processed at once.
    static constexpr double kNeverProcessed = -10000000000.0;

    MSupportManager() = default;
    ~MSupportManager() override = default;

    // The manager's initial step for a new scene: nothing is pending and nothing was processed.
    void Reset() {
        ClearRequests();
        lastProcessedTime = kNeverProcessed;
    }
    // Drops every pending request (the scene's deletion).
    void ClearRequests() { pendingCount = 0; }
    int32_t PendingCount() const { return pendingCount; }
    // Simulated world time of the last processed request.
    double LastProcessedTime() const { return lastProcessedTime; }

private:
    int32_t pendingCount = 0;
    double lastProcessedTime = kNeverProcessed;
};

// Makes the scene's support manager (the one there is, if any) and resets it.
MSupportManager* CreateSupportManager();
// Empties the manager's requests and deletes it; nothing without one.
void DeleteSupportManager();
