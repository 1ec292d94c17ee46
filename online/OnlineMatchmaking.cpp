// The local online service's matchmaking: search queries, their replies and the
// quality-of-service probes over UDP on the system-link port.
#include "core/DebugLog.h"
#include "online/MatchmakingPackets.h"
#include "online/OnlineService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

// At most this many datagrams are taken from each socket per pump, so a flood cannot hold a frame.
constexpr int32_t kDatagramsPerPump = 64;

platform::sSockAddr LinkAddressOf(const sOnlineAddress& address) {
    const uint16_t playPort = cOnlineService::AddressPort(address);
    const uint16_t port = playPort ? platform::SystemLinkPortFor(playPort) : platform::SystemLinkPort();
    return platform::MakeSockAddr(platform::NetToHostLong(address.IPv4()), port);
}

std::u16string Widen(const std::string& text) {
    std::u16string wide;
    for (char c : text)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

} // namespace

double cOnlineService::NowSeconds() const {
    if (clock) return clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

uint16_t cOnlineService::AddressPort(const sOnlineAddress& address) {
    return static_cast<uint16_t>(address.bytes[8] << 8 | address.bytes[9]);
}

uint32_t cOnlineService::AddressPlatform(const sOnlineAddress& /*address*/) const {
    return 0;
}

uint32_t cOnlineService::SetUserProperty(int32_t userIndex, uint32_t id, int64_t value) {
    if (userIndex != 0) return kOnlineInvalidParameter;
    userProperties[id] = value;
    ++propertyWrites;
    return kOnlineSuccess;
}

std::optional<int64_t> cOnlineService::UserProperty(uint32_t id) const {
    auto it = userProperties.find(id);
    if (it == userProperties.end()) return std::nullopt;
    return it->second;
}

bool cOnlineService::OpenMatchmakingSockets(bool answer) {
    // Only a machine that hosts answers on the system-link port: a searcher binding it too could
    // take the probes meant for a host on the same machine.
    if (answer && !linkSocket) {
        linkSocket = std::make_unique<platform::cServiceSocket>();
        if (!linkSocket->Open(0, platform::SystemLinkPort(), true))
            DebugPrintf("__ONLINE__ system-link port %d not opened: %d", platform::SystemLinkPort(),
                        linkSocket->LastError());
    }
    if (!querySocket) {
        querySocket = std::make_unique<platform::cServiceSocket>();
        querySocket->Open(0, 0, false);
    }
    return querySocket->IsOpen();
}

std::vector<sAdvertisedSession> cOnlineService::AdvertisedSessions() const {
    std::vector<sAdvertisedSession> advertised;
    for (const sSession& session : sessions) {
        // Only the sessions this machine hosts are found; a joining player's copy is not.
        if (!session.open || session.deleted || (session.flags & kSessionFlagHost) == 0) continue;
        sAdvertisedSession a;
        a.sessionId = session.info.keyId;
        a.hostAddress = session.info.hostAddress;
        a.key = session.info.key;
        const auto filledPrivate =
            static_cast<int32_t>(session.privateLocalUsers.size() + session.privateRemoteUsers.size());
        const auto filledPublic =
            static_cast<int32_t>(session.localUsers.size() + session.remoteUsers.size()) - filledPrivate;
        a.slotCounts = {static_cast<uint32_t>(std::max(0, session.publicSlots - filledPublic)),
                        static_cast<uint32_t>(std::max(0, session.privateSlots - filledPrivate)),
                        static_cast<uint32_t>(filledPublic), static_cast<uint32_t>(filledPrivate)};
        a.properties.assign(userProperties.begin(), userProperties.end());
        a.contexts = contexts;
        a.hostName = Widen(userName);
        advertised.push_back(std::move(a));
    }
    return advertised;
}

uint32_t cOnlineService::SessionSearch(uint32_t queryNumber, int32_t userIndex, int32_t maxResults,
                                       const std::vector<tSearchProperty>& properties,
                                       const std::vector<tSearchContext>& searchContexts, uint32_t* size,
                                       uint8_t* buffer, sOnlineOperation* operation) {
    if (!size || maxResults < 1) return kOnlineInvalidParameter;
    if (!buffer || *size < kSearchBufferBytes) {
        *size = kSearchBufferBytes;
        return kOnlineInsufficientBuffer;
    }
    if (!operation || userIndex != 0) return kOnlineInvalidParameter;
    if (searchAnswer != kOnlineIoPending) return searchAnswer;
    if (!OpenMatchmakingSockets(false)) return kOnlineFunctionFailed;
    sSearch search;
    RandomBytes(search.nonce.data(), static_cast<int32_t>(search.nonce.size()));
    sSearchQuery query;
    query.nonce = search.nonce;
    query.queryNumber = queryNumber;
    query.properties = properties;
    query.contexts = searchContexts;
    const std::vector<uint8_t> datagram = FormatSearchQuery(query);
    querySocket->SendTo(datagram.data(), static_cast<int32_t>(datagram.size()),
                        platform::MakeSockAddr(platform::GetBroadcastAddress(), platform::SystemLinkPort()));
    *operation = sOnlineOperation{};
    operation->id = nextOperationId++;
    operation->result = kOnlineIoPending;
    search.operation = operation;
    search.operationId = operation->id;
    search.deadline = NowSeconds() + kSearchWindowSeconds;
    search.buffer = buffer;
    search.size = *size;
    search.maxResults = std::min(maxResults, 25);
    searches.push_back(std::move(search));
    return kOnlineIoPending;
}

uint32_t cOnlineService::QosListen(const tOnlineKeyId& keyId, const std::vector<uint8_t>& data, uint32_t bitsPerSecond,
                                   uint32_t flags) {
    if (flags & kQosListenRelease) {
        qosListeners.erase(keyId);
        return kOnlineSuccess;
    }
    sQosListener& listener = qosListeners[keyId];
    if (flags & kQosListenSetData)
        listener.data.assign(data.begin(), data.begin() + std::min<size_t>(data.size(), kMaxPongData));
    if (flags & kQosListenSetRate) listener.bitsPerSecond = bitsPerSecond;
    if (flags & kQosListenEnable) listener.enabled = true;
    if (flags & kQosListenDisable) listener.enabled = false;
    OpenMatchmakingSockets(true);
    return kOnlineSuccess;
}

bool cOnlineService::IsQosListening(const tOnlineKeyId& keyId) const {
    auto it = qosListeners.find(keyId);
    return it != qosListeners.end() && it->second.enabled;
}

uint32_t cOnlineService::QosLookup(const std::vector<const sOnlineAddress*>& addresses,
                                   const std::vector<const tOnlineKeyId*>& ids,
                                   const std::vector<const tOnlineKey*>& /*keys*/, int32_t probes,
                                   uint32_t /*bitsPerSecond*/, sOnlineQosResults** results) {
    if (!results || addresses.size() != ids.size() || probes < 1) return kOnlineInvalidParameter;
    if (qosAnswer != kOnlineSuccess) return qosAnswer;
    if (!OpenMatchmakingSockets(false)) return kOnlineFunctionFailed;
    sLookup lookup;
    lookup.results = std::make_unique<sOnlineQosResults>();
    lookup.results->hosts.resize(addresses.size());
    lookup.results->pending = static_cast<uint32_t>(addresses.size());
    RandomBytes(lookup.nonce.data(), static_cast<int32_t>(lookup.nonce.size()));
    lookup.sent = NowSeconds();
    lookup.deadline = lookup.sent + kQosWindowSeconds;
    for (size_t i = 0; i < addresses.size(); ++i) {
        lookup.ids.push_back(*ids[i]);
        const std::vector<uint8_t> ping = FormatQosPing(lookup.nonce, *ids[i]);
        for (int32_t p = 0; p < probes; ++p)
            querySocket->SendTo(ping.data(), static_cast<int32_t>(ping.size()), LinkAddressOf(*addresses[i]));
    }
    *results = lookup.results.get();
    lookups.push_back(std::move(lookup));
    return kOnlineSuccess;
}

uint32_t cOnlineService::QosServiceLookup(sOnlineQosResults** results) {
    if (!results) return kOnlineInvalidParameter;
    if (qosAnswer != kOnlineSuccess) return qosAnswer;
    sLookup lookup;
    lookup.results = std::make_unique<sOnlineQosResults>();
    sOnlineQosHost service;
    service.flags = kQosComplete | kQosContacted | kQosDataReceived;
    service.upBitsPerSecond = service.downBitsPerSecond = kLocalLinkBitsPerSecond;
    lookup.results->hosts.push_back(service);
    lookup.sent = lookup.deadline = NowSeconds();
    *results = lookup.results.get();
    lookups.push_back(std::move(lookup));
    return kOnlineSuccess;
}

uint32_t cOnlineService::QosRelease(sOnlineQosResults* results) {
    auto it =
        std::find_if(lookups.begin(), lookups.end(), [&](const sLookup& l) { return l.results.get() == results; });
    if (it == lookups.end()) return kOnlineInvalidParameter;
    lookups.erase(it);
    return kOnlineSuccess;
}

void cOnlineService::AnswerDatagram(const uint8_t* data, int32_t length, const platform::sSockAddr& from) {
    const auto size = static_cast<size_t>(length);
    if (auto query = ParseSearchQuery(data, size)) {
        for (const sAdvertisedSession& session : AdvertisedSessions()) {
            if (!SessionFitsQuery(session, *query)) continue;
            const std::vector<uint8_t> reply = FormatSearchReply(query->nonce, session);
            linkSocket->SendTo(reply.data(), static_cast<int32_t>(reply.size()), from);
        }
        return;
    }
    if (auto ping = ParseQosPing(data, size)) {
        auto listener = qosListeners.find(ping->second);
        if (listener == qosListeners.end() || !listener->second.enabled) return;
        const std::vector<uint8_t> pong = FormatQosPong(ping->first, ping->second, listener->second.data);
        linkSocket->SendTo(pong.data(), static_cast<int32_t>(pong.size()), from);
    }
}

void cOnlineService::HearReply(const uint8_t* data, int32_t length, const platform::sSockAddr& /*from*/) {
    const auto size = static_cast<size_t>(length);
    for (sSearch& search : searches) {
        auto record = ParseSearchReply(data, size, search.nonce);
        if (!record) continue;
        // A host heard twice (a broadcast reaching it on two paths) is listed once.
        if (std::find(search.records.begin(), search.records.end(), *record) == search.records.end() &&
            static_cast<int32_t>(search.records.size()) < search.maxResults)
            search.records.push_back(std::move(*record));
        return;
    }
    auto pong = ParseQosPong(data, size);
    if (!pong) return;
    const double now = NowSeconds();
    for (sLookup& lookup : lookups) {
        if (lookup.nonce != pong->nonce) continue;
        for (size_t i = 0; i < lookup.ids.size(); ++i) {
            sOnlineQosHost& host = lookup.results->hosts[i];
            if (lookup.ids[i] != pong->keyId || (host.flags & kQosComplete)) continue;
            host.flags = kQosComplete | kQosContacted | kQosDataReceived;
            host.rttMs = static_cast<uint16_t>(std::lround(std::clamp((now - lookup.sent) * 1000.0, 0.0, 65535.0)));
            host.upBitsPerSecond = host.downBitsPerSecond = kLocalLinkBitsPerSecond;
            host.data = pong->data;
            if (lookup.results->pending > 0) --lookup.results->pending;
        }
        return;
    }
}

void cOnlineService::FinishSearches(bool all) {
    const double now = NowSeconds();
    for (auto it = searches.begin(); it != searches.end();) {
        if (!all && now < it->deadline) {
            ++it;
            continue;
        }
        uint32_t used = 4;
        uint32_t count = 0;
        for (const std::vector<uint8_t>& record : it->records) {
            if (used + record.size() > it->size) break;
            std::memcpy(it->buffer + used, record.data(), record.size());
            used += static_cast<uint32_t>(record.size());
            ++count;
        }
        for (int i = 0; i < 4; ++i)
            it->buffer[i] = static_cast<uint8_t>(count >> (8 * i));
        it->operation->result = kOnlineSuccess;
        it->operation->length = used;
        it = searches.erase(it);
    }
    for (sLookup& lookup : lookups) {
        if (!all && now < lookup.deadline) continue;
        for (sOnlineQosHost& host : lookup.results->hosts)
            host.flags |= kQosComplete;
        lookup.results->pending = 0;
    }
}

void cOnlineService::PumpMatchmaking() {
    uint8_t datagram[kMatchmakingDatagramBytes];
    platform::sSockAddr from;
    if (linkSocket && linkSocket->IsOpen())
        for (int32_t i = 0; i < kDatagramsPerPump; ++i) {
            const int32_t length = linkSocket->Receive(datagram, sizeof(datagram), &from);
            if (length < 0) break;
            AnswerDatagram(datagram, length, from);
        }
    if (querySocket && querySocket->IsOpen())
        for (int32_t i = 0; i < kDatagramsPerPump; ++i) {
            const int32_t length = querySocket->Receive(datagram, sizeof(datagram), &from);
            if (length < 0) break;
            HearReply(datagram, length, from);
        }
    if (!holdOperations) FinishSearches(false);
}
