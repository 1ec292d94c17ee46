#pragma once
// Saves a surface as a Windows bitmap (BITMAPFILEHEADER, BITMAPINFOHEADER, bottom-up rows padded
// to four bytes, no palette): 32-bit formats as 32-bit pixels, R8G8B8 as 24-bit.
#include "platform/graphics/GraphicsDevice.h"

namespace platform {

// False for a surface of another format or a file that cannot be written (an empty name).
bool SaveSurfaceToBitmap(const char* path, cGraphicsSurface& surface);

} // namespace platform
