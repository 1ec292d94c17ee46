#pragma once
// The text of one of the game's own data files (data/<path>); empty when there is no such file.
#include "support/TestPaths.h"

#include <fstream>
#include <sstream>
#include <string>

inline std::string DemoFile(const char* path) {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
