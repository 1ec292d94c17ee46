#pragma once
// Reads a line-oriented text file (texture atlases, particle definitions) whole through the file
// system and hands out its lines without leading blanks and control characters.
#include "core/String.h"

#include <cstddef>
#include <string>

class cParticleDefReader {
public:
    // Loads the file, its name resolved through the search folders; false (no lines) when it cannot
    // be read whole.
    bool Open(const cString& name);
    // Reads from bytes already in memory.
    void SetText(const char* bytes, size_t size);
    // The next line: text up to "\n", leading characters below "!" skipped, every other character
    // below 32 dropped. False at the end of the text.
    bool NextLine(std::string& line);

private:
    std::string text;
    size_t position = 0;
};
