#pragma once
// The link monitor of a hosted match: it sends test messages to every player at a rate that
// follows the link's quality, rates each connection every 0.2 s by its delay estimate and its
// backlog of unacknowledged reliable datagrams, filters that into a quality between 0 and 1 and
// publishes the figures to every player twice a second. Entry i belongs to the player of slot i;
// entry 0 is the host's own slot and never sends test messages.
#include "net/LinkQuality.h"

#include <array>
#include <cstddef>
#include <cstdint>

class MMultiMsg;
class MNetworkClient;
class MNetworkPeer;

// What the monitor asks of the session: the transport whose links it rates and sends over, and
// the publication of its figures.
class cLinkMonitorHost {
public:
    virtual ~cLinkMonitorHost() = default;
    // The host transport or, without one, the joining transport; none without a session.
    virtual MNetworkClient* LinkTransport() = 0;
    // Sends the message to every peer (MT_CONNSTATE); only when the game object exists.
    virtual void PublishToAll(MMultiMsg& message) = 0;
};

class MLinkMonitor {
public:
    static constexpr int32_t kEntries = 8;
    static constexpr float kEvalSeconds = 0.2f;
    static constexpr float kPublishSeconds = 0.5f;
    static constexpr float kMaxFrameTime = 0.1f;
    // Test-message credit per message, and the filler bytes of the two test kinds.
    static constexpr float kTestCredit = 0.09f;
    static constexpr int32_t kReliableFill = 75;
    static constexpr int32_t kUnreliableFill = 140;

    struct Entry : MLinkQuality {
        MNetworkPeer* peer = nullptr;
        bool active = false;
        // Test-message credit: [0] reliable, [1] unreliable.
        std::array<float, 2> credit{};
    };

    explicit MLinkMonitor(cLinkMonitorHost* host = nullptr);

    // Empties every entry and sets whether the monitor works.
    void Init(bool enable);
    void AddPeer(MNetworkPeer* peer);
    void RemovePeer(MNetworkPeer* peer);
    void SetAllActive();
    void ClearAllActive();
    void Update(float frameTime);
    float GetQuality(int32_t slot) const;

    const Entry& GetEntry(int32_t slot) const { return entries[static_cast<size_t>(slot)]; }
    // The figures of the eight entries, as published.
    std::array<MLinkQuality, kEntries> Figures() const;

    cLinkMonitorHost* host;
    std::array<Entry, kEntries> entries{};
    bool enabled = false;
    bool allActive = false;
    float evalTimer = kEvalSeconds;
    float publishAccumulator = 0.0f;

private:
    void ClearEntry(Entry& entry);
    void OrderEntries();
    void SendTests(float dt);
    void Evaluate();
};

// The mean quality of entries 1-7 that have a peer; 1.0 when none has.
float LinkQualityAverage(const MLinkMonitor& monitor);
