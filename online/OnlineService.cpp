#include "online/OnlineService.h"

#include "online/OnlineKeyboard.h"

#include <algorithm>
#include <cstdio>

namespace {

std::unique_ptr<cOnlineService>& ServiceSlot() {
    static std::unique_ptr<cOnlineService> service;
    return service;
}

// 127.0.0.1 in network order, as the bytes lie in memory.
uint32_t LoopbackIPv4() {
    const uint8_t bytes[4] = {127, 0, 0, 1};
    uint32_t value = 0;
    std::copy(bytes, bytes + 4, reinterpret_cast<uint8_t*>(&value));
    return value;
}

} // namespace

uint32_t sOnlineAddress::IPv4() const {
    uint32_t value = 0;
    std::copy(bytes.begin() + 4, bytes.begin() + 8, reinterpret_cast<uint8_t*>(&value));
    return value;
}

void sOnlineAddress::SetIPv4(uint32_t ipv4) {
    const auto* source = reinterpret_cast<const uint8_t*>(&ipv4);
    std::copy(source, source + 4, bytes.begin() + 4);
}

cOnlineService& cOnlineService::Get() {
    auto& slot = ServiceSlot();
    if (!slot) slot = std::make_unique<cOnlineService>();
    return *slot;
}

void cOnlineService::Install(std::unique_ptr<cOnlineService> service) {
    ServiceSlot() = std::move(service);
}

cOnlineService::cOnlineService() : ownIPv4(LoopbackIPv4()), random(std::random_device{}()) {}

uint32_t cOnlineService::SessionCreate(uint32_t flags, int32_t userIndex, int32_t publicSlots, int32_t privateSlots,
                                       uint64_t* nonce, sOnlineSessionInfo* info, sOnlineOperation* operation,
                                       int32_t* handle) {
    if (!nonce || !info || !operation || !handle) return kOnlineInvalidParameter;
    if (createAnswer != kOnlineIoPending) return createAnswer;
    sSession session;
    session.open = true;
    session.flags = flags;
    session.userIndex = userIndex;
    session.publicSlots = publicSlots;
    session.privateSlots = privateSlots;
    sessions.push_back(session);
    *handle = static_cast<int32_t>(sessions.size());
    RandomBytes(reinterpret_cast<uint8_t*>(nonce), sizeof(*nonce));
    RandomBytes(info->keyId.data(), static_cast<int32_t>(info->keyId.size()));
    // A session made through the service carries identifier kind 010 in the top three bits.
    info->keyId[0] = static_cast<uint8_t>((info->keyId[0] & 0x1F) | 0x40);
    RandomBytes(info->key.data(), static_cast<int32_t>(info->key.size()));
    info->hostAddress = OwnAddressRecord();
    sessions.back().info = *info;
    // Every hosted session answers the searches of the local network.
    if (flags & kSessionFlagHost) OpenMatchmakingSockets(true);
    operation->id = nextOperationId++;
    operation->result = kOnlineIoIncomplete;
    running.emplace_back(operation->id, createFinishError);
    return kOnlineIoPending;
}

bool cOnlineService::OperationFinished(sOnlineOperation* operation) {
    if (keyboardCall.operation == operation && keyboardCall.operationId == operation->id)
        return !holdOperations && StepKeyboard();
    auto it =
        std::find_if(running.begin(), running.end(), [&](const auto& entry) { return entry.first == operation->id; });
    if (it == running.end()) return operation->result != kOnlineIoIncomplete && operation->result != kOnlineIoPending;
    if (holdOperations) return false;
    operation->result = it->second;
    operation->extendedError = it->second == kOnlineSuccess ? 0 : 0x80150000u | it->second;
    if (auto extended = extendedErrors.find(operation->id); extended != extendedErrors.end()) {
        operation->extendedError = extended->second;
        extendedErrors.erase(extended);
    }
    polled.erase(operation->id);
    if (auto completion = completions.find(operation->id); completion != completions.end()) {
        if (it->second == kOnlineSuccess) completion->second();
        completions.erase(completion);
    }
    auto pending = pendingResults.find(operation->id);
    if (pending != pendingResults.end()) {
        if (it->second == kOnlineSuccess) *pending->second.first = std::move(pending->second.second);
        pendingResults.erase(pending);
    }
    running.erase(it);
    return true;
}

