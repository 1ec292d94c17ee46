#pragma once
// Writes pak archives (".mpak"), the layout that cPakArchive reads (see files/PakArchive.h): the
// data tool packs folders with it, and the tests build archives with it, sound and damaged ones.
// Data is added first and entries then point at it, so several entries may share data and one
// entry may have several copies; AddFile does both steps for the usual case.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cPakWriter {
public:
    // Appends bytes to the data area; their position, counted (as entries count) from the "RAWD" tag.
    uint32_t AddData(const std::string& bytes);
    // An entry over data added already. False for a name that does not fit a name field.
    bool AddEntry(const std::string& name, uint32_t packedSize, uint32_t size, bool packed,
                  const std::vector<uint32_t>& positions);
    // The content as a new entry, raw-deflated when packed, its data written copies times.
    bool AddFile(const std::string& name, const std::string& content, bool packed, int copies = 1);
    // Lets alias stand for group (an entry name); aliases of one group stay together.
    bool AddAlias(const std::string& group, const std::string& alias);

    // The archive's bytes.
    std::string Build() const;
    bool WriteTo(const std::string& path) const;
    size_t DataSize() const { return data.size(); }
    // Where entry i's record starts in Build()'s bytes.
    size_t EntryOffset(size_t i) const;

    // content as a raw deflate stream (no zlib header), as pak entries hold it.
    static std::string Deflate(const std::string& content, int level = 6);

private:
    struct cEntry {
        std::string name;
        uint32_t packedSize = 0;
        uint32_t size = 0;
        bool packed = false;
        std::vector<uint32_t> positions;
    };
    struct cGroup {
        std::string name;
        std::vector<std::string> aliases;
    };

    static size_t EntryRecordSize(const cEntry& entry);

    std::vector<cEntry> entries;
    std::vector<cGroup> groups;
    std::string data;
};
