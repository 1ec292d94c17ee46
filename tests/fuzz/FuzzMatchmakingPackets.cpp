// Reads the input as every datagram of the matchmaking on the system-link port: a search query (a
// host's reader), a reply to a query whose nonce is the input's bytes 4-11 (a searcher's), and the
// quality-of-service ping and pong; what is read must write back to the same bytes.
#include "online/MatchmakingPackets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto query = ParseSearchQuery(data, size)) {
        if (FormatSearchQuery(*query) != std::vector<uint8_t>(data, data + size)) __builtin_trap();
        sAdvertisedSession session;
        SessionFitsQuery(session, *query);
    }
    tMatchNonce nonce{};
    if (size >= 12) std::copy(data + 4, data + 12, nonce.begin());
    if (auto record = ParseSearchReply(data, size, nonce)) {
        std::vector<uint8_t> buffer = {1, 0, 0, 0};
        buffer.insert(buffer.end(), record->begin(), record->end());
        if (ParseSearchResults(buffer.data(), buffer.size()).size() != 1) __builtin_trap();
    }
    if (auto ping = ParseQosPing(data, size))
        if (FormatQosPing(ping->first, ping->second) != std::vector<uint8_t>(data, data + size)) __builtin_trap();
    if (auto pong = ParseQosPong(data, size))
        if (FormatQosPong(pong->nonce, pong->keyId, pong->data) != std::vector<uint8_t>(data, data + size))
            __builtin_trap();
    return 0;
}
