#pragma once
// Texture detail reduction: at a detail shift S (0 full detail, 1 half, 2 quarter), a file with
// a mip chain is loaded S levels down its chain. Files of one level, and detail textures, nose
// art and the interface's unit pictures, always load at full size.
#include "core/String.h"

#include <cstdint>

struct sTextureRequest {
    // Width and height 0 take the file's.
    uint32_t width = 0, height = 0;
    uint32_t levels = 0;
    // The size the texture will have.
    uint32_t imageWidth = 0, imageHeight = 0;
};

// Whether the name is one of those that always load at full size (a detail texture, nose art or
// an interface unit picture), in any case and with either slash.
bool NeverReduced(const cString& name);

// The size and levels to ask of the decoder for a file of fileWidth × fileHeight with fileLevels
// levels, loaded under name.
sTextureRequest ReduceTextureDetail(const cString& name, uint32_t fileWidth, uint32_t fileHeight, uint32_t fileLevels,
                                    uint32_t shift);
