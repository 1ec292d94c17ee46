#pragma once
// Whether the scene renders in high dynamic range: ambient colours then carry their luminance.
inline bool g_HdrEnabled = false;
