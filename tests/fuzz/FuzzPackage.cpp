// Reads the input as the unscrambled ZIP of a content package and opens every entry in full.
#include "files/MemoryFile.h"
#include "files/PackageReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cRefPtr<cMemoryFile> zip;
    zip.Attach(MemoryFileFromBytes(data, static_cast<int32_t>(size)));
    cPackageReader reader;
    if (!reader.OpenContent(zip.Get())) return 0;
    for (int32_t i = 0; i < static_cast<int32_t>(reader.Entries().size()); ++i) {
        cRefPtr<cFile> entry;
        entry.Attach(reader.OpenEntry(i));
        if (entry) entry->ReadToEnd();
    }
    return 0;
}
