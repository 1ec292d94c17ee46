#pragma once
// The FPS display (screen 87): the layer "FpsDisplay", one text line showing the localised label
// "globals.fps" and the frame rate, measured over half-second windows and shown over every frame.
// The rate is frames per second of wall time, read from its own clock: the frame time the game
// hands on is capped (single play never steps more than 0.05 s) or fixed, and a rate made from it
// would read 20 on a machine that draws 4 frames a second.
#include "core/String.h"
#include "screens/Interface.h"

#include <cstdint>
#include <functional>

class cGuiLayer;
class cGuiText;

class GIFpsDisplay : public GInterface {
public:
    // The window over which frames are counted.
    static constexpr float kWindow = 0.5f;

    // Seconds of wall time from any origin.
    using tClock = std::function<double()>;

    // Counts against the steady clock.
    GIFpsDisplay();
    // Counts against the given clock (tests give a fake one).
    explicit GIFpsDisplay(tClock clock) : GInterface(GIID_FPSDISPLAY), clock(std::move(clock)) {}
    ~GIFpsDisplay() override;

    // Registers the screen, loads its layer and shows it.
    void Create() override;
    // Counts the frame; at the end of each window of wall time shows the new rate. The game's
    // frame time is not used.
    void Update(float time) override;

    // The rate last shown (frames per second, rounded).
    int32_t Rate() const { return rate; }
    // The text key last given to the text element.
    const cString& Key() const { return key; }
    cGuiText* GetText() const;

private:
    cGuiLayer* layer = nullptr;
    tClock clock;
    // The clock at the window's start; negative until the first frame.
    double windowStart = -1.0;
    int32_t frames = 0;
    int32_t rate = 0;
    cString key;
};
