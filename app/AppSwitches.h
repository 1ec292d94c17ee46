#pragma once
// The process-wide state that the application's switch parser writes from the command-line text,
// and the number parsers it uses. Each value is read later by the clock, the file system, the
// multiplayer session or the in-game view.
#include <cstdint>

struct sAppSwitches {
    // "cachedload": every file block mounts its own archive while it is open.
    bool cachedLoad = false;
    // "nozip" clears it; nothing reads it.
    bool packedArchives = true;
    // "fixfps": the clock advances exactly 50 ms per frame.
    bool fixedFrameTime = false;
    // "drawevery:" followed by a count, with "fixfps": in play, only every n-th frame draws the
    // scene and the GUI; the frames between step the world, the sound listener and the ocean (whose
    // waves the hulls float on) and draw nothing. For the long headless runs that follow the world
    // for thousands of steps, where the drawing on the null device is most of a frame's time.
    int32_t drawEvery = 1;
    // "filelog", or "auto" followed by "mpak": the file-access log exists.
    bool fileLog = false;
    // "freecam": the in-game view's free camera.
    bool freeCamera = false;
    // "ip:" followed by an address: the machine's own address in multiplayer play.
    char address[256] = {};
    // "localport:" and "connectport:" followed by a port number, 0 when there is none: the port
    // base of play (discovery three above it), and the play port of the host that a client
    // connects to.
    int32_t localPort = 0;
    int32_t connectPort = 0;
};

extern sAppSwitches g_AppSwitches;

// Puts every switch back to its value at process start (tests).
void ResetAppSwitches();

// Hands the multiplayer switches to the online layer: the own address (its address record and
// the address the play socket binds), the port base and the host's port. Switches not given leave
// the defaults.
void ApplyNetworkSwitches();

// The port number with which text begins: its leading decimal digits, 0 when there are none or
// when the number lies outside 0..65535.
int32_t ParsePortNumber(const char* text);
// The integer with which text begins, after leading blanks and an optional sign; 0 when no digit
// follows. A number too large for 32 bits saturates at the nearest limit.
int32_t ParseLeadingInt(const char* text);
