#pragma once
// The in-game view's interface ids (INTF_ numbering; the number is the index). Ids 0 to 31 are
// the front end's and the multiplayer menu's, 32 and above the in-game view's own.
#include <cstdint>

enum : int32_t {
    INTF_NONE = 0,
    INTF_MULTIINGAME = 23,
    INTF_SCENE3D = 32,
    INTF_MAP = 33,
    INTF_PLANE = 34,
    INTF_PLANEBOMBER = 35,
    INTF_PLANESPAWN = 36,
    INTF_CAPTAIN = 37,
    INTF_BOMBVIEW = 38,
    INTF_TBOATHELMSMAN = 39,
    INTF_SUBMARINE = 40,
    INTF_FREECAMERA = 41,
    INTF_IDLECAMERA = 42,
    INTF_MOVIECAMERA = 43,
    INTF_MOVIECAMERANEW = 44,
    INTF_ENGINEMOVIECAMERA = 45,
    INTF_AIRFIELD = 46,
    INTF_COMMANDBUILDING = 47,
    INTF_SHIPYARD_STAREDUMB = 48,
    INTF_SHIPYARD = 49,
    INTF_AIRBASE = 50,
    INTF_LAUNCHLANDING = 51,
    INTF_LIMBO = 52,
    INTF_SUPPORTMANAGER = 53,
    // The first in-game id.
    INTF_FIRSTINGAME = INTF_SCENE3D,
};
