#pragma once
// An identifier with a list of fixed 10-byte records: the voice message's talker id and its voice
// chunks. On the wire a record is its three fields in order (32, 32 and 16 bits), which is the
// record's little-endian memory image; in memory the struct may carry padding.
#include <cstdint>
#include <vector>

struct cIdRecord {
    uint32_t part0 = 0;
    uint32_t part1 = 0;
    uint16_t part2 = 0;

    friend bool operator==(const cIdRecord&, const cIdRecord&) = default;
};

struct cIdList {
    uint64_t id = 0;
    std::vector<cIdRecord> records;
};