uint32_t cOnlineService::RunOn(sOnlineOperation* operation, uint32_t error) {
    operation->id = nextOperationId++;
    operation->result = kOnlineIoPending;
    running.emplace_back(operation->id, error);
    return kOnlineIoPending;
}

void cOnlineService::CancelOperation(sOnlineOperation* operation) {
    if (!operation) return;
    if (keyboardCall.operation == operation && keyboardCall.operationId == operation->id) {
        if (cOnlineKeyboard* keyboard = cOnlineKeyboard::Installed()) keyboard->Close();
        ++cancelledOperations;
        CloseKeyboardCall(kOnlineFunctionFailed);
        return;
    }
    auto search = std::find_if(searches.begin(), searches.end(), [&](const sSearch& s) {
        return s.operationId == operation->id && s.operation == operation;
    });
    if (search != searches.end()) {
        searches.erase(search);
        ++cancelledOperations;
        operation->result = kOnlineFunctionFailed;
        return;
    }
    auto it =
        std::find_if(running.begin(), running.end(), [&](const auto& entry) { return entry.first == operation->id; });
    if (it == running.end()) return;
    ++cancelledOperations;
    pendingResults.erase(operation->id);
    completions.erase(operation->id);
    extendedErrors.erase(operation->id);
    polled.erase(operation->id);
    running.erase(it);
    operation->result = kOnlineFunctionFailed;
}

uint32_t cOnlineService::WriteStats(int32_t handle, uint64_t userId, const std::vector<sOnlineStatsView>& views,
                                    sOnlineOperation* operation) {
    if (views.empty()) return kOnlineInvalidParameter;
    statsWrites.push_back({handle, userId, views});
    // A write the service refuses reaches neither the file nor the boards.
    if (statsWriteFinishError == kOnlineSuccess) {
        SaveStatsWrite(statsWrites.back());
        EnterIntoLeaderboards(statsWrites.back());
    }
    if (!operation) return statsWriteFinishError;
    return RunOn(operation, statsWriteFinishError);
}

namespace {

constexpr int32_t kFirstEnumeratorHandle = 0x1000;
// What one row takes in the service's result buffer.
constexpr uint32_t kStatsRowSize = 48;
constexpr uint32_t kStatsViewSize = 16;

} // namespace

void cOnlineService::EnterIntoLeaderboards(const sStatsWrite& write) {
    for (const sOnlineStatsView& view : write.views) {
        if (view.properties.empty()) continue;
        const int64_t value = view.properties.front().second;
        const auto columns = static_cast<int32_t>(view.properties.size());
        std::vector<sOnlineStatsRow>& board = leaderboards[view.viewId];
        auto row = std::find_if(board.begin(), board.end(), [&](const auto& r) { return r.playerId == write.userId; });
        if (row == board.end()) {
            sOnlineStatsRow added;
            added.playerId = write.userId;
            added.rating = value;
            added.columns = columns;
            board.push_back(std::move(added));
            row = board.end() - 1;
        } else {
            row->rating = std::max(row->rating, value);
            row->columns = std::max(row->columns, columns);
        }
        if (write.userId == userId && !userName.empty()) {
            row->name = userName;
        } else if (row->name.empty()) {
            char text[12];
            std::snprintf(text, sizeof(text), "%08x", static_cast<uint32_t>(write.userId & 0xffffffffu));
            row->name = text;
        }
        // Equal ratings keep the order they reached the board in: the earlier stands higher.
        std::stable_sort(board.begin(), board.end(), [](const auto& a, const auto& b) { return a.rating > b.rating; });
        for (size_t i = 0; i < board.size(); ++i)
            board[i].rank = static_cast<uint32_t>(i + 1);
    }
}

