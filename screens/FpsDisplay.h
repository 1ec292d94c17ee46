#pragma once
// The FPS display (screen 87): the layer "FpsDisplay", one text line showing the localised label
// "globals.fps" and the frame rate, measured over half-second windows and shown over every frame.
#include "core/String.h"
#include "screens/Interface.h"

#include <cstdint>

class cGuiLayer;
class cGuiText;

class GIFpsDisplay : public GInterface {
public:
    // The window over which frames are counted.
    static constexpr float kWindow = 0.5f;

    GIFpsDisplay() : GInterface(GIID_FPSDISPLAY) {}
    ~GIFpsDisplay() override;

    // Registers the screen, loads its layer and shows it.
    void Create() override;
    // Counts the frame; at the end of each window shows the new rate.
    void Update(float time) override;

    // The rate last shown (frames per second, rounded).
    int32_t Rate() const { return rate; }
    // The text key last given to the text element.
    const cString& Key() const { return key; }
    cGuiText* GetText() const;

private:
    cGuiLayer* layer = nullptr;
    float elapsed = 0.0f;
    int32_t frames = 0;
    int32_t rate = 0;
    cString key;
};
