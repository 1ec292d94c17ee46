#include "render/post/SamplingKernels.h"

#include <cmath>

void FillDownscale4x4(tKernelRows& offsets, float w, float h) {
    const float tu = 1.0f / w, tv = 1.0f / h;
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 4; ++c) {
            offsets[4 * r + c][0] = (static_cast<float>(c) - 1.5f) * tu;
            offsets[4 * r + c][1] = (static_cast<float>(r) - 1.5f) * tv;
        }
}

void FillDownscale2x2(tKernelRows& offsets, float w, float h) {
    const float tu = 1.0f / w, tv = 1.0f / h;
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 2; ++c) {
            offsets[2 * r + c][0] = (static_cast<float>(c) - 1.5f) * tu;
            offsets[2 * r + c][1] = (static_cast<float>(r) - 1.5f) * tv;
        }
}

void FillLuminance3x3(tKernelRows& offsets, float w, float h) {
    for (int32_t i = -1; i <= 1; ++i)
        for (int32_t j = -1; j <= 1; ++j) {
            offsets[3 * (i + 1) + (j + 1)][0] = static_cast<float>(i) / (3.0f * w);
            offsets[3 * (i + 1) + (j + 1)][1] = static_cast<float>(j) / (3.0f * h);
        }
}

float GaussianWeight(float x, float y, float rho) {
    const float twoPi = 6.2831855f;
    return std::exp(-(x * x + y * y) / (2.0f * rho * rho)) / std::sqrt(twoPi * rho * rho);
}

void FillGaussBlur5x5(tKernelRows& offsets, tKernelRows& weights, float w, float h, float multiplier) {
    const float tu = 1.0f / w, tv = 1.0f / h;
    int32_t n = 0;
    float total = 0.0f;
    for (int32_t x = -2; x <= 2; ++x)
        for (int32_t y = -2; y <= 2; ++y) {
            if (std::abs(x) + std::abs(y) > 2) continue;
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            offsets[n][0] = fx * tu;
            offsets[n][1] = fy * tv;
            offsets[n][2] = 0.0f;
            offsets[n][3] = 0.0f;
            const float g = GaussianWeight(fx, fy, 1.0f);
            for (float& component : weights[n])
                component = g;
            total += g;
            ++n;
        }
    for (int32_t i = 0; i < n; ++i)
        for (float& component : weights[i])
            component = component / total * multiplier;
}

void FillLineKernel(tKernelRows& offsets, tKernelRows& weights, float w, float h, float deviation, float multiplier) {
    const float tu = 1.0f / w, tv = 1.0f / h;
    const float centre = multiplier * GaussianWeight(0.0f, 0.0f, deviation);
    offsets[0][0] = offsets[0][1] = offsets[0][2] = offsets[0][3] = 0.0f;
    weights[0][0] = weights[0][1] = weights[0][2] = centre;
    weights[0][3] = 1.0f;
    for (int32_t i = 1; i <= 7; ++i) {
        const float fi = static_cast<float>(i);
        const float m = multiplier * GaussianWeight(fi, 0.0f, deviation);
        offsets[i][0] = fi * tu;
        offsets[i][1] = fi * tv;
        offsets[i][2] = 0.0f;
        offsets[i][3] = 0.0f;
        weights[i][0] = weights[i][1] = weights[i][2] = m;
        weights[i][3] = 1.0f;
    }
    for (int32_t i = 8; i <= 14; ++i)
        for (int32_t k = 0; k < 4; ++k) {
            offsets[i][k] = -offsets[i - 7][k];
            weights[i][k] = weights[i - 7][k];
        }
}

void AddToRows(tKernelRows& rows, float x, float y) {
    for (auto& row : rows) {
        row[0] += x;
        row[1] += y;
    }
}
