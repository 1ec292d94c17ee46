#pragma once
// The program's local online service and the files it keeps. Its one user is signed in online
// under a name taken from the environment ("VARDECK_ONLINE_USER", so that two instances on one
// machine are two users), else from the settings store ("OnlineUserName" under the game's key),
// else the login name. The user's folder is "<documents>/Vardeck-Orelan/online/<name>": "id" (the
// user's 64-bit online id, made once at random, 16 hex digits), "achievements" (the stored
// achievement ids, 32-bit little-endian each), "statistics" (every statistics write, the
// leaderboards' source), "profile" (the user's profile settings, which the
// player may edit: a line per setting, its id in hex and its value in decimal, "10040003 0") and one
// file per stored item ("DropRates").
//
// Everything read back from these files is untrusted: the readers below take what is sound and
// skip the rest.
#include "online/OnlineService.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

constexpr const char* kOnlineFolderName = "online";
constexpr const char* kOnlineUserEnvironment = "VARDECK_ONLINE_USER";
constexpr const char* kOnlineUserNameValue = "OnlineUserName";
// Files larger than this are not read.
constexpr size_t kMaxOnlineFileSize = 64 * 1024;

// The achievement file's ids: whole 32-bit entries in order, each id once, ids 0 skipped.
std::vector<uint32_t> ParseStoredAchievements(const uint8_t* data, size_t size);
std::vector<uint8_t> FormatStoredAchievements(const std::vector<uint32_t>& ids);
// The profile file's settings: lines of a hex id (an optional "0x") and a decimal value in the
// 32-bit range, separated by spaces or tabs; other lines are skipped, a repeated id keeps its last
// value, at most kMaxProfileSettings settings are kept.
constexpr size_t kMaxProfileSettings = 256;
std::map<uint32_t, int32_t> ParseStoredProfileSettings(const std::string& text);
// The statistics file's writes: lines of the player's id in hex (1 to 16 digits), the view in
// decimal and at least one property as "id=value" (decimal, the value 64-bit), separated by single
// spaces; one write per line. Other lines are skipped, as are properties past kMaxStatsProperties
// (the line with them). A file longer than kMaxStatisticsFileSize is read from its last whole line
// within that size, so the newest writes count.
constexpr size_t kMaxStatsProperties = 64;
constexpr size_t kMaxStatisticsFileSize = 1024 * 1024;
std::vector<cOnlineService::sStatsWrite> ParseStoredStatistics(const std::string& text);
// The id file: exactly 16 hex digits, optionally followed by a line end; no value otherwise or
// for an id of 0.
std::optional<uint64_t> ParseStoredUserId(const std::string& text);
// A user name as a folder name: letters, digits, "-" and "_" kept, everything else "_", at most
// 64 characters; "user" for an empty name.
std::string OnlineFolderName(const std::string& userName);

// The name the local user signs in with (see above).
std::string LocalOnlineUserName();
// The program's service for the documents folder (empty: everything in memory).
std::unique_ptr<cOnlineService> MakeLocalOnlineService(const std::string& documentsFolder);
