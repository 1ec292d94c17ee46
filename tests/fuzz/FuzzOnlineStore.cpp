// Reads the input as the local online service's stored files: the achievement list and the
// user's id, the profile settings, the statistics writes (entered into a service's boards), and
// the name of the user's folder made from it.
#include "online/OnlineUser.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint32_t> ids = ParseStoredAchievements(data, size);
    if (ParseStoredAchievements(FormatStoredAchievements(ids).data(), ids.size() * 4) != ids) __builtin_trap();
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParseStoredUserId(text);
    if (ParseStoredProfileSettings(text).size() > kMaxProfileSettings) __builtin_trap();
    if (OnlineFolderName(text).find('/') != std::string::npos) __builtin_trap();
    cOnlineService service;
    for (const cOnlineService::sStatsWrite& write : ParseStoredStatistics(text)) {
        if (write.views.size() != 1 || write.views[0].properties.empty() ||
            write.views[0].properties.size() > kMaxStatsProperties)
            __builtin_trap();
        service.EnterIntoLeaderboards(write);
    }
    for (const auto& [view, board] : service.leaderboards)
        for (size_t i = 0; i < board.size(); ++i)
            if (board[i].rank != i + 1 || (i > 0 && board[i - 1].rating < board[i].rating)) __builtin_trap();
    return 0;
}
