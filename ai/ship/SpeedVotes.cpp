#include "ai/ship/SpeedVotes.h"

#include <cmath>

namespace {

// The cell of a scaled fraction, clamped in float first so that NaN and far values never reach an
// integer conversion.
int32_t ClampedCell(float scaled) {
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 64.0f) return 64;
    return static_cast<int32_t>(scaled);
}

} // namespace

void SpeedVotes::Clear() {
    counts.fill(0);
    empty = true;
}

void SpeedVotes::AddVotes(float low, float high, uint8_t weight) {
    const int32_t from = ClampedCell((low + 2.0f) * 16.0f);
    const int32_t to = ClampedCell((high + 2.0f) * 16.0f);
    if (from > to) return;
    empty = false;
    for (int32_t i = from; i <= to; ++i)
        counts[static_cast<size_t>(i)] = static_cast<uint8_t>(counts[static_cast<size_t>(i)] + weight);
}

void SpeedVotes::ChooseNear(float& value, float low, float high) const {
    if (!empty) {
        if (low >= high) {
            value = (low + high) * 0.5f;
            return;
        }
        if (std::isnan(value) || std::isnan(low) || std::isnan(high)) return;
        const int32_t ia = ClampedCell((low + 2.0f) * 16.0f + 0.5f);
        const int32_t ib = ClampedCell((high + 2.0f) * 16.0f + 0.5f);
        int32_t iv = ClampedCell((value + 2.0f) * 16.0f + 0.5f);
        if (iv < ia) iv = ia;
        if (iv > ib) iv = ib;
        const int32_t c0 = counts[static_cast<size_t>(iv)];
        if (c0 == 0) return;
        // Downward: the least-marked cell and the nearest cell with more marks than iv's.
        int32_t m1 = c0, d1 = iv, wallDown = ia;
        for (int32_t i = iv; i > ia && m1 > 0;) {
            const int32_t c = counts[static_cast<size_t>(--i)];
            if (c < m1) {
                m1 = c;
                d1 = i;
            } else if (c > c0 && i > wallDown) {
                wallDown = i;
            }
        }
        int32_t m2 = c0, d2 = iv, wallUp = ib;
        for (int32_t i = iv; i < ib && m2 > 0;) {
            const int32_t c = counts[static_cast<size_t>(++i)];
            if (c < m2) {
                m2 = c;
                d2 = i;
            } else if (c > c0 && i < wallUp) {
                wallUp = i;
            }
        }
        int32_t r = d2;
        if (m2 > m1) {
            r = d1;
        } else if (m2 == m1 && m1 < c0) {
            r = iv - d1 < d2 - iv ? d1 : d2;
        } else if (m2 == m1) {
            // No better cell either way: the nearer range end when nothing is marked more, else the
            // wall nearer its end of the whole table.
            if (wallDown == ia && wallUp == ib)
                r = iv - ia < ib - iv ? ia : ib;
            else
                r = wallDown < 64 - wallUp ? wallDown : wallUp;
        }
        value = static_cast<float>(r) * 0.0625f - 2.0f;
    }
    if (value < low)
        value = low;
    else if (value > high)
        value = high;
}
