// Reads the input as a stream archive (".msar") and opens every entry in full. A fuzzer cannot
// forge a CRC, so the header's data size and check value are set here to match the input; the
// magic, the table size, the table and the data stay as the fuzzer made them.
#include "FuzzFiles.h"
#include "files/StreamArchive.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void PutLe32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    const uint32_t header = cStreamArchive::kHeaderSize;
    if (bytes.size() >= header) {
        const uint32_t table = bytes[8] | bytes[9] << 8 | bytes[10] << 16 | static_cast<uint32_t>(bytes[11]) << 24;
        if (table <= bytes.size() - header) PutLe32(&bytes[12], static_cast<uint32_t>(bytes.size() - header - table));
        PutLe32(&bytes[4], cStreamArchive::CheckValue(bytes.data() + 8, bytes.size() - 8));
    }
    StoreInput("fuzz.msar", bytes.data(), bytes.size());

    cRefPtr<cStreamArchive> archive;
    archive.Attach(cStreamArchive::Create("fuzz.msar"));
    if (!archive) return 0;
    for (int32_t i = 0; i < static_cast<int32_t>(archive->Entries().size()); ++i) {
        // An entry opens whole or not at all.
        cRefPtr<cMemoryFile> entry;
        entry.Attach(archive->OpenEntry(i));
        if (entry && entry->GetSize64() != archive->Entries()[static_cast<size_t>(i)].size) __builtin_trap();
    }
    std::vector<cString> names;
    archive->EnumerateFiles("", "", true, names);
    for (const cString& name : names) {
        cRefPtr<cFile> byName;
        byName.Attach(archive->OpenFile(name, cFileArchive::kModeRead));
    }
    return 0;
}
