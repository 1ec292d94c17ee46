#pragma once
// One entry of a shader archive (shaderfx/shaders.bin): the name and the data, each after its
// little-endian length.
#include "support/FileHelpers.h"

#include <cstdint>
#include <string>

inline std::string Entry(const std::string& name, const std::string& data) {
    return Le32(static_cast<uint32_t>(name.size())) + name + Le32(static_cast<uint32_t>(data.size())) + data;
}
