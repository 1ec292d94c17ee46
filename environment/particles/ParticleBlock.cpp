#include "environment/particles/ParticleBlock.h"

#include "gui/text/ParticleDefReader.h"

bool OpenParticleBlock(cParticleDefReader& reader) {
    std::string line;
    while (reader.NextLine(line))
        if (line == "{") return true;
    return false;
}

bool NextParticleBlockLine(cParticleDefReader& reader, std::string& line) {
    while (reader.NextLine(line)) {
        if (line == "}") return false;
        if (!line.empty()) return true;
    }
    return false;
}

void SkipParticleBlock(cParticleDefReader& reader) {
    if (!OpenParticleBlock(reader)) return;
    int depth = 1;
    std::string line;
    while (depth > 0 && reader.NextLine(line)) {
        if (line == "{")
            ++depth;
        else if (line == "}")
            --depth;
    }
}

namespace {
bool IsBlank(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 32 || u >= 127;
}
} // namespace

const char* SkipParticleWords(const char* line, int n) {
    while (*line && IsBlank(*line))
        ++line;
    for (int i = 0; i < n && *line; ++i) {
        while (*line && !IsBlank(*line))
            ++line;
        while (*line && IsBlank(*line))
            ++line;
    }
    return line;
}

int CountParticleWords(const char* line) {
    int count = 0;
    line = SkipParticleWords(line, 0);
    while (*line) {
        ++count;
        line = SkipParticleWords(line, 1);
    }
    return count;
}
