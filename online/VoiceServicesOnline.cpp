// The voice chat's view of the online layer: the local user's privileges and friends from the
// online service, the online session's players and talkers through the session manager, which
// exists while the game can play online.
#include "net/VoiceServices.h"
#include "core/IdList.h"
#include "online/OnlineService.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"

#include <array>
#include <vector>

namespace {

class cOnlineVoiceServices : public cVoiceServices {
public:
    uint32_t CheckPrivilege(uint32_t privilege, bool* granted) override {
        const XenonSystemManager* online = XenonSystemManager::Instance();
        const int32_t user = online ? online->GetActiveUserIndex() : XenonSystemManager::kNoUser;
        return cOnlineService::Get().CheckPrivilege(user, privilege, granted);
    }
    uint32_t AreFriends(uint64_t id, bool* isFriend) override {
        const XenonSystemManager* online = XenonSystemManager::Instance();
        const int32_t user = online ? online->GetActiveUserIndex() : XenonSystemManager::kNoUser;
        return cOnlineService::Get().AreUsersFriends(user, id, isFriend);
    }
    // Players of a local-network match talk without an online sign-in.
    bool IsSignedIn() override {
        const XenonSystemManager* online = XenonSystemManager::Instance();
        const CSessionManager* manager = CSessionManager::Instance();
        return manager && (manager->IsSystemLinkMode() || (online && online->IsSignedIn()));
    }
    // The local service keeps no mute list of its own.
    bool IsMutedOnPlatform(uint64_t /*id*/) override { return false; }
    void AddPlayer(uint64_t id, const cString& /*name*/, bool invited) override {
        const CSessionManager* manager = CSessionManager::Instance();
        if (manager && manager->sessionHandle != 0)
            cOnlineService::Get().JoinRemoteUser(manager->sessionHandle, id, invited);
    }
    void RemovePlayer(uint64_t id, const cString& /*name*/) override {
        const CSessionManager* manager = CSessionManager::Instance();
        if (manager && manager->sessionHandle != 0) cOnlineService::Get().LeaveRemoteUser(manager->sessionHandle, id);
    }
    // The session's talkers go to the session manager's voice chat.
    void RegisterRemoteTalker(uint64_t id) override {
        if (CSessionManager* manager = CSessionManager::Instance()) manager->AddTalker(id);
    }
    void UnregisterRemoteTalker(uint64_t id) override {
        if (CSessionManager* manager = CSessionManager::Instance()) manager->RemoveTalker(id);
    }
    // Received voice goes to the session manager's voice chat as the 10-byte packets it was sent in.
    void PlayVoice(const cIdList& voice) override {
        CSessionManager* manager = CSessionManager::Instance();
        if (!manager) return;
        std::vector<std::array<uint8_t, 10>> packets;
        packets.reserve(voice.records.size());
        for (const cIdRecord& record : voice.records) {
            std::array<uint8_t, 10> packet{};
            for (size_t i = 0; i < 4; ++i) {
                packet[i] = static_cast<uint8_t>(record.part0 >> (8 * i));
                packet[4 + i] = static_cast<uint8_t>(record.part1 >> (8 * i));
            }
            packet[8] = static_cast<uint8_t>(record.part2);
            packet[9] = static_cast<uint8_t>(record.part2 >> 8);
            packets.push_back(packet);
        }
        manager->ReceiveVoiceData(voice.id, packets);
    }
};

} // namespace

void RegisterOnlineVoiceServices() {
    static cOnlineVoiceServices services;
    cVoiceServices::SetCurrent(&services);
}
