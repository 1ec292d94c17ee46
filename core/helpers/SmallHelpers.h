#pragma once
// One-line helpers of the C heap and of fixed-size text formatting.
#include <cstddef>

constexpr size_t kFormatText128Size = 128;

// n zeroed bytes from the C heap (release with free); null when the heap fails.
void* AllocZeroed(size_t n);
// printf into a 128-byte buffer; text that does not fit is cut, and the buffer is always
// terminated. Answers the length the whole text would have had.
int FormatText128(char (&buffer)[kFormatText128Size], const char* format, ...) __attribute__((format(printf, 2, 3)));
