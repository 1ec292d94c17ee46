#include "net/LinkMonitor.h"

#include "core/helpers/Interpolation.h"
#include "net/NetworkClient.h"
#include "net/NetworkPeer.h"
#include "net/messages/SessionMsgs.h"

#include <algorithm>
#include <utility>

namespace {

// The slot of the peer's player, or -1 while the peer has none.
int32_t PlayerSlot(const MNetworkPeer* peer) {
    if (!peer || peer->playerSlot < 0 || peer->playerSlot >= MLinkMonitor::kEntries) return -1;
    return peer->playerSlot;
}

} // namespace

MLinkMonitor::MLinkMonitor(cLinkMonitorHost* host) : host(host) { Init(false); }

void MLinkMonitor::ClearEntry(Entry& entry) { entry = Entry{}; }

void MLinkMonitor::Init(bool enable) {
    enabled = enable;
    evalTimer = kEvalSeconds;
    publishAccumulator = 0.0f;
    allActive = false;
    for (Entry& entry : entries)
        ClearEntry(entry);
}

void MLinkMonitor::AddPeer(MNetworkPeer* peer) {
    if (!enabled || !peer) return;
    for (const Entry& entry : entries)
        if (entry.peer == peer) return;
    for (int32_t i = 0; i < kEntries; ++i) {
        Entry& entry = entries[static_cast<size_t>(i)];
        if (entry.peer) continue;
        ClearEntry(entry);
        entry.peer = peer;
        entry.active = allActive && i != 0;
        // The new link is rated and published by the very next update.
        evalTimer = 0.0f;
        publishAccumulator = kPublishSeconds;
        return;
    }
    // A ninth peer has no entry: a match holds eight players.
}

void MLinkMonitor::RemovePeer(MNetworkPeer* peer) {
    if (!enabled || !peer) return;
    for (int32_t i = 0; i < kEntries; ++i) {
        Entry& entry = entries[static_cast<size_t>(i)];
        if (entry.peer != peer) continue;
        if (i == 0) {
            // The host's own peer went: the match is over.
            Init(enabled);
        } else {
            entry.peer = nullptr;
        }
        evalTimer = 0.0f;
        return;
    }
}

void MLinkMonitor::SetAllActive() {
    if (!enabled || allActive) return;
    allActive = true;
    for (int32_t i = 1; i < kEntries; ++i)
        entries[static_cast<size_t>(i)].active = true;
}

void MLinkMonitor::ClearAllActive() {
    if (!enabled || !allActive) return;
    allActive = false;
    for (int32_t i = 1; i < kEntries; ++i)
        entries[static_cast<size_t>(i)].active = false;
}

void MLinkMonitor::OrderEntries() {
    for (int32_t i = 0; i < kEntries; ++i) {
        // Each swap seats one entry at its slot for good, so eight swaps seat them all; two peers
        // claiming one slot leave the second where it is.
        for (int32_t guard = 0; guard < kEntries; ++guard) {
            const int32_t slot = PlayerSlot(entries[static_cast<size_t>(i)].peer);
            if (slot < 0 || slot == i) break;
            if (PlayerSlot(entries[static_cast<size_t>(slot)].peer) == slot) break;
            std::swap(entries[static_cast<size_t>(i)], entries[static_cast<size_t>(slot)]);
        }
    }
}

void MLinkMonitor::SendTests(float dt) {
    MNetworkClient* transport = host ? host->LinkTransport() : nullptr;
    for (int32_t i = 1; i < kEntries; ++i) {
        Entry& entry = entries[static_cast<size_t>(i)];
        if (!entry.active || PlayerSlot(entry.peer) < 0) continue;
        const float credit = entry.quality * dt;
        static constexpr int32_t kChannel[2] = {1, 0};
        static constexpr int32_t kFill[2] = {kReliableFill, kUnreliableFill};
        for (int32_t kind = 0; kind < 2; ++kind) {
            entry.credit[static_cast<size_t>(kind)] += credit;
            while (entry.credit[static_cast<size_t>(kind)] >= kTestCredit) {
                entry.credit[static_cast<size_t>(kind)] -= kTestCredit;
                if (!transport) continue;
                MConnTestMsg test;
                test.channel = kChannel[kind];
                test.count = kFill[kind];
                transport->SendLocked(*entry.peer, test);
            }
        }
    }
}

void MLinkMonitor::Evaluate() {
    MNetworkClient* transport = host ? host->LinkTransport() : nullptr;
    if (!transport) return;
    for (int32_t i = 1; i < kEntries; ++i) {
        Entry& entry = entries[static_cast<size_t>(i)];
        if (!entry.peer) continue;
        const float delay = LerpClamped(0.15f, 0.0f, 0.6f, 1.0f, transport->GetLinkDelay(entry.peer));
        const float backlog =
            LerpClamped(8.0f, 0.0f, 16.0f, 1.0f, static_cast<float>(transport->GetBacklog(entry.peer)));
        LinkQualityFilter(entry, delay, backlog);
    }
}

void MLinkMonitor::Update(float frameTime) {
    if (!enabled) return;
    const float dt = std::min(frameTime, kMaxFrameTime);
    OrderEntries();
    SendTests(dt);
    evalTimer -= dt;
    if (evalTimer > 0.0f) return;
    evalTimer = kEvalSeconds;
    publishAccumulator += kEvalSeconds;
    Evaluate();
    if (publishAccumulator >= kPublishSeconds) {
        publishAccumulator = 0.0f;
        if (host) {
            MConnStateMsg state;
            state.slots = Figures();
            host->PublishToAll(state);
        }
    }
}

float MLinkMonitor::GetQuality(int32_t slot) const {
    if (slot < 0 || slot >= kEntries) return 1.0f;
    return entries[static_cast<size_t>(slot)].quality;
}

std::array<MLinkQuality, MLinkMonitor::kEntries> MLinkMonitor::Figures() const {
    std::array<MLinkQuality, kEntries> figures{};
    for (int32_t i = 0; i < kEntries; ++i)
        figures[static_cast<size_t>(i)] = entries[static_cast<size_t>(i)];
    return figures;
}

float LinkQualityAverage(const MLinkMonitor& monitor) {
    float sum = 0.0f;
    int32_t count = 0;
    for (int32_t i = 1; i < MLinkMonitor::kEntries; ++i) {
        const MLinkMonitor::Entry& entry = monitor.GetEntry(i);
        if (!entry.peer) continue;
        sum += entry.quality;
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : 1.0f;
}
