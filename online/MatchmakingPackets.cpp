#include "online/MatchmakingPackets.h"

#include "online/ByteReader.h"

#include <algorithm>

namespace {

constexpr uint8_t kQueryMark[4] = {'V', 'Q', 'R', 'Y'};
constexpr uint8_t kSearchReplyMark[4] = {'V', 'R', 'P', 'L'};
constexpr uint8_t kPingMark[4] = {'V', 'P', 'N', 'G'};
constexpr uint8_t kPongMark[4] = {'V', 'P', 'O', 'N'};

class cWriter {
public:
    void Bytes(const void* data, size_t count) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + count);
    }
    void U8(uint8_t value) { out.push_back(value); }
    void U32(uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void U64(uint64_t value) {
        U32(static_cast<uint32_t>(value));
        U32(static_cast<uint32_t>(value >> 32));
    }
    std::vector<uint8_t> out;
};

bool IsModeFlag(uint32_t id) {
    return id == kPropertyCompetitive || id == kPropertyDuel || id == kPropertyEscort || id == kPropertySiege ||
           id == kPropertyIslandCapture;
}

std::optional<int64_t> Find(const std::vector<std::pair<uint32_t, int64_t>>& properties, uint32_t id) {
    for (const auto& [key, value] : properties)
        if (key == id) return value;
    return std::nullopt;
}

// Kind 2 for the 64-bit properties (their ids carry 2 in the top nibble), else kind 1.
uint8_t KindOf(uint32_t id) {
    return (id >> 28) == 2 ? kPropertyKindInt64 : kPropertyKindInt32;
}

} // namespace

std::vector<uint8_t> FormatSearchQuery(const sSearchQuery& query) {
    cWriter w;
    w.Bytes(kQueryMark, 4);
    w.Bytes(query.nonce.data(), query.nonce.size());
    w.U32(query.queryNumber);
    const size_t properties = std::min<size_t>(query.properties.size(), kMaxQueryProperties);
    w.U32(static_cast<uint32_t>(properties));
    for (size_t i = 0; i < properties; ++i) {
        w.U32(query.properties[i].first);
        w.U64(static_cast<uint64_t>(query.properties[i].second));
    }
    const size_t contexts = std::min<size_t>(query.contexts.size(), kMaxQueryContexts);
    w.U32(static_cast<uint32_t>(contexts));
    for (size_t i = 0; i < contexts; ++i) {
        w.U32(query.contexts[i].first);
        w.U32(query.contexts[i].second);
    }
    return w.out;
}

std::optional<sSearchQuery> ParseSearchQuery(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(kMatchmakingDatagramBytes)) return std::nullopt;
    cByteReader r(data, size);
    sSearchQuery query;
    uint32_t count = 0;
    if (!r.Mark(kQueryMark) || !r.Bytes(query.nonce.data(), query.nonce.size()) || !r.U32(&query.queryNumber) ||
        !r.U32(&count) || count > static_cast<uint32_t>(kMaxQueryProperties))
        return std::nullopt;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = 0;
        uint64_t value = 0;
        if (!r.U32(&id) || !r.U64(&value)) return std::nullopt;
        query.properties.emplace_back(id, static_cast<int64_t>(value));
    }
    if (!r.U32(&count) || count > static_cast<uint32_t>(kMaxQueryContexts)) return std::nullopt;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = 0, value = 0;
        if (!r.U32(&id) || !r.U32(&value)) return std::nullopt;
        query.contexts.emplace_back(id, value);
    }
    if (r.Left() != 0) return std::nullopt;
    return query;
}

bool SessionFitsQuery(const sAdvertisedSession& session, const sSearchQuery& query) {
    std::optional<int64_t> wantedMin, wantedMax;
    for (const auto& [id, value] : query.properties) {
        if (IsModeFlag(id) || id == kPropertySessionNumber) {
            if (Find(session.properties, id).value_or(0) != value) return false;
        } else if (id == kPropertyMinRank) {
            wantedMin = value;
        } else if (id == kPropertyMaxRank) {
            wantedMax = value;
        }
    }
    const std::optional<int64_t> min = Find(session.properties, kPropertyMinRank);
    const std::optional<int64_t> max = Find(session.properties, kPropertyMaxRank);
    if (wantedMax && min && *min > *wantedMax) return false;
    if (wantedMin && max && *max < *wantedMin) return false;
    for (const auto& [id, value] : query.contexts) {
        if (id != kContextGameType) continue;
        auto own = std::find_if(session.contexts.begin(), session.contexts.end(),
                                [&](const auto& context) { return context.first == id; });
        if (own == session.contexts.end() || own->second != value) return false;
    }
    return true;
}

