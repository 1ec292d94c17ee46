#pragma once
// Builds stream archives (".msar") for the tests: entries stored or raw-deflated, the table, and
// the check value that cStreamArchive verifies; Seal recomputes it after a test damaged the bytes.
#include "files/StreamArchive.h"
#include "support/ArchiveBytes.h"
#include "tools/pak/PakWriter.h"

#include <string>
#include <vector>

struct sStreamFile {
    std::string name;
    std::string content;
    bool packed = false;
};

// Writes the check value of bytes into their header.
inline void SealStreamArchive(std::string& bytes) {
    const uint32_t check =
        cStreamArchive::CheckValue(reinterpret_cast<const uint8_t*>(bytes.data()) + 8, bytes.size() - 8);
    PatchU32(bytes, 4, check);
}

inline std::string BuildStreamArchive(const std::vector<sStreamFile>& files) {
    std::string table = std::string("TOC\0", 4) + std::string(2, '\0');
    PatchU16(table, 4, static_cast<uint32_t>(files.size()));
    std::string data;
    for (const sStreamFile& file : files) {
        const std::string stored = file.packed ? cPakWriter::Deflate(file.content) : file.content;
        std::string entry(15, '\0');
        PatchU32(entry, 2, static_cast<uint32_t>(data.size()));
        PatchU32(entry, 6, static_cast<uint32_t>(stored.size()));
        PatchU32(entry, 10, static_cast<uint32_t>(file.content.size()));
        entry[14] = file.packed ? 1 : 0;
        entry += static_cast<char>(file.name.size() + 1);
        entry += file.name;
        entry += '\0';
        table += entry;
        data += stored;
    }
    std::string bytes = "MSAR" + std::string(12, '\0') + table + data;
    PatchU32(bytes, 8, static_cast<uint32_t>(table.size()));
    PatchU32(bytes, 12, static_cast<uint32_t>(data.size()));
    SealStreamArchive(bytes);
    return bytes;
}
