// Hands the input to the session browser as found sessions, 48 bytes each (at most 25): every
// field a search result carries is taken from the bytes as they come, so the filters, the column
// orders, the one-session refresh and the quick match meet game modes, counts, ranks and drop
// rates that no game sends, and the details panel meets map numbers, modes and island-capture sizes
// of any value over two map records, one of them with corners that enclose no area. Nothing may
// read outside a table, divide by zero or loop.
#include "screens/MultiGlobals.h"
#include "screens/multiplayer/QuickMatchTries.h"
#include "screens/multiplayer/SessionDetailsPanel.h"
#include "screens/multiplayer/SessionRowList.h"

#include <cmath>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kRecordBytes = 48;
constexpr size_t kMaxRecords = 25;

int32_t Int32At(const uint8_t* data) {
    int32_t value = 0;
    std::memcpy(&value, data, sizeof(value));
    return value;
}

FoundSession Record(const uint8_t* data) {
    FoundSession session;
    if (data[0] & 1) {
        session.connectInfo = std::make_unique<SessionConnectInfo>();
        std::memcpy(session.connectInfo->sessionId.data(), data + 1, 8);
    } else {
        session.hostIndex = data[1];
    }
    session.hostName.assign({static_cast<char16_t>(data[9] | data[10] << 8), static_cast<char16_t>(data[11])});
    session.settings[SessionRowList::kGameModeSetting] = Int32At(data + 12);
    session.players = Int32At(data + 16);
    session.maxPlayers = Int32At(data + 20);
    session.pingMs = Int32At(data + 24);
    session.upBitsPerSecond = Int32At(data + 28);
    session.dropRateA = Int32At(data + 32);
    session.dropRateB = Int32At(data + 36);
    session.mapIndex = static_cast<int8_t>(data[40]);
    session.minRank = data[41];
    session.maxRank = data[42];
    session.requiredContent = data[43];
    session.settings[3] = static_cast<int8_t>(data[44]);
    return session;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<FoundSession> found;
    for (size_t at = 0; at + kRecordBytes <= size && found.size() < kMaxRecords; at += kRecordBytes)
        found.push_back(Record(data + at));
    BrowserFilterSet filters;
    filters.on.fill(1);
    filters.playerCount = 2;
    filters.freeSlots = 1;
    filters.latency = 200;
    const int32_t restriction = size > 0 ? static_cast<int8_t>(data[size - 1]) : -1;
    const SessionRowList::sFilterContext context{&filters, restriction, 10, 0.1f};
    SessionRowList::tSortDirections descending{};
    SessionRowList rows;
    MMultiGlobals globals;
    rows.Rebuild(SessionRowList::kRebuildFromManager, found, context, descending);
    for (int32_t column : {0, 1, 4, 5, 5, 2, 3, 7})
        rows.Rebuild(column, found, context, descending);
    if (rows.ShownSessions().size() > rows.AllSessions().size()) __builtin_trap();
    for (const FoundSession& row : rows.ShownSessions()) {
        if (SessionRowList::GameModeOf(row) < 0) __builtin_trap();
        SessionRowList::ModeLabelKey(row, globals);
    }
    if (!found.empty()) rows.ReplaceSession(found.back());

    // Map records of ids 0 and 1: corners from the bytes, the second flat (equal z).
    std::vector<sMultiMapRecord> maps(2);
    for (size_t m = 0; m < maps.size(); ++m) {
        maps[m].id = cString::FromInt(static_cast<int32_t>(m));
        for (sMultiMapRecord::sCorners& corners : maps[m].areas) {
            corners.present = true;
            corners.nw = {static_cast<float>(size), 0.0f, m == 0 ? 100.0f : 5.0f};
            corners.se = {-static_cast<float>(size), 0.0f, 5.0f};
        }
    }
    for (const FoundSession& row : found) {
        const int32_t frames = static_cast<int32_t>(size % 20);
        const SessionDetailsPanel::sPicture picture = SessionDetailsPanel::PictureFor(row, globals, maps, frames);
        if (picture.frame < 0 || (picture.frame != 0 && picture.frame >= frames)) __builtin_trap();
        if (!std::isfinite(picture.width) || !std::isfinite(picture.height)) __builtin_trap();
        SessionDetailsPanel::DropRate(row.dropRateA, row.dropRateB, globals);
        SessionDetailsPanel::RankFrame(row.minRank);
    }

    SessionJoiner joiner;
    joiner.rank = 5;
    QuickMatchTries tries;
    size_t taken = 0;
    while (tries.TakeNextCandidate(found, joiner))
        if (++taken > found.size()) __builtin_trap();
    return 0;
}
