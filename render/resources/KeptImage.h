#pragma once
// The whole file a cube or volume texture was loaded from, kept in memory with the decoder of its
// kind, so that the texture comes back from it when the device is re-created without reading the
// disk. The kept file stays the loader's: reading the changed file again (Reload) replaces the
// device texture only.
#include "core/RefCounted.h"
#include "core/String.h"
#include "files/MemoryFile.h"
#include "platform/graphics/GraphicsDevice.h"

#include <cstdint>
#include <span>
#include <string>

class cKeptImage {
public:
    // Makes a managed-pool texture of a whole file (the texture loader's cube or volume call).
    using Decoder = HRESULT (*)(platform::cGraphicsDevice&, std::span<const uint8_t>, uint32_t,
                                platform::cGraphicsTexture**, std::string*);

    explicit cKeptImage(Decoder decode) : decode(decode) {}

    // Decodes the file on device and keeps it; the texture made, with a reference for the caller,
    // or null (nothing kept) for a file the decoder or the device refuses. *result gets the answer.
    platform::cGraphicsTexture* Load(platform::cGraphicsDevice& device, cMemoryFile* file, HRESULT* result,
                                     std::string* error);
    // The file of the name read again through the file system and decoded on the renderer's device,
    // with a reference for the caller; null, leaving everything as it was, when it cannot be read
    // or no longer decodes.
    platform::cGraphicsTexture* Reload(const cString& name);
    // The kept file decoded again on device, with a reference for the caller; null when nothing is
    // kept or the device refuses.
    platform::cGraphicsTexture* Restore(platform::cGraphicsDevice& device) const;

    bool IsKept() const { return file.Get() != nullptr; }
    // The bytes of the file last decoded (0 before any).
    uint32_t GetDataSize() const { return dataSize; }

private:
    Decoder decode;
    cRefPtr<cMemoryFile> file;
    uint32_t dataSize = 0;
};
