#pragma once
// Input action list 3 belongs to the screens of interface layer 3: the repair and order crosses
// put their input groups there while they are up (24 the cross keys, 25 the pointing axes), so
// the unit's own inputs (helm, camera, fire) rest while the pointer chooses. The game keeps the
// lists; the in-game view reaches them through its pause menu's host.
#include <cstdint>
#include <vector>

// The input groups of the repair cross and the orders cross, and of the ping cross.
inline std::vector<int32_t> CrossActionList() {
    return {24, 25};
}
inline std::vector<int32_t> PingActionList() {
    return {24};
}
// The formation overlay adds group 15: its pointer, stick, lead change and unit list.
inline std::vector<int32_t> FormationActionList() {
    return {24, 15, 25};
}

// Installs ids as input action list 3; nothing without an in-game view or a game behind it.
void SetOverlayActionList(std::vector<int32_t> ids);