uint32_t cOnlineService::CreateStatsEnumerator(bool byRank, uint32_t rankStart, uint64_t userId, uint32_t viewId,
                                               int32_t rows, uint32_t* size, int32_t* handle) {
    if (!size || !handle || rows <= 0) return kOnlineInvalidParameter;
    if (!leaderboards.contains(viewId)) return kOnlineFunctionFailed;
    enumerators.push_back({viewId, byRank, rankStart, userId, rows});
    *handle = kFirstEnumeratorHandle + static_cast<int32_t>(enumerators.size()) - 1;
    *size = kStatsViewSize + kStatsRowSize * static_cast<uint32_t>(rows);
    return kOnlineSuccess;
}

uint32_t cOnlineService::EnumerateStats(int32_t handle, sOnlineStatsResults* results, sOnlineOperation* operation) {
    const int32_t index = handle - kFirstEnumeratorHandle;
    if (index < 0 || index >= static_cast<int32_t>(enumerators.size())) return kOnlineInvalidHandle;
    if (!results || !operation) return kOnlineInvalidParameter;
    const sEnumerator& e = enumerators[static_cast<size_t>(index)];
    const std::vector<sOnlineStatsRow>& board = leaderboards[e.viewId];
    sOnlineStatsResults::sView view;
    view.viewId = e.viewId;
    view.totalRows = static_cast<uint32_t>(board.size());
    size_t first = 0;
    if (e.byRank) {
        first = e.rankStart > 0 ? e.rankStart - 1 : 0;
    } else {
        auto self = std::find_if(board.begin(), board.end(), [&](const auto& row) { return row.playerId == e.userId; });
        const size_t at = self == board.end() ? 0 : static_cast<size_t>(self - board.begin());
        first = at > static_cast<size_t>(e.rows / 2) ? at - static_cast<size_t>(e.rows / 2) : 0;
    }
    for (size_t i = first; i < board.size() && view.rows.size() < static_cast<size_t>(e.rows); ++i)
        view.rows.push_back(board[i]);
    sOnlineStatsResults filled;
    filled.views.push_back(std::move(view));
    const uint32_t answer = RunOn(operation, kOnlineSuccess);
    pendingResults[operation->id] = {results, std::move(filled)};
    return answer;
}

uint32_t cOnlineService::ReadStats(const std::vector<uint64_t>& userIds, uint32_t viewId, uint32_t* size,
                                   sOnlineStatsResults* results, sOnlineOperation* operation) {
    if (!size || userIds.empty()) return kOnlineInvalidParameter;
    const uint32_t needed = kStatsViewSize + kStatsRowSize * static_cast<uint32_t>(userIds.size());
    if (!results || *size < needed) {
        *size = needed;
        return kOnlineInsufficientBuffer;
    }
    if (!operation) return kOnlineInvalidParameter;
    statsReads.push_back(userIds);
    sOnlineStatsResults::sView view;
    view.viewId = viewId;
    const auto board = leaderboards.find(viewId);
    for (uint64_t id : userIds) {
        if (board == leaderboards.end()) break;
        for (const sOnlineStatsRow& row : board->second)
            if (row.playerId == id) view.rows.push_back(row);
    }
    view.totalRows = static_cast<uint32_t>(view.rows.size());
    sOnlineStatsResults filled;
    filled.views.push_back(std::move(view));
    const uint32_t answer = RunOn(operation, kOnlineSuccess);
    pendingResults[operation->id] = {results, std::move(filled)};
    return answer;
}

uint32_t cOnlineService::EnumerateFriends(int32_t userIndex, int32_t start, int32_t count, std::vector<uint64_t>* ids) {
    if (userIndex != 0 || !ids || start < 0 || count < 0) return kOnlineFunctionFailed;
    ids->clear();
    for (size_t i = static_cast<size_t>(start); i < friendIds.size() && ids->size() < static_cast<size_t>(count); ++i)
        ids->push_back(friendIds[i]);
    return kOnlineSuccess;
}

uint32_t cOnlineService::CheckPrivilege(int32_t userIndex, uint32_t privilege, bool* granted) const {
    if (!granted || userIndex != 0) return kOnlineInvalidParameter;
    if (privilegeAnswer != kOnlineSuccess) return privilegeAnswer;
    *granted = !refusedPrivileges.contains(privilege);
    return kOnlineSuccess;
}

