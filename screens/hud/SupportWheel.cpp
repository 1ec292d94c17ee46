#include "screens/hud/SupportWheel.h"

#include <algorithm>

GSupportWheel::Step GSupportWheel::Previous(int32_t n, int32_t i, int32_t s) {
    Step step;
    if (n <= 0 || (s == 0 && n <= kPositions)) return step;
    step.refused = false;
    step.index = (i + n - 1) % n;
    step.scrolls = s == 0;
    step.slot = s == 0 ? 0 : s - 1;
    return step;
}

GSupportWheel::Step GSupportWheel::Next(int32_t n, int32_t i, int32_t s) {
    Step step;
    if (n <= 0 || s + 1 >= n) return step;
    step.refused = false;
    step.index = (i + 1) % n;
    step.scrolls = s >= kPositions - 1;
    step.slot = step.scrolls ? kPositions - 1 : s + 1;
    return step;
}

std::array<int32_t, GSupportWheel::kPositions> GSupportWheel::FillSources(int32_t n, int32_t index, int32_t slot) {
    std::array<int32_t, kPositions> out{-1, -1, -1, -1};
    if (n <= 0 || slot < 0 || slot >= kPositions) return out;
    index = ((index % n) + n) % n;
    out[static_cast<size_t>(slot)] = index;
    for (int32_t j = slot - 1, at = index; j >= 0; --j) {
        at = (at + n - 1) % n;
        out[static_cast<size_t>(j)] = at;
    }
    for (int32_t j = slot + 1, at = index; j < kPositions; ++j) {
        if (++at >= n) {
            if (n < 5) break;
            at = 0;
        }
        out[static_cast<size_t>(j)] = at;
    }
    return out;
}

std::array<int32_t, GSupportWheel::kPositions> GSupportWheel::FillUnits(int32_t n, int32_t index, int32_t slot) {
    std::array<int32_t, kPositions> out{-1, -1, -1, -1};
    if (n <= 0 || slot < 0 || slot >= kPositions) return out;
    index = std::clamp(index, 0, n - 1);
    out[static_cast<size_t>(slot)] = index;
    for (int32_t j = slot - 1, at = index; j >= 0; --j) {
        at = (at + n - 1) % n;
        out[static_cast<size_t>(j)] = at;
    }
    for (int32_t j = slot + 1, at = index; j < kPositions && j <= n - 1; ++j) {
        at = (at + 1) % n;
        out[static_cast<size_t>(j)] = at;
    }
    return out;
}

GSupportWheel::ScrollAngles GSupportWheel::SourceScroll(float p, bool direction) {
    const float b = kBaseAngle, s = kStepAngle;
    ScrollAngles out;
    if (direction) {
        out.leaving = b - (s * (1.0f - p) + 4.0f * s);
        for (int32_t k = 0; k < kPositions; ++k)
            out.positions[static_cast<size_t>(k)] = b - ((1.0f - p) + static_cast<float>(k)) * s;
    } else {
        out.leaving = b - s * p;
        for (int32_t k = 0; k < kPositions; ++k)
            out.positions[static_cast<size_t>(k)] = b - (p + 1.0f + static_cast<float>(k)) * s;
    }
    return out;
}

GSupportWheel::ScrollAngles GSupportWheel::UnitScroll(float p, bool direction) {
    const float b = kBaseAngle, s = kStepAngle;
    ScrollAngles out;
    if (direction) {
        out.leaving = b + p * s;
        for (int32_t k = 0; k < kPositions; ++k)
            out.positions[static_cast<size_t>(k)] = b + (p + 1.0f + static_cast<float>(k)) * s;
    } else {
        out.leaving = b + (5.0f - p) * s;
        for (int32_t k = 0; k < kPositions; ++k)
            out.positions[static_cast<size_t>(k)] = b + (1.0f - p + static_cast<float>(k)) * s;
    }
    return out;
}

int32_t GSupportWheel::NextEquipment(int32_t equipment, int32_t count, bool bomber) {
    const int32_t next = (equipment + 1) % (std::max(count, 0) + 1);
    return bomber && next == 0 ? 1 : next;
}

void GSupportWheel::StepBlink(float& blink, bool& falling, bool& phase) {
    blink += falling ? -0.04f : 0.04f;
    if (blink <= 0.0f) {
        falling = false;
        phase = !phase;
    } else if (blink >= 0.8f) {
        falling = true;
    }
}

GSupportWheel::Position GSupportWheel::RecallPosition(int32_t a, int32_t n) {
    if (a < 0 || a >= n) return {};
    if (a > 2) return {a - 3, 3, a};
    return {0, a, a};
}

GSupportWheel::Position GSupportWheel::SlotPosition(int32_t i) {
    return {std::max(0, i - 3), std::min(i, 3), i};
}
