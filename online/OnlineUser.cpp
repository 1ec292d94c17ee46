#include "online/OnlineUser.h"

#include "online/OnlineKeyboard.h"
#include "online/VoiceDevices.h"

#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <random>
#include <string_view>
#include <unistd.h>
#include <unordered_set>

namespace {

bool ReadSmallFile(const std::string& path, std::vector<uint8_t>* data) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxOnlineFileSize) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    data->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return data->size() <= kMaxOnlineFileSize;
}

// Written beside the target and renamed over it, so that a crash never leaves half a file.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& data) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string temporary = path + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!file) return false;
    }
    std::filesystem::rename(temporary, path, error);
    return !error;
}

} // namespace

std::vector<uint32_t> ParseStoredAchievements(const uint8_t* data, size_t size) {
    std::vector<uint32_t> ids;
    if (!data || size > kMaxOnlineFileSize) return ids;
    // A set answers "seen before?" for each id: a search of the list would square the file's length.
    std::unordered_set<uint32_t> seen;
    for (size_t at = 0; at + 4 <= size; at += 4) {
        const uint32_t id = static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
                            static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
        if (id != 0 && seen.insert(id).second) ids.push_back(id);
    }
    return ids;
}

std::vector<uint8_t> FormatStoredAchievements(const std::vector<uint32_t>& ids) {
    std::vector<uint8_t> data;
    for (uint32_t id : ids)
        for (int32_t shift = 0; shift < 32; shift += 8)
            data.push_back(static_cast<uint8_t>(id >> shift));
    return data;
}

std::map<uint32_t, int32_t> ParseStoredProfileSettings(const std::string& text) {
    std::map<uint32_t, int32_t> settings;
    if (text.size() > kMaxOnlineFileSize) return settings;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // strtoul and strtol would take signs, spaces and overflow as they please: the fields are
        // checked by hand.
        size_t at = 0;
        if (line.compare(0, 2, "0x") == 0 || line.compare(0, 2, "0X") == 0) at = 2;
        uint64_t id = 0;
        size_t digits = 0;
        for (; at < line.size() && std::isxdigit(static_cast<unsigned char>(line[at])) && digits <= 8; ++at, ++digits) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line[at])));
            id = id << 4 | static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        }
        if (digits == 0 || digits > 8 || at >= line.size() || (line[at] != ' ' && line[at] != '\t')) continue;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        const bool negative = at < line.size() && line[at] == '-';
        if (negative) ++at;
        int64_t value = 0;
        size_t valueDigits = 0;
        for (; at < line.size() && line[at] >= '0' && line[at] <= '9' && valueDigits <= 10; ++at, ++valueDigits)
            value = value * 10 + (line[at] - '0');
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        if (valueDigits == 0 || valueDigits > 10 || at != line.size()) continue;
        if (negative) value = -value;
        if (value < INT32_MIN || value > INT32_MAX) continue;
        if (settings.size() >= kMaxProfileSettings && !settings.contains(static_cast<uint32_t>(id))) continue;
        settings[static_cast<uint32_t>(id)] = static_cast<int32_t>(value);
    }
    return settings;
}

namespace {

// A whole decimal or hex number of the text, within the limits of T.
template <class T> std::optional<T> ParseNumber(std::string_view text, int base) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<cOnlineService::sStatsWrite> ParseStatisticsLine(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at <= line.size()) {
        const size_t space = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, space - at));
        if (words.size() > kMaxStatsProperties + 2) return std::nullopt;
        at = space + 1;
    }
    if (words.size() < 3 || words[0].size() > 16) return std::nullopt;
    const auto user = ParseNumber<uint64_t>(words[0], 16);
    const auto view = ParseNumber<uint32_t>(words[1], 10);
    if (!user || !view) return std::nullopt;
    cOnlineService::sStatsWrite write;
    write.userId = *user;
    sOnlineStatsView stats;
    stats.viewId = *view;
    for (size_t n = 2; n < words.size(); ++n) {
        const size_t equals = words[n].find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const auto id = ParseNumber<uint32_t>(words[n].substr(0, equals), 10);
        const auto value = ParseNumber<int64_t>(words[n].substr(equals + 1), 10);
        if (!id || !value) return std::nullopt;
        stats.properties.emplace_back(*id, *value);
    }
    write.views.push_back(std::move(stats));
    return write;
}

} // namespace

