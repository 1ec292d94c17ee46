#pragma once
// What the multiplayer session asks of the game that owns it: whether a scene's view is open
// (leaving the session then waits until the front end is loaded again), what follows a change of
// the session's mode, and the local player's record that every new message is stamped with. The
// owner registers itself; the session never names the game's classes.
#include <cstdint>

struct PlayerRecord;

class cSessionOwner {
public:
    virtual ~cSessionOwner() = default;
    virtual bool IsSceneViewOpen() const = 0;
    // The session's mode has changed to mode.
    virtual void OnSessionModeChanged(int32_t mode) = 0;
    // The local player's record, or null while the local slot is unknown.
    virtual PlayerRecord* LocalPlayerRecord() const = 0;

    // The registered owner, or null.
    static cSessionOwner* Current();
    static void SetCurrent(cSessionOwner* owner);
};
