#pragma once
// Writes localised text tables: ".lan" records and ".lanx" case tables from UTF-8 lines of the
// form "group key text" (group and key without blanks, the text the rest of the line).
#include <cstdint>
#include <string>
#include <vector>

struct sLanRecord {
    std::string group;
    std::string key;
    std::u16string text;
};

// The records of the lines; blank lines and lines starting with "--" are skipped. A line without a
// key is an error: false, with the 1-based line number in *badLine.
bool ParseLanSource(const std::string& source, std::vector<sLanRecord>& records, int32_t* badLine);
// UTF-8 to UTF-16 (code points past 0xFFFF become surrogate pairs; bad bytes become U+FFFD).
std::u16string Utf8ToUtf16(const std::string& text);
// The records: group, a blank, key, a blank, the text as little-endian units, the end mark 00 0A 00 0D.
std::vector<uint8_t> LanBytes(const std::vector<sLanRecord>& records);
// The case table: a byte-order mark, then (lower, upper) unit pairs for every non-ASCII lower-case
// Latin-1 letter the texts use, in code order.
std::vector<uint8_t> LanxBytes(const std::vector<sLanRecord>& records);
