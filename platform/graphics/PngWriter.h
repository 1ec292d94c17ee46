#pragma once
// Saves a surface as a PNG file (8 bits a channel, no interlacing): A8R8G8B8 with its alpha,
// X8R8G8B8 and R8G8B8 as RGB, L8 as grey.
#include "platform/graphics/GraphicsDevice.h"

namespace platform {

// False for a surface of another format or a file that cannot be written (an empty name).
bool SaveSurfaceToPng(const char* path, cGraphicsSurface& surface);

} // namespace platform
