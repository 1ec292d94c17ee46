#include "screens/hud/GunControl.h"

const char* GIGunControl::RoleName(int32_t role) {
    static const char* const kNames[kRoleCount] = {"look",          "aarole",      "aaflakrole",
                                                   "artilleryrole", "torpedorole", "depthchargerole"};
    return role >= 0 && role < kRoleCount ? kNames[role] : kNames[kLookRole];
}
