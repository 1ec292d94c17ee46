#pragma once
// The frame profiler: seventeen numbered sections of the frame measured with the performance
// counter. The application frame and the game open and close their sections every frame;
// EndFrame rolls each section's time of the frame into a 20-frame history, and Draw shows one
// horizontal bar per section, averaged over that history, for developers.
//
// Sections may be opened from several threads: each counter's nesting depth changes atomically,
// so only the Begin that opens the outermost level starts the measurement and only the End that
// closes it adds the time. Nested Begins of one section count calls but do not restart it.
#include "core/Singleton.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// Where the overlay's bars go: a rectangle {x, y, width, height} in screen fractions, filled with
// an ARGB colour (the renderer's two-dimensional rectangle without texture).
class cProfilerCanvas {
public:
    virtual ~cProfilerCanvas() = default;
    virtual void DrawRectangle(float x, float y, float width, float height, uint32_t colour) = 0;
};

class cProfiler : public cSingleton<cProfiler> {
public:
    // The sections by index; index 0 is never used.
    static constexpr int32_t PERF_APP_UPDATE = 1;
    static constexpr int32_t PERF_GAME_ONMOVE = 2;
    static constexpr int32_t PERF_VALIDATEBOXES = 3;
    static constexpr int32_t PERF_HITLINE = 4;
    static constexpr int32_t PERF_GAME_RENDER = 5;
    static constexpr int32_t PERF_3D_SCENE_RENDER = 6;
    static constexpr int32_t PERF_QUAD_TREE_NODE_RENDER = 7;
    static constexpr int32_t PERF_3D_GROUP_RENDER = 8;
    static constexpr int32_t PERF_3D_NODE_RENDER = 9;
    static constexpr int32_t PERF_3D_OBJECT_RENDER = 10;
    static constexpr int32_t PERF_IS_VISIBLE = 11;
    static constexpr int32_t PERF_GAME_BEGINRENDER = 12;
    static constexpr int32_t PERF_GAME_ENDRENDER = 13;
    static constexpr int32_t PERF_PARTICLE_GENERATEMESH = 14;
    static constexpr int32_t PERF_FLUSHPIPES = 15;
    static constexpr int32_t PERF_RENDERPIPE_FLUSH = 16;
    static constexpr int32_t PERF_SHADERACTIVATE = 17;
    // One past the last section.
    static constexpr int32_t kUsedCount = 18;
    // Counters the profiler has room for.
    static constexpr int32_t kCapacity = kUsedCount + 50;
    static constexpr int32_t kHistory = 20;

    // Seconds shown by a full-width bar.
    static constexpr float barScale = 0.1f;
    // The height of a row: the single-precision value of 1/45.
    static constexpr float rowHeight = 0.022222223f;
    // The colours the timed scopes of the application frame and of the present step set.
    static constexpr uint32_t kAppUpdateColour = 0xFF000000u;
    static constexpr uint32_t kEndRenderColour = 0xFFFFFFFFu;

    // Measures the counter's rate: the counter read before and after a 100 ms sleep, the
    // difference times 10.
    cProfiler();
    ~cProfiler() override = default;

    // Opens and closes a section; index 0 and indexes out of range do nothing.
    void BeginSection(int32_t index);
    void EndSection(int32_t index);
    // Rolls the frame's section times into the history; once per frame, after the application's
    // update.
    void EndFrame();
    // Draws the overlay: a bar per section whose width is its average time (a full-width bar is
    // barScale seconds), then grid lines every 1/60 s of bar length. Each row's text line goes to
    // the debug log. Without a canvas only the text lines are written.
    void Draw(cProfilerCanvas* canvas);

    void SetColour(int32_t index, uint32_t colour);
    uint32_t Colour(int32_t index) const;
    // The section's name ("PERF_APP_UPDATE" ...), or null for an index without one.
    static const char* SectionName(int32_t index);

    // Counter ticks per second, as measured at construction.
    int64_t Rate() const { return rate; }
    int32_t HistoryIndex() const { return historyIndex; }
    // Begin calls of the section in the frame so far, and in the last frame EndFrame closed.
    int32_t Calls(int32_t index) const;
    int32_t LastFrameCalls(int32_t index) const;
    // Counter ticks the section took in the frame so far.
    int64_t Accumulated(int32_t index) const;
    // Seconds of the section in frame slot h of the history, and its start offset there.
    float Duration(int32_t index, int32_t h) const;
    float Offset(int32_t index, int32_t h) const;
    // The end offset of the section in the last closed frame.
    float EndOffset(int32_t index) const;
    // The last duration written (EndFrame) or the last average drawn (Draw).
    float LastAverage(int32_t index) const;

    // When set, each bar starts at its section's average start offset instead of the left edge.
    bool timelineMode = false;

private:
    struct sCounter {
        // Ticks spent in the section this frame.
        int64_t accumulated = 0;
        // Counter value at the outermost Begin.
        int64_t start = 0;
        // Counter value at the first Begin of the frame.
        int64_t firstStart = 0;
        // Counter value at the last outermost End.
        int64_t lastEnd = 0;
        std::atomic<int32_t> depth{0};
        std::atomic<int32_t> calls{0};
    };

    static bool IsValid(int32_t index) { return index > 0 && index < kCapacity; }
    // (value - the application update's first start) in bar lengths, from the left margin.
    float BarOffset(int64_t value) const;

    int64_t rate = 1;
    int32_t historyIndex = 0;
    std::vector<sCounter> counters;
    std::vector<std::array<float, kHistory>> durationHistory;
    std::vector<std::array<float, kHistory>> offsetHistory;
    std::vector<float> lastAverage;
    std::vector<uint32_t> colours;
    std::vector<int32_t> lastCalls;
    std::vector<float> endOffsets;
};

cProfiler* GetProfiler();

// Times one section for the life of the scope; with a colour, the section takes it first.
class cProfilerScope {
public:
    explicit cProfilerScope(int32_t index) : index(index) { GetProfiler()->BeginSection(index); }
    cProfilerScope(int32_t index, uint32_t colour) : index(index) {
        cProfiler* profiler = GetProfiler();
        profiler->SetColour(index, colour);
        profiler->BeginSection(index);
    }
    ~cProfilerScope() { GetProfiler()->EndSection(index); }
    cProfilerScope(const cProfilerScope&) = delete;
    cProfilerScope& operator=(const cProfilerScope&) = delete;

private:
    int32_t index;
};
