#pragma once
// The tactical map's own models and textures: small flat shapes seen from above, one per unit kind
// ("models/gui/map/units/"), the leader arrow and the objective markers ("models/gui/map/icons/"),
// the side textures the map lays on them and the ships' bow-wave frames.
//
// Every shape's first subset draws with a "mapmodel" shader, which the map colours per side; a ship
// has a second subset, a wedge ahead of its bow on an "alphablend" shader, which carries the bow
// wave. Models lie along +z (the bow) and are about 300 units long: the map scales them per zoom.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The map's files as (path below the data folder, bytes).
std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildMapModels();