std::vector<cOnlineService::sStatsWrite> ParseStoredStatistics(const std::string& text) {
    std::vector<cOnlineService::sStatsWrite> writes;
    std::string_view rest(text);
    if (rest.size() > kMaxStatisticsFileSize) {
        // The cut keeps whole lines: a line that the cut went through is dropped.
        const size_t cut = rest.size() - kMaxStatisticsFileSize;
        const size_t end = rest.find('\n', cut - 1);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest = end < rest.size() ? rest.substr(end + 1) : std::string_view();
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (auto write = ParseStatisticsLine(line)) writes.push_back(std::move(*write));
    }
    return writes;
}

std::optional<uint64_t> ParseStoredUserId(const std::string& text) {
    std::string digits = text;
    if (!digits.empty() && digits.back() == '\n') digits.pop_back();
    if (digits.size() != 16) return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        int32_t digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<uint64_t>(digit);
    }
    if (value == 0) return std::nullopt;
    return value;
}

std::string OnlineFolderName(const std::string& userName) {
    std::string name;
    for (char c : userName.substr(0, 64)) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        name.push_back(plain ? c : '_');
    }
    return name.empty() ? "user" : name;
}

std::string LocalOnlineUserName() {
    if (const char* name = std::getenv(kOnlineUserEnvironment); name && *name) return name;
    if (platform::cSettingsStore* store = platform::GetSettingsStore()) {
        platform::sSettingValue value;
        if (store->ReadValue(platform::kGameSettingsKey, kOnlineUserNameValue, value) &&
            value.type == platform::REG_SZ && !value.text.empty())
            return value.text;
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name) return entry->pw_name;
    if (const char* name = std::getenv("USER"); name && *name) return name;
    return "Player";
}

std::unique_ptr<cOnlineService> MakeLocalOnlineService(const std::string& documentsFolder) {
    auto service = std::make_unique<cOnlineService>();
    // The service's names are at most 15 characters, as its gamer tags.
    service->userName = LocalOnlineUserName().substr(0, 15);
    service->userSigninState = 2;
    if (!documentsFolder.empty())
        service->userFolder =
            documentsFolder + "/Vardeck-Orelan/" + kOnlineFolderName + "/" + OnlineFolderName(service->userName);
    std::vector<uint8_t> idText;
    std::optional<uint64_t> id;
    if (!service->userFolder.empty() && ReadSmallFile(service->userFolder + "/id", &idText))
        id = ParseStoredUserId(std::string(idText.begin(), idText.end()));
    if (!id) {
        std::random_device device;
        std::uniform_int_distribution<uint64_t> any(1, UINT64_MAX);
        id = any(device);
        if (!service->userFolder.empty()) {
            char text[20];
            std::snprintf(text, sizeof(text), "%016llx\n", static_cast<unsigned long long>(*id));
            WriteWholeFile(service->userFolder + "/id", std::vector<uint8_t>(text, text + 17));
        }
    }
    service->userId = *id;
    service->LoadLeaderboards();
    return service;
}

// --- The service's user, notification, storage and achievement calls ---

uint32_t cOnlineService::GetUserSigninState(int32_t userIndex) const {
    return userIndex == 0 ? static_cast<uint32_t>(userSigninState) : 0u;
}

uint32_t cOnlineService::GetUserName(int32_t userIndex, char* buffer, int32_t size) const {
    if (!buffer || size <= 0) return kOnlineInvalidParameter;
    buffer[0] = 0;
    if (userIndex != 0 || userSigninState == 0) return kOnlineFunctionFailed;
    if (userReadAnswer != kOnlineSuccess) return userReadAnswer;
    const size_t length = std::min(userName.size(), static_cast<size_t>(size - 1));
    std::copy_n(userName.begin(), length, buffer);
    buffer[length] = 0;
    return kOnlineSuccess;
}

uint32_t cOnlineService::GetUserXuid(int32_t userIndex, uint64_t* id) const {
    if (!id) return kOnlineInvalidParameter;
    if (userIndex != 0 || userSigninState == 0) return kOnlineFunctionFailed;
    if (userReadAnswer != kOnlineSuccess) return userReadAnswer;
    *id = userId;
    return kOnlineSuccess;
}

uint32_t cOnlineService::GetAcceptedInvite(int32_t userIndex, tInviteRecord* record) const {
    if (!record) return kOnlineInvalidParameter;
    if (userIndex != 0 || userSigninState == 0 || !acceptedInvite) return kOnlineFunctionFailed;
    *record = *acceptedInvite;
    return kOnlineSuccess;
}

uint32_t cOnlineService::GetSigninInfo(int32_t userIndex, uint32_t /*flags*/, uint64_t* id, uint32_t* flagWord) const {
    if (!id || !flagWord) return kOnlineInvalidParameter;
    if (userIndex != 0 || userSigninState == 0) return kOnlineFunctionFailed;
    if (userReadAnswer != kOnlineSuccess) return userReadAnswer;
    *id = userId;
    *flagWord = userInfoFlags;
    return kOnlineSuccess;
}

