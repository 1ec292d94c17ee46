#pragma once
// The demo scene's terrain grid for the plane AI (its ".nav" file), made from the island's height
// function. Each layer belongs to a climb angle: a cell holds the lowest height from which a plane
// climbing at that angle clears all of the island ahead of it, that is the greatest
// h(q) - slope |q - p| over the island's points q, so gentle climbs see the summit from far off and
// steep ones only close by.
#include <cstdint>
#include <string>

namespace island {

// The terrain grid's name below the data folder: beside the scene file, named after it.
constexpr const char* kNavName = "universe/scenes/demo01.nav";
// The grid: 32 x 32 cells of 100 units round the island, heights in steps of 0.25.
constexpr int32_t kNavCells = 32;
constexpr float kNavCellSize = 100.0f;
constexpr float kNavHeightStep = 0.25f;

// The bytes of the ".nav" file: the layers of 10, 20 and 70 degrees.
std::string NavFile();
// Writes the file through the file system under kNavName.
bool ExportNav();

} // namespace island
