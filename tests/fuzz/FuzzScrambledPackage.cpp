// Mounts the input as a content package the way the game does. The input is the ZIP: it is
// scrambled here as packages lie on disk (so the fuzzer works on the ZIP's own structure), stored
// in the file store and mounted through the package factory, which loads, unscrambles and reads
// it. Every listed entry is then opened and read until a read gives nothing: an entry never yields
// more bytes than its size, whether it is copied, inflated or read through a window, nor any after
// a seek beyond its end. Run it with -max_len=1048576 at least: stored entries above 262,144 bytes
// take the window's path.
#include "FuzzFiles.h"
#include "files/PackageArchive.h"
#include "files/PackageReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static cFileSystem& fileSystem = []() -> cFileSystem& {
        cFileSystem& made = FuzzFileSystem();
        made.AddDeviceFactory(cPackageArchiveFactory::GetOrCreate());
        return made;
    }();
    std::vector<uint8_t> package(data, data + size);
    cPackageReader::Scramble(package.data(), package.size());
    StoreInput("fuzz.mpkg", package.data(), package.size());
    cFileArchive* device = fileSystem.Mount("fuzz.mpkg", "pkg", 101, false, -1);
    if (!device) return 0;

    std::vector<cString> names;
    device->EnumerateFiles("", "", true, names);
    std::vector<uint8_t> block(65536);
    for (const cString& name : names) {
        cRefPtr<cFile> entry;
        entry.Attach(fileSystem.OpenFile(cString("pkg/").Concat(name), cFileArchive::kModeRead));
        if (!entry) continue;
        int64_t total = 0;
        while (const uint32_t got = entry->Read(block.data(), static_cast<uint32_t>(block.size()), nullptr))
            total += got;
        if (total != entry->GetSize64() || entry->Tell() != total) __builtin_trap();
        // Past the end nothing more comes, however far a seek asks to go; the last byte does.
        entry->Seek(size, cFile::kSeekEnd);
        if (entry->Read(block.data(), 1, nullptr) != 0) __builtin_trap();
        if (total > 0 && (!entry->Seek(-1, cFile::kSeekEnd) || entry->Read(block.data(), 2, nullptr) != 1))
            __builtin_trap();
    }
    fileSystem.Unmount("fuzz.mpkg", "pkg");
    return 0;
}
