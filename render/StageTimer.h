#pragma once
// Where a frame's drawing time goes, stage by stage: with VARDECK_STAGE_TIMES=1 the batch manager
// waits for the device before and after every batch it draws (the shadow pass, the sea's mirror
// views, the scene, the post-processing chain's passes, the GUI) and adds the wall time between to
// the batch's stage, named by its tag and scene. Waiting costs the overlap of one batch's
// rasterising with the next one's set-up, so the frame runs a little slower than without it; the
// shares hold. At the end the table goes to standard error: each stage's milliseconds a frame and
// its share of the frame's wall time. With VARDECK_STAGE_PASSES=1 as well, the render pipes time
// each item they draw under its batch and shader ("POST:World/shaderfx/common/lit_textured.shfx"),
// and the batch keeps only the time none of its items took (its clears, the post-processing
// chain's own passes, target switches).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class cStageTimer {
public:
    // Seconds of wall time from any origin.
    using tClock = std::function<double()>;
    // Waits until the device has drawn everything it was given.
    using tFinish = std::function<void()>;

    struct sStage {
        std::string name;
        double seconds = 0.0;
        int64_t calls = 0;
    };

    cStageTimer(tClock clock, tFinish finish) : clock(std::move(clock)), finish(std::move(finish)) {}

    // Whether the environment asks for the table (VARDECK_STAGE_TIMES set and not "0"), and for the
    // items' stages too (VARDECK_STAGE_PASSES).
    static bool Requested();
    static bool PassesRequested();

    // Around one batch or item: the device is drained first, so the stage gets only its own work.
    // Stages may nest: an outer stage keeps only the time its inner stages did not take.
    void Begin();
    void End(const std::string& stage);
    // The batch being drawn, which names its items' stages.
    void SetBatch(std::string name) { batch = std::move(name); }
    const std::string& Batch() const { return batch; }
    // A frame was presented; the table's frames and frame time run from the first to the last.
    void FramePresented();

    // The stages, most expensive first.
    std::vector<sStage> Stages() const;
    int64_t Frames() const { return frames > 0 ? frames - 1 : 0; }
    // Wall time from the first presented frame to the last.
    double FrameSeconds() const { return frames > 1 ? lastFrame - firstFrame : 0.0; }
    // The table, one stage a line: name, milliseconds a frame, share of the frame's wall time.
    std::string Table() const;

private:
    tClock clock;
    tFinish finish;
    std::vector<sStage> stages;
    struct sOpen {
        double started;
        double attributedAtStart;
    };
    std::vector<sOpen> open;
    // The time given to every stage so far.
    double attributed = 0.0;
    std::string batch;
    int64_t frames = 0;
    double firstFrame = 0.0, lastFrame = 0.0;
};