uint32_t cOnlineService::ShowMessageBox(int32_t /*userIndex*/, int32_t buttons, uint32_t* button,
                                        sOnlineOperation* operation) {
    if (!button || !operation || buttons < 1 || buttons > 3) return kOnlineInvalidParameter;
    if (messageBoxAnswer != kOnlineIoPending) return messageBoxAnswer;
    ++messageBoxesShown;
    const uint32_t chosen = messageBoxButton;
    return RunOnPolled(operation, kOnlineSuccess, [button, chosen] { *button = chosen; });
}

uint32_t cOnlineService::ShowKeyboardUI(int32_t userIndex, uint32_t /*flags*/, const char16_t* defaultText,
                                        const char16_t* title, const char16_t* description, char16_t* result,
                                        uint32_t maxChars, sOnlineOperation* operation) {
    if (!result || maxChars == 0 || !operation) return kOnlineInvalidParameter;
    if (keyboardCall.operation) return kOnlineFunctionFailed;
    result[0] = u'\0';
    cOnlineKeyboard* keyboard = cOnlineKeyboard::Installed();
    const auto text = [](const char16_t* wide) { return wide ? std::u16string(wide) : std::u16string(); };
    // The room counts the terminator; a keyboard that cannot show is a keyboard the player left.
    if (!keyboard || !keyboard->Open(userIndex, text(defaultText), text(title), text(description),
                                     static_cast<int32_t>(maxChars - 1)))
        return RunOnPolled(operation, kOnlineCancelled, nullptr);
    ++keyboardsShown;
    *operation = sOnlineOperation{};
    operation->id = nextOperationId++;
    operation->result = kOnlineIoPending;
    keyboardCall = {operation, operation->id, result, maxChars};
    PushNotification(kNotifyInterfaceShown, 1);
    return kOnlineIoPending;
}

bool cOnlineService::StepKeyboard() {
    cOnlineKeyboard* keyboard = cOnlineKeyboard::Installed();
    // A keyboard taken away while shown cannot answer any more.
    const cOnlineKeyboard::eState state = keyboard ? keyboard->Step() : cOnlineKeyboard::eState::kCancelled;
    if (state == cOnlineKeyboard::eState::kOpen) return false;
    if (state == cOnlineKeyboard::eState::kDone) {
        const std::u16string typed = keyboard->Text();
        const size_t count = std::min<size_t>(typed.size(), keyboardCall.maxChars - 1);
        std::copy(typed.begin(), typed.begin() + static_cast<std::ptrdiff_t>(count), keyboardCall.result);
        keyboardCall.result[count] = u'\0';
        keyboardCall.operation->length = static_cast<uint32_t>(count);
    }
    CloseKeyboardCall(state == cOnlineKeyboard::eState::kDone ? kOnlineSuccess : kOnlineCancelled);
    return true;
}

void cOnlineService::CloseKeyboardCall(uint32_t result) {
    keyboardCall.operation->result = result;
    keyboardCall.operation->extendedError = result == kOnlineSuccess ? 0 : 0x80070000u | result;
    keyboardCall = sKeyboardCall{};
    PushNotification(kNotifyInterfaceShown, 0);
}

uint32_t cOnlineService::StringVerify(int32_t /*userIndex*/, const char* locale,
                                      const std::vector<std::u16string>& strings, uint32_t resultSize, uint8_t* results,
                                      sOnlineOperation* operation) {
    if (!locale || !*locale || strings.empty() || !results || !operation) return kOnlineInvalidParameter;
    if (resultSize < VerifyResultBytes(strings.size())) return kOnlineInsufficientBuffer;
    for (const std::u16string& text : strings)
        verifiedStrings.emplace_back(text, locale);
    const uint16_t count = verifyWithoutResults ? 0 : static_cast<uint16_t>(strings.size());
    const int32_t code = verifyRefusal;
    return RunOnPolled(operation, kOnlineSuccess, [results, count, code] {
        std::memcpy(results, &count, sizeof(count));
        for (uint16_t i = 0; i < count; ++i)
            std::memcpy(results + 2 + 4 * i, &code, sizeof(code));
    });
}

uint32_t cOnlineService::ShowSigninUI(int32_t /*panes*/, uint32_t /*flags*/) {
    if (signinUiAnswer == kOnlineSuccess) ++signinUisShown;
    return signinUiAnswer;
}