std::vector<uint8_t> FormatSearchReply(const tMatchNonce& nonce, const sAdvertisedSession& session) {
    cWriter w;
    w.Bytes(kSearchReplyMark, 4);
    w.Bytes(nonce.data(), nonce.size());
    w.Bytes(session.sessionId.data(), session.sessionId.size());
    w.Bytes(session.hostAddress.bytes.data(), session.hostAddress.bytes.size());
    w.Bytes(session.key.data(), session.key.size());
    for (uint32_t slots : session.slotCounts)
        w.U32(slots);
    const size_t properties = std::min<size_t>(session.properties.size(), 48);
    w.U32(static_cast<uint32_t>(properties + 1));
    for (size_t i = 0; i < properties; ++i) {
        const auto& [id, value] = session.properties[i];
        w.U32(id);
        const uint8_t kind = KindOf(id);
        w.U8(kind);
        if (kind == kPropertyKindInt64)
            w.U64(static_cast<uint64_t>(value));
        else
            w.U32(static_cast<uint32_t>(value));
    }
    const size_t units = std::min<size_t>(session.hostName.size(), 64);
    w.U32(kPropertyHostName);
    w.U8(kPropertyKindText);
    w.U32(static_cast<uint32_t>(units));
    for (size_t i = 0; i < units; ++i) {
        w.U8(static_cast<uint8_t>(session.hostName[i]));
        w.U8(static_cast<uint8_t>(session.hostName[i] >> 8));
    }
    return w.out;
}

std::optional<std::vector<uint8_t>> ParseSearchReply(const uint8_t* data, size_t size, const tMatchNonce& nonce) {
    if (size > static_cast<size_t>(kMatchmakingDatagramBytes)) return std::nullopt;
    cByteReader r(data, size);
    tMatchNonce echo{};
    if (!r.Mark(kSearchReplyMark) || !r.Bytes(echo.data(), echo.size()) || echo != nonce) return std::nullopt;
    // The record must read as one whole result, and nothing may follow it.
    std::vector<uint8_t> record(r.Here(), r.Here() + r.Left());
    std::vector<uint8_t> single = {1, 0, 0, 0};
    single.insert(single.end(), record.begin(), record.end());
    size_t used = 0;
    if (ParseSearchResults(single.data(), single.size(), &used).size() != 1 || used != single.size())
        return std::nullopt;
    return record;
}

std::vector<uint8_t> FormatQosPing(const tMatchNonce& nonce, const tOnlineKeyId& keyId) {
    cWriter w;
    w.Bytes(kPingMark, 4);
    w.Bytes(nonce.data(), nonce.size());
    w.Bytes(keyId.data(), keyId.size());
    return w.out;
}

std::optional<std::pair<tMatchNonce, tOnlineKeyId>> ParseQosPing(const uint8_t* data, size_t size) {
    cByteReader r(data, size);
    std::pair<tMatchNonce, tOnlineKeyId> ping;
    if (size != 20 || !r.Mark(kPingMark) || !r.Bytes(ping.first.data(), 8) || !r.Bytes(ping.second.data(), 8))
        return std::nullopt;
    return ping;
}

std::vector<uint8_t> FormatQosPong(const tMatchNonce& nonce, const tOnlineKeyId& keyId,
                                   const std::vector<uint8_t>& titleData) {
    cWriter w;
    w.Bytes(kPongMark, 4);
    w.Bytes(nonce.data(), nonce.size());
    w.Bytes(keyId.data(), keyId.size());
    const size_t length = std::min<size_t>(titleData.size(), kMaxPongData);
    w.U32(static_cast<uint32_t>(length));
    w.Bytes(titleData.data(), length);
    return w.out;
}

std::optional<sQosPong> ParseQosPong(const uint8_t* data, size_t size) {
    cByteReader r(data, size);
    sQosPong pong;
    uint32_t length = 0;
    if (!r.Mark(kPongMark) || !r.Bytes(pong.nonce.data(), 8) || !r.Bytes(pong.keyId.data(), 8) || !r.U32(&length) ||
        length > static_cast<uint32_t>(kMaxPongData) || length != r.Left())
        return std::nullopt;
    pong.data.resize(length);
    r.Bytes(pong.data.data(), length);
    return pong;
}
