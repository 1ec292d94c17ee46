// Reads the input as a TGA file.
#include "files/Image.h"
#include "files/MemoryFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cRefPtr<cFile> file;
    file.Attach(MemoryFileFromBytes(data, static_cast<int32_t>(size)));
    ReadTgaFile(file.Get());
    return 0;
}