int32_t cOnlineService::CreateListener(uint32_t areas) {
    ++listenersCreated;
    if (areas == kAreaSystem && listenerAnswer != kNoListener && listenerAnswer != 0) {
        const int32_t handle = 100 + listenersCreated;
        areaListeners[handle].areas = areas;
        return handle;
    }
    if (listenerAnswer != kNoListener && userSigninState != 0) PushNotification(10, 1);
    return listenerAnswer;
}

void cOnlineService::PushNotification(uint32_t id, uint32_t parameter) {
    notifications.emplace_back(id, parameter);
    for (auto& [handle, listener] : areaListeners)
        if (listener.areas & NotificationArea(id)) listener.queue.emplace_back(id, parameter);
}

bool cOnlineService::NextNotification(int32_t listener, uint32_t* id, uint32_t* parameter) {
    if (!id || !parameter) return false;
    if (auto own = areaListeners.find(listener); own != areaListeners.end()) {
        if (own->second.queue.empty()) return false;
        *id = own->second.queue.front().first;
        *parameter = own->second.queue.front().second;
        own->second.queue.pop_front();
        return true;
    }
    if (listener == kNoListener || listener == 0 || notifications.empty()) return false;
    *id = notifications.front().first;
    *parameter = notifications.front().second;
    notifications.pop_front();
    return true;
}

uint32_t cOnlineService::BuildStoragePath(int32_t userIndex, int32_t facility, const std::string& item,
                                          std::string* path) {
    if (!path || item.empty() || facility != kStorageFacilityPerUser) return kOnlineInvalidParameter;
    if (userIndex != 0 || userSigninState != 2) return kOnlineFunctionFailed;
    *path = OnlineFolderName(userName) + "/" + OnlineFolderName(item);
    return kOnlineSuccess;
}

std::vector<uint8_t> cOnlineService::StoredItem(const std::string& path) const {
    std::vector<uint8_t> data;
    if (userFolder.empty()) {
        auto it = memoryItems.find(path);
        if (it != memoryItems.end()) data = it->second;
        return data;
    }
    // The path's user part names the user's folder, which userFolder already is.
    const size_t slash = path.find('/');
    if (!ReadSmallFile(userFolder + "/" + path.substr(slash == std::string::npos ? 0 : slash + 1), &data)) data.clear();
    return data;
}

uint32_t cOnlineService::StorageRead(int32_t userIndex, const std::string& path, uint32_t size, uint8_t* buffer,
                                     uint32_t* bytesRead, sOnlineOperation* operation) {
    if (!buffer || !bytesRead || !operation || path.empty()) return kOnlineInvalidParameter;
    if (userIndex != 0 || userSigninState != 2) return kOnlineFunctionFailed;
    if (storageReadRefusal != 0) return RunOnPolled(operation, kOnlineFunctionFailed, nullptr, storageReadRefusal);
    return RunOnPolled(operation, kOnlineSuccess, [this, path, size, buffer, bytesRead] {
        const std::vector<uint8_t> data = StoredItem(path);
        const size_t count = std::min(data.size(), static_cast<size_t>(size));
        std::copy_n(data.begin(), count, buffer);
        *bytesRead = static_cast<uint32_t>(count);
    });
}

uint32_t cOnlineService::StorageWrite(int32_t userIndex, const std::string& path, uint32_t size, const uint8_t* data,
                                      sOnlineOperation* operation) {
    if (!data || !operation || path.empty()) return kOnlineInvalidParameter;
    if (userIndex != 0 || userSigninState != 2) return kOnlineFunctionFailed;
    std::vector<uint8_t> item(data, data + size);
    return RunOnPolled(operation, storageWriteError, [this, path, item] {
        if (userFolder.empty()) {
            memoryItems[path] = item;
            return;
        }
        const size_t slash = path.find('/');
        WriteWholeFile(userFolder + "/" + path.substr(slash == std::string::npos ? 0 : slash + 1), item);
    });
}

std::vector<uint32_t> cOnlineService::StoredAchievements() const {
    if (userFolder.empty()) return memoryAchievements;
    std::vector<uint8_t> data;
    if (!ReadSmallFile(userFolder + "/achievements", &data)) return {};
    return ParseStoredAchievements(data.data(), data.size());
}

uint32_t cOnlineService::WriteAchievements(const std::vector<sAchievementEntry>& entries, sOnlineOperation* operation) {
    if (entries.empty() || !operation) return kOnlineInvalidParameter;
    ++achievementWrites;
    return RunOnPolled(operation, achievementWriteError, [this, entries] {
        std::vector<uint32_t> stored = StoredAchievements();
        std::unordered_set<uint32_t> seen(stored.begin(), stored.end());
        for (const sAchievementEntry& entry : entries)
            if (entry.userIndex == 0 && entry.id != 0 && seen.insert(entry.id).second) stored.push_back(entry.id);
        if (userFolder.empty())
            memoryAchievements = stored;
        else
            WriteWholeFile(userFolder + "/achievements", FormatStoredAchievements(stored));
    });
}

