// The voice chat's view of the online layer: the local user's privileges and friends from the
// online service, the online session's players and talkers through the session manager, which
// exists while the game can play online.
#include "net/VoiceServices.h"
#include "online/OnlineService.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"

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
    bool IsSignedIn() override {
        const XenonSystemManager* online = XenonSystemManager::Instance();
        return CSessionManager::Instance() && online && online->IsSignedIn();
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
    // The session's talkers go to the session manager's voice chat (its null engine plays nothing).
    void RegisterRemoteTalker(uint64_t id) override {
        if (CSessionManager* manager = CSessionManager::Instance()) manager->AddTalker(id);
    }
    void UnregisterRemoteTalker(uint64_t id) override {
        if (CSessionManager* manager = CSessionManager::Instance()) manager->RemoveTalker(id);
    }
    void PlayVoice(const cIdList& /*voice*/) override {}
};

} // namespace

void RegisterOnlineVoiceServices() {
    static cOnlineVoiceServices services;
    cVoiceServices::SetCurrent(&services);
}