uint32_t cOnlineService::AreUsersFriends(int32_t userIndex, uint64_t id, bool* friends) const {
    if (!friends || userIndex != 0) return kOnlineInvalidParameter;
    if (friendsAnswer != kOnlineSuccess) return friendsAnswer;
    *friends = std::find(friendIds.begin(), friendIds.end(), id) != friendIds.end();
    return kOnlineSuccess;
}

uint32_t cOnlineService::GetOperationResult(const sOnlineOperation* operation, uint32_t* length) const {
    if (length) *length = operation->length;
    return operation->result;
}

const cOnlineService::sSession* cOnlineService::Session(int32_t handle) const {
    if (handle < 1 || handle > static_cast<int32_t>(sessions.size())) return nullptr;
    return &sessions[static_cast<size_t>(handle - 1)];
}

namespace {

// The open session of a handle, or none.
template <typename Sessions> auto* OpenSession(Sessions& sessions, int32_t handle) {
    using Entry = typename Sessions::value_type;
    if (handle < 1 || handle > static_cast<int32_t>(sessions.size())) return static_cast<Entry*>(nullptr);
    Entry* session = &sessions[static_cast<size_t>(handle - 1)];
    return session->open ? session : nullptr;
}

} // namespace

uint32_t cOnlineService::SessionStart(int32_t handle) {
    auto* session = OpenSession(sessions, handle);
    if (!session || session->deleted) return kOnlineInvalidHandle;
    ++session->starts;
    return kOnlineSuccess;
}

uint32_t cOnlineService::SessionEnd(int32_t handle) {
    auto* session = OpenSession(sessions, handle);
    if (!session || session->deleted) return kOnlineInvalidHandle;
    ++session->ends;
    return kOnlineSuccess;
}

uint32_t cOnlineService::SessionDelete(int32_t handle) {
    auto* session = OpenSession(sessions, handle);
    if (!session || session->deleted) return kOnlineInvalidHandle;
    session->deleted = true;
    return kOnlineSuccess;
}

uint32_t cOnlineService::SessionDelete(int32_t handle, sOnlineOperation* operation) {
    if (!operation) return SessionDelete(handle);
    auto* session = OpenSession(sessions, handle);
    if (!session || session->deleted) return kOnlineInvalidHandle;
    return RunOnPolled(operation, deleteFinishError, [this, handle] {
        if (auto* open = OpenSession(sessions, handle)) open->deleted = true;
    });
}

uint32_t cOnlineService::CloseHandle(int32_t handle) {
    auto* session = OpenSession(sessions, handle);
    if (!session) return kOnlineInvalidHandle;
    session->open = false;
    return kOnlineSuccess;
}

uint32_t cOnlineService::JoinLocalUser(int32_t handle, int32_t userIndex, bool privateSlot) {
    auto* session = OpenSession(sessions, handle);
    if (!session) return kOnlineInvalidHandle;
    session->localUsers.insert(userIndex);
    if (privateSlot) session->privateLocalUsers.insert(userIndex);
    return kOnlineSuccess;
}

uint32_t cOnlineService::LeaveLocalUser(int32_t handle, int32_t userIndex) {
    auto* session = OpenSession(sessions, handle);
    if (!session) return kOnlineInvalidHandle;
    if (session->localUsers.erase(userIndex) == 0) return kOnlineInvalidParameter;
    session->privateLocalUsers.erase(userIndex);
    return kOnlineSuccess;
}

uint32_t cOnlineService::JoinRemoteUser(int32_t handle, uint64_t id, bool privateSlot) {
    auto* session = OpenSession(sessions, handle);
    if (!session) return kOnlineInvalidHandle;
    session->remoteUsers.insert(id);
    if (privateSlot) session->privateRemoteUsers.insert(id);
    return kOnlineSuccess;
}

uint32_t cOnlineService::LeaveRemoteUser(int32_t handle, uint64_t id) {
    auto* session = OpenSession(sessions, handle);
    if (!session) return kOnlineInvalidHandle;
    if (session->remoteUsers.erase(id) == 0) return kOnlineInvalidParameter;
    session->privateRemoteUsers.erase(id);
    return kOnlineSuccess;
}

