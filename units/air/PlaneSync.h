#pragma once
// The plane's side of MT_PLANE_SYNC: what one connection remembers of one plane's syncs, the
// values a received sync stands for once its absent parts are filled in, and the process-wide list
// of planes whose syncs a client has applied (sent back as MT_PLANE_SYNC_ACK).
#include "core/math/Vector3.h"
#include "net/messages/PlaneMsgs.h"
#include "units/air/PlaneMath.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

// One plane as seen by one peer connection. The sender side keeps the delta record the message
// writes through; the receiving side keeps the last value received of every delta value, in the
// same order (orientation 3, side and up, forward, rates 3, controls power, yaw, roll, pitch, air
// brake).
struct PlaneSyncPeer {
    PlaneSyncPeer() {
        sent.lastSent[kPowerValue] = 1.0f;
        received[kPowerValue] = 1.0f;
    }

    static constexpr int32_t kPowerValue = 9;
    // Messages at level 0 to the owning peer that still carry everything.
    static constexpr int32_t kSkipAfter = 3;

    MPlaneSyncRecord sent;
    std::array<float, MPlaneSyncRecord::kValues> received{};
    int32_t skipCountdown = kSkipAfter;
    int32_t lastLevel = 0;
    int32_t lastFullTick = 0;

    // The marks of the messages built for this peer: what the last one held, how many in a row
    // held the same (three make the unchanged mark) and how many in a row jumped.
    static constexpr int32_t kUnchangedAfter = 3;
    static constexpr float kJumpDistance = 100.0f;
    bool hasLastMessage = false;
    cVector3 lastPosition;
    std::array<float, 3> lastOrientation{};
    std::array<float, 5> lastControls{};
    uint32_t lastState = 0;
    int32_t sameMessages = 0;
    int32_t jumpCount = 0;
};

// The receiving records of one plane, one per connection its syncs arrive over (the message's
// sender; none for a message handed over in this process). A session has at most eight players
// and the host: a record beyond that replaces the oldest.
class PlaneSyncRecords {
public:
    static constexpr size_t kMaxConnections = 9;

    PlaneSyncPeer& For(const void* connection);
    size_t Count() const { return records.size(); }

private:
    struct Entry {
        const void* connection = nullptr;
        PlaneSyncPeer record;
    };
    std::vector<Entry> records;
};

// A received sync with every value filled in: from the message, the connection's record or (for a
// message that left the motion out) the receiving plane itself.
struct PlaneSyncValues {
    cVector3 position;
    PlaneEulerAngles angles;
    // The world velocity, or with velocityIsLocal the velocity in the plane's frame.
    cVector3 velocity;
    bool velocityIsLocal = false;
    cVector3 angularVelocity;
    // Power, yaw, roll, pitch, air brake.
    std::array<float, 5> controls{};
    bool gunFire = false;
    bool turboEngaged = false;
    bool turboInput = false;
    int32_t state = 7;
    bool landed = false;
    float wireLength = 0.0f;
    bool sunk = false;
    int32_t tick = 0;
    bool unchanged = false;
    bool falling = false;
    int32_t jumpCount = 0;
};

// The net ids of the planes whose syncs this machine applied since its last acknowledgement.
class PlaneSyncAckList {
public:
    static PlaneSyncAckList& Get();

    void Add(uint16_t netId);
    // Moves the first 127 ids into the message and forgets the rest; false (and nothing to send)
    // when the list is empty.
    bool Take(MPlaneSyncAckMsg& out);
    size_t Size();

private:
    std::mutex lock;
    std::vector<uint16_t> ids;
};
