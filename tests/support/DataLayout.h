#pragma once
// The text of one of the game's own screen layouts (data/interface/<name>.lua), for the tests
// that build a screen on its real layout; empty when there is no such file.
#include "support/TestPaths.h"

#include <fstream>
#include <sstream>
#include <string>

inline std::string DataLayout(const std::string& name) {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/interface/" + name + ".lua");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
