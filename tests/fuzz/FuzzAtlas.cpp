// Reads the input as a texture atlas (".ats") and looks items up in what was read.
#include "gui/text/ParticleDefReader.h"
#include "gui/text/TextureAtlasManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cTextureAtlasManager atlases;
    cParticleDefReader reader;
    reader.SetText(reinterpret_cast<const char*>(data), size);
    atlases.ParseAtlas(reader, "fuzz/atlas.ats");
    for (const auto& item : atlases.Items())
        atlases.FindItem(item->Name().CStr());
    atlases.FindItem("\\a/b.c");
    atlases.UnloadAtlas("fuzz/atlas.ats");
    if (!atlases.Items().empty()) __builtin_trap();
    return 0;
}
