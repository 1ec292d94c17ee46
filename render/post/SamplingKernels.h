#pragma once
// The texel offsets and weights the post effects hand their shaders: tables of 16 float4 rows
// (offsets in x and y). w and h are the sampled texture's size in texels; only the rows each
// kernel names are written.
#include <cstdint>

using tKernelRows = float[16][4];

// Row 4r + c: ((c - 1.5) / w, (r - 1.5) / h) for r, c = 0..3.
void FillDownscale4x4(tKernelRows& offsets, float w, float h);
// Row 2r + c: ((c - 1.5) / w, (r - 1.5) / h) for r, c = 0..1.
void FillDownscale2x2(tKernelRows& offsets, float w, float h);
// Row 3(i + 1) + (j + 1): (i / 3w, j / 3h) for i, j = -1..1.
void FillLuminance3x3(tKernelRows& offsets, float w, float h);
// exp(-(x² + y²) / (2 rho²)) / sqrt(2 pi rho²), in single precision.
float GaussianWeight(float x, float y, float rho);
// The 13 taps with |x| + |y| <= 2, weights normalised to sum to multiplier; rows 13 to 15 untouched.
void FillGaussBlur5x5(tKernelRows& offsets, tKernelRows& weights, float w, float h, float multiplier);
// Row 0 the centre; rows 1..7 the taps i texels along both axes, rows 8..14 their mirror; the
// caller zeroes x or y for a vertical or horizontal pass. Row 15 untouched.
void FillLineKernel(tKernelRows& offsets, tKernelRows& weights, float w, float h, float deviation, float multiplier);
// Adds (x, y, 0, 0) to every one of the 16 rows.
void AddToRows(tKernelRows& rows, float x, float y);
