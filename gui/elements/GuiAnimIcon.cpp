#include "gui/elements/GuiAnimIcon.h"

#include "core/Clock.h"
#include "gui/core/GuiPropertyWriter.h"
#include "script/ScriptValue.h"

namespace {

// The application clock in milliseconds; a raw counter of a long-running machine does not fit a
// float's precision, so the arithmetic stays in doubles.
double NowMilliseconds() {
    const cClock* clock = cClock::Instance();
    if (!clock) return 0.0;
    const cTimeValue now = clock->Now();
    return static_cast<double>(now.Ticks()) * 1000.0 / static_cast<double>(now.TicksPerSecond());
}

} // namespace

void cGuiAnimIcon::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiIcon::ReadProperties(table, depth);
    fps = table.Field("FPS").ToFloatOr(30.0f);
    playing = table.Field("PlaybyDefault").ToBoolOr(true);
    loop = table.Field("Loop").ToBoolOr(true);
    forward = table.Field("Forward").ToBoolOr(true);
}

void cGuiAnimIcon::WriteProperties(cGuiPropertyWriter& out) const {
    cGuiIcon::WriteProperties(out);
    if (fps != 30.0f) out.Float("FPS", fps);
    if (!playing) out.Bool("PlaybyDefault", false);
    if (!loop) out.Bool("Loop", false);
    if (!forward) out.Bool("Forward", false);
}

void cGuiAnimIcon::Build() {
    cGuiIcon::Build();
    if (!forward) ShowState(GetStateCount() - 1, kWhole, 1.0f);
}

void cGuiAnimIcon::Update(float dt) {
    cGuiIcon::Update(dt);
    const int32_t count = GetStateCount();
    if (!playing || count < 1) return;
    const double now = NowMilliseconds();
    // Timed by the clock, not by dt: one step at most, lost frames are not caught up.
    if (!(now > 1000.0 / static_cast<double>(fps) + static_cast<double>(lastStep))) return;
    lastStep = static_cast<int64_t>(now);
    const int32_t current = GetCurrentState();
    if (forward) {
        if (current + 1 == count) {
            if (loop) ShowState(0, kWhole, 1.0f);
        } else {
            ShowState(current + 1, kWhole, 1.0f);
        }
    } else if (current != 0) {
        ShowState(current - 1, kWhole, 1.0f);
    } else if (loop) {
        ShowState(count - 1, kWhole, 1.0f);
    }
}
