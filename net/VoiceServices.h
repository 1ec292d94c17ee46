#pragma once
// What the session's voice chat asks of the online layer: the local user's communication
// privileges and friends, the platform's own mute list, the online session's players and remote
// talkers, and the playback of received voice. The online layer registers its implementation; the
// session never names the online layer's classes. Without one, everybody may talk and nothing is
// registered.
#include "core/IdList.h"

#include <cstdint>

class cString;

class cVoiceServices {
public:
    // Result codes of the queries (the online service's).
    static constexpr uint32_t kSuccess = 0;
    // The privileges the local user needs to talk: to everybody (252), to friends only (251).
    static constexpr uint32_t kPrivilegeCommunications = 252;
    static constexpr uint32_t kPrivilegeFriendsOnly = 251;

    virtual ~cVoiceServices() = default;
    virtual uint32_t CheckPrivilege(uint32_t privilege, bool* granted) = 0;
    virtual uint32_t AreFriends(uint64_t id, bool* friends) = 0;
    // The online session manager exists and its user is signed in.
    virtual bool IsSignedIn() = 0;
    // The platform's mute list holds the player.
    virtual bool IsMutedOnPlatform(uint64_t id) = 0;
    // The online session gains or loses a player (invited: a private slot).
    virtual void AddPlayer(uint64_t id, const cString& name, bool invited) = 0;
    virtual void RemovePlayer(uint64_t id, const cString& name) = 0;
    virtual void RegisterRemoteTalker(uint64_t id) = 0;
    virtual void UnregisterRemoteTalker(uint64_t id) = 0;
    // Received voice (10-byte chunks) for playback.
    virtual void PlayVoice(const cIdList& voice) = 0;

    // The registered services, or null.
    static cVoiceServices* Current();
    static void SetCurrent(cVoiceServices* services);
};
