#pragma once
// Which components of a stage input the compiled code really reads, from its SPIR-V words: the
// pixel stage's listing declares only those, as a Direct3D 9 disassembly does, so that the shader
// generator can leave the others out of the interpolators.
#include <cstdint>
#include <vector>

namespace platform {

// The mask (bit 1 x, 2 y, 4 z, 8 w) of the components of the input variable `variable`, a vector
// of `width` components (1 to 4), that the module's code reads. A read the walk cannot place
// (a dynamic index, a call, a copy) counts as a read of every component; 0 means never read.
// Words that are no well-formed module give every component.
uint32_t SpirvInputReadMask(const std::vector<uint32_t>& words, uint32_t variable, uint32_t width);

} // namespace platform
