#include "core/Profiler.h"

#include "core/DebugLog.h"
#include "platform/clock/PerformanceCounter.h"

#include <chrono>
#include <thread>

namespace {

constexpr const char* kSectionNames[cProfiler::kUsedCount] = {
    nullptr,
    "PERF_APP_UPDATE",
    "PERF_GAME_ONMOVE",
    "PERF_VALIDATEBOXES",
    "PERF_HITLINE",
    "PERF_GAME_RENDER",
    "PERF_3D_SCENE_RENDER",
    "PERF_QUAD_TREE_NODE_RENDER",
    "PERF_3D_GROUP_RENDER",
    "PERF_3D_NODE_RENDER",
    "PERF_3D_OBJECT_RENDER",
    "PERF_IS_VISIBLE",
    "PERF_GAME_BEGINRENDER",
    "PERF_GAME_ENDRENDER",
    "PERF_PARTICLE_GENERATEMESH",
    "PERF_FLUSHPIPES",
    "PERF_RENDERPIPE_FLUSH",
    "PERF_SHADERACTIVATE",
};

constexpr uint32_t kDefaultColour = 0xFFFFFF0Fu;
constexpr float kLeftMargin = 0.05f;
constexpr float kFirstRowTop = 0.8f;
constexpr float kRowSpacing = 1.3f;
constexpr float kGridLineWidth = 0.0015649452f;
constexpr uint32_t kGridColour = 0x701F1F1Fu;
// A grid line per frame time of a 60 Hz display.
constexpr float kGridStep = 1.0f / 60.0f;
constexpr int32_t kRateSampleMs = 100;
constexpr int64_t kRateSamplesPerSecond = 1000 / kRateSampleMs;

int64_t MeasureRate() {
    const int64_t before = platform::QueryPerformanceCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(kRateSampleMs));
    const int64_t measured = (platform::QueryPerformanceCounter() - before) * kRateSamplesPerSecond;
    // A counter that did not move (a stopped test counter) would make every time infinite.
    return measured > 0 ? measured : platform::QueryPerformanceFrequency();
}

} // namespace

cProfiler::cProfiler()
    : rate(MeasureRate()), counters(kCapacity), durationHistory(kCapacity), offsetHistory(kCapacity),
      lastAverage(kCapacity, 0.0f), colours(kCapacity, kDefaultColour), lastCalls(kCapacity, 0),
      endOffsets(kCapacity, 0.0f) {
    for (auto& history : durationHistory)
        history.fill(0.0f);
    for (auto& history : offsetHistory)
        history.fill(0.0f);
    colours[PERF_GAME_ONMOVE] = 0xFF00FF00u;
    colours[PERF_GAME_RENDER] = 0xFFFF0000u;
    colours[PERF_PARTICLE_GENERATEMESH] = 0xFF800000u;
    colours[PERF_FLUSHPIPES] = 0xFFFFFF00u;
    colours[PERF_SHADERACTIVATE] = 0xFF40FF00u;
}

void cProfiler::BeginSection(int32_t index) {
    if (!IsValid(index)) return;
    sCounter& counter = counters[index];
    counter.calls.fetch_add(1, std::memory_order_relaxed);
    if (counter.depth.fetch_add(1, std::memory_order_acq_rel) != 0) return;
    counter.start = platform::QueryPerformanceCounter();
    if (counter.accumulated == 0) counter.firstStart = counter.start;
}

void cProfiler::EndSection(int32_t index) {
    if (!IsValid(index)) return;
    sCounter& counter = counters[index];
    if (counter.depth.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    const int64_t now = platform::QueryPerformanceCounter();
    counter.accumulated += now - counter.start;
    counter.lastEnd = now;
}

float cProfiler::BarOffset(int64_t value) const {
    const double seconds = static_cast<double>(value - counters[PERF_APP_UPDATE].firstStart) / rate;
    return static_cast<float>(seconds / barScale + kLeftMargin);
}

void cProfiler::EndFrame() {
    const int32_t h = historyIndex;
    for (int32_t j = 1; j < kUsedCount; ++j) {
        sCounter& counter = counters[j];
        lastCalls[j] = counter.calls.load(std::memory_order_relaxed);
        const float duration = static_cast<float>(static_cast<double>(counter.accumulated) / rate);
        durationHistory[j][h] = duration;
        lastAverage[j] = duration;
        counter.accumulated = 0;
        counter.depth.store(0, std::memory_order_relaxed);
        counter.calls.store(0, std::memory_order_relaxed);
        // Offsets are measured from the application update's first start, which the loop has not
        // reset: firstStart keeps its value until the next frame's first Begin.
        offsetHistory[j][h] = BarOffset(counter.firstStart);
        endOffsets[j] = BarOffset(counter.lastEnd);
    }
    historyIndex = (h + 1) % kHistory;
}

void cProfiler::Draw(cProfilerCanvas* canvas) {
    float y = kFirstRowTop - rowHeight;
    float lastRowY = y;
    for (int32_t i = 1; i < kUsedCount; ++i) {
        float durationSum = 0.0f;
        float offsetSum = 0.0f;
        for (int32_t h = 0; h < kHistory; ++h) {
            durationSum += durationHistory[i][h];
            offsetSum += offsetHistory[i][h];
        }
        const float average = durationSum / kHistory;
        lastAverage[i] = average;
        const float offset = offsetSum / kHistory;
        if (average >= 0.0f) {
            const float x = timelineMode ? offset : kLeftMargin;
            if (canvas) canvas->DrawRectangle(x, y, average / barScale, rowHeight, colours[i]);
            DebugPrintf("%s %.2f ms count:%d", kSectionNames[i], average * 1000.0f,
                        counters[i].calls.load(std::memory_order_relaxed));
        }
        lastRowY = y;
        y -= rowHeight * kRowSpacing;
    }
    if (!canvas) return;
    // The grid spans the rows: from the last row up to the top of the first.
    const float step = kGridStep / barScale;
    for (float x = kLeftMargin; x < 1.0f; x += step)
        canvas->DrawRectangle(x, lastRowY, kGridLineWidth, kFirstRowTop - lastRowY, kGridColour);
}

void cProfiler::SetColour(int32_t index, uint32_t colour) {
    if (IsValid(index)) colours[index] = colour;
}

uint32_t cProfiler::Colour(int32_t index) const {
    return IsValid(index) ? colours[index] : 0;
}

const char* cProfiler::SectionName(int32_t index) {
    return index > 0 && index < kUsedCount ? kSectionNames[index] : nullptr;
}

int32_t cProfiler::Calls(int32_t index) const {
    return IsValid(index) ? counters[index].calls.load(std::memory_order_relaxed) : 0;
}

int32_t cProfiler::LastFrameCalls(int32_t index) const {
    return IsValid(index) ? lastCalls[index] : 0;
}

int64_t cProfiler::Accumulated(int32_t index) const {
    return IsValid(index) ? counters[index].accumulated : 0;
}

float cProfiler::Duration(int32_t index, int32_t h) const {
    return IsValid(index) && h >= 0 && h < kHistory ? durationHistory[index][h] : 0.0f;
}

float cProfiler::Offset(int32_t index, int32_t h) const {
    return IsValid(index) && h >= 0 && h < kHistory ? offsetHistory[index][h] : 0.0f;
}

float cProfiler::EndOffset(int32_t index) const {
    return IsValid(index) ? endOffsets[index] : 0.0f;
}

float cProfiler::LastAverage(int32_t index) const {
    return IsValid(index) ? lastAverage[index] : 0.0f;
}

cProfiler* GetProfiler() {
    return cProfiler::GetOrCreate();
}
