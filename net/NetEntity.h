#pragma once
// Minimal: the creation of the entities announced by the network, which counts its calls, and the
// last remote state received for a unit; the rest of the network part of the units is not there
// yet.
//
// The network part of every unit.
#include "core/helpers/CallCounter.h"
#include "core/math/Vector3.h"

#include <cstdint>

class MNetEntity {
public:
    // How many world steps a remote state counts as recent (1.5 s of simulated time).
    static constexpr int32_t kRecentSteps = 30;

    // Creates the entities announced by received messages and empties that queue.
    static void CreatePendingEntities();
    static inline cCallCounter pendingCreations;

    // Keeps the last state a peer sent for the unit, as its message carries it.
    void StoreRemoteState(int32_t step, const cVector3& a, const cVector3& b, float value, uint8_t flag);
    // True while the stored state is less than kRecentSteps world steps old; false until a state
    // has been stored.
    bool IsRemoteStateRecent() const;

private:
    bool hasRemoteState = false;
    int32_t remoteStep = 0;
    cVector3 remoteA;
    cVector3 remoteB;
    float remoteValue = 0.0f;
    uint8_t remoteFlag = 0;
};