uint32_t cOnlineService::RegisterArbitration(int32_t handle, uint64_t /*nonce*/, uint32_t* size, uint8_t* buffer) {
    auto* session = OpenSession(sessions, handle);
    if (!session || !size) return kOnlineInvalidHandle;
    // One 16-byte entry per player of the session, after an 8-byte head.
    const uint32_t needed = 8 + 16 * static_cast<uint32_t>(session->localUsers.size() + session->remoteUsers.size());
    if (!buffer || *size < needed) {
        *size = needed;
        return kOnlineInsufficientBuffer;
    }
    std::fill(buffer, buffer + needed, uint8_t{0});
    session->arbitrationRegistered = true;
    return kOnlineSuccess;
}

uint32_t cOnlineService::SetUserContext(int32_t /*userIndex*/, uint32_t contextId, uint32_t value) {
    for (auto& entry : contexts) {
        if (entry.first == contextId) {
            entry.second = value;
            return kOnlineSuccess;
        }
    }
    contexts.emplace_back(contextId, value);
    return kOnlineSuccess;
}

uint32_t cOnlineService::UserContext(uint32_t contextId) const {
    for (const auto& entry : contexts)
        if (entry.first == contextId) return entry.second;
    return 0xFFFFFFFFu;
}

uint32_t cOnlineService::CreateKeyPair(tOnlineKeyId* keyId, tOnlineKey* key) {
    if (!keyId || !key || failKeyPair) return kOnlineFunctionFailed;
    RandomBytes(keyId->data(), static_cast<int32_t>(keyId->size()));
    (*keyId)[0] &= 0x1F;
    RandomBytes(key->data(), static_cast<int32_t>(key->size()));
    return kOnlineSuccess;
}

uint32_t cOnlineService::RegisterKey(const tOnlineKeyId& keyId, const tOnlineKey& /*key*/) {
    if (keys.contains(keyId) || static_cast<int32_t>(keys.size()) >= kMaxKeys) return kOnlineFunctionFailed;
    keys.insert(keyId);
    return kOnlineSuccess;
}

uint32_t cOnlineService::UnregisterKey(const tOnlineKeyId& keyId) {
    return keys.erase(keyId) ? kOnlineSuccess : kOnlineInvalidParameter;
}

uint32_t cOnlineService::AddressFromIPv4(uint32_t ipv4, sOnlineAddress* address) const {
    if (!address || ipv4 == 0) return kOnlineInvalidParameter;
    *address = sOnlineAddress{};
    address->SetIPv4(ipv4);
    return kOnlineSuccess;
}

uint32_t cOnlineService::IPv4FromAddress(const sOnlineAddress& address, const tOnlineKeyId& keyId,
                                         uint32_t* ipv4) const {
    if (!ipv4 || address.IPv4() == 0 || !keys.contains(keyId)) return kOnlineInvalidParameter;
    *ipv4 = address.IPv4();
    return kOnlineSuccess;
}

sOnlineAddress cOnlineService::OwnAddressRecord() const {
    sOnlineAddress address;
    address.SetIPv4(ownIPv4);
    // Bytes 8-9 hold the play port in network order, so that a host with a port base of its own
    // is reached on its ports.
    const uint16_t port = platform::MapPort(platform::kPlayPort);
    address.bytes[8] = static_cast<uint8_t>(port >> 8);
    address.bytes[9] = static_cast<uint8_t>(port);
    return address;
}

uint32_t cOnlineService::GetOwnAddress(sOnlineAddress* address) {
    if (addressQueries++ < acquireDelay) return 0;
    *address = OwnAddressRecord();
    // Status bits: the address was found by a static configuration and the link is Ethernet.
    return 0x04u | 0x20u;
}

void cOnlineService::RandomBytes(uint8_t* data, int32_t count) {
    std::uniform_int_distribution<int> byte(0, 255);
    for (int32_t i = 0; i < count; ++i)
        data[i] = static_cast<uint8_t>(byte(random));
}
