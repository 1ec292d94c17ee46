#include "render/StageTimer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool cStageTimer::Requested() {
    const char* value = std::getenv("VARDECK_STAGE_TIMES");
    return value && *value && std::strcmp(value, "0") != 0;
}

bool cStageTimer::PassesRequested() {
    const char* value = std::getenv("VARDECK_STAGE_PASSES");
    return Requested() && value && *value && std::strcmp(value, "0") != 0;
}

void cStageTimer::Begin() {
    finish();
    open.push_back({clock(), attributed});
}

void cStageTimer::End(const std::string& stage) {
    if (open.empty()) return;
    finish();
    const sOpen opened = open.back();
    open.pop_back();
    const double elapsed = clock() - opened.started - (attributed - opened.attributedAtStart);
    attributed += elapsed;
    // Only stages drawn between the first and the last presented frame count: loading draws
    // its own batches before the first.
    if (frames == 0) return;
    auto found = std::find_if(stages.begin(), stages.end(), [&](const sStage& s) { return s.name == stage; });
    if (found == stages.end()) {
        stages.push_back({stage, 0.0, 0});
        found = stages.end() - 1;
    }
    found->seconds += elapsed;
    ++found->calls;
}

void cStageTimer::FramePresented() {
    lastFrame = clock();
    if (frames == 0) firstFrame = lastFrame;
    ++frames;
}

std::vector<cStageTimer::sStage> cStageTimer::Stages() const {
    std::vector<sStage> sorted = stages;
    std::stable_sort(sorted.begin(), sorted.end(), [](const sStage& a, const sStage& b) { return a.seconds > b.seconds; });
    return sorted;
}

std::string cStageTimer::Table() const {
    const int64_t count = Frames();
    const double frameSeconds = FrameSeconds();
    std::string text;
    char line[256];
    std::snprintf(line, sizeof(line), "stage times over %lld frames, %.2f ms a frame (%.1f fps):\n",
                  static_cast<long long>(count), count ? frameSeconds * 1000.0 / static_cast<double>(count) : 0.0,
                  frameSeconds > 0.0 ? static_cast<double>(count) / frameSeconds : 0.0);
    text += line;
    double staged = 0.0;
    for (const sStage& stage : Stages()) {
        staged += stage.seconds;
        std::snprintf(line, sizeof(line), "  %-40s %8.2f ms %6.1f %%  %6.2f calls\n", stage.name.c_str(),
                      count ? stage.seconds * 1000.0 / static_cast<double>(count) : 0.0,
                      frameSeconds > 0.0 ? stage.seconds * 100.0 / frameSeconds : 0.0,
                      count ? static_cast<double>(stage.calls) / static_cast<double>(count) : 0.0);
        text += line;
    }
    const double rest = std::max(0.0, frameSeconds - staged);
    std::snprintf(line, sizeof(line), "  %-40s %8.2f ms %6.1f %%\n", "(outside the batches)",
                  count ? rest * 1000.0 / static_cast<double>(count) : 0.0,
                  frameSeconds > 0.0 ? rest * 100.0 / frameSeconds : 0.0);
    text += line;
    return text;
}