std::map<uint32_t, int32_t> cOnlineService::StoredProfileSettings() const {
    if (userFolder.empty()) return memoryProfileSettings;
    std::vector<uint8_t> data;
    if (!ReadSmallFile(userFolder + "/profile", &data)) return {};
    return ParseStoredProfileSettings(std::string(data.begin(), data.end()));
}

uint32_t cOnlineService::ReadProfileSettings(int32_t userIndex, uint32_t count, const uint32_t* ids, uint32_t* size,
                                             sProfileSetting* results) const {
    if (!size || count == 0 || count > kMaxProfileSettings || !ids) return kOnlineInvalidParameter;
    if (userIndex != 0 || userSigninState == 0) return kOnlineFunctionFailed;
    if (profileReadAnswer != kOnlineSuccess) return profileReadAnswer;
    const uint32_t needed = count * static_cast<uint32_t>(sizeof(sProfileSetting));
    if (!results || *size < needed) {
        *size = needed;
        return kOnlineInsufficientBuffer;
    }
    const std::map<uint32_t, int32_t> stored = StoredProfileSettings();
    for (uint32_t i = 0; i < count; ++i) {
        auto found = stored.find(ids[i]);
        results[i] = {ids[i], found != stored.end() ? found->second : DefaultProfileSetting(ids[i])};
    }
    return kOnlineSuccess;
}

uint32_t cOnlineService::RunOnPolled(sOnlineOperation* operation, uint32_t error, std::function<void()> completion,
                                     uint32_t extendedError) {
    *operation = sOnlineOperation{};
    RunOn(operation, error);
    polled[operation->id] = operation;
    if (completion) completions[operation->id] = std::move(completion);
    if (extendedError != 0) extendedErrors[operation->id] = extendedError;
    return kOnlineIoPending;
}

uint32_t cOnlineService::CreateVoiceEngine(cVoiceEngine** engine) {
    if (!engine) return kOnlineInvalidParameter;
    *engine = nullptr;
    if (voiceEngineAnswer != 0) return voiceEngineAnswer;
    voiceEngine = std::make_unique<cVoiceEngine>();
    AttachVoiceDevices(*voiceEngine);
    *engine = voiceEngine.get();
    return kOnlineSuccess;
}

void cOnlineService::ReleaseVoiceEngine() {
    voiceEngine.reset();
}

uint32_t cOnlineService::IsUserMuted(int32_t userIndex, uint64_t id, bool* muted) const {
    if (!muted) return kOnlineInvalidParameter;
    *muted = false;
    if (userIndex != 0 || userSigninState == 0) return kOnlineFunctionFailed;
    *muted = mutedIds.count(id) != 0;
    return kOnlineSuccess;
}

void cOnlineService::SaveStatsWrite(const sStatsWrite& write) const {
    if (userFolder.empty()) return;
    // One line per view: the player, the view and its properties; the file only grows by a few
    // lines a match, and nothing reads it back.
    std::error_code error;
    std::filesystem::create_directories(userFolder, error);
    std::ofstream file(userFolder + "/statistics", std::ios::app);
    for (const sOnlineStatsView& view : write.views) {
        file << std::hex << write.userId << std::dec << " " << view.viewId;
        for (const auto& [id, value] : view.properties)
            file << " " << id << "=" << value;
        file << "\n";
    }
}

void cOnlineService::LoadLeaderboards() {
    if (userFolder.empty()) return;
    const std::string path = userFolder + "/statistics";
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return;
    std::ifstream file(path, std::ios::binary);
    if (!file) return;
    // Only the file's tail is read: the newest writes are the ones a board can still show.
    if (size > kMaxStatisticsFileSize) file.seekg(static_cast<std::streamoff>(size - kMaxStatisticsFileSize - 1));
    std::string text(std::istreambuf_iterator<char>(file), {});
    for (const sStatsWrite& write : ParseStoredStatistics(text))
        EnterIntoLeaderboards(write);
}

void cOnlineService::Poll() {
    PumpMatchmaking();
    if (holdOperations) return;
    if (keyboardCall.operation) StepKeyboard();
    std::vector<sOnlineOperation*> waiting;
    for (const auto& entry : polled)
        waiting.push_back(entry.second);
    for (sOnlineOperation* operation : waiting)
        OperationFinished(operation);
}
