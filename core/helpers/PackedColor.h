#pragma once
// Colours as four floats and packed into 32 bits with the bytes blue, green, red, alpha in memory
// order (alpha in the high byte of the little-endian word).
#include <cstdint>

struct cFloatColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// Each channel times 255, truncated toward zero and limited to 0..255 (NaN gives 0).
uint32_t PackColorArgb(const cFloatColor& color);
// Each byte divided by 255.
cFloatColor UnpackColorArgb(uint32_t packed);
// All four channels equal as floats; a NaN channel makes the colours unequal.
bool ColorEquals(const cFloatColor& x, const cFloatColor& y);
void SetColor(cFloatColor& color, float r, float g, float b, float a);
void SetPackedColor(uint32_t& packed, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
