#pragma once
// The commanded submarine's depth and air gauge (screen 72): a dial with the ordered depth level's
// needle and the actual depth's, an air needle, and a warning that blinks while the air runs low.
// It only reads the submarine.
#include "screens/Interface.h"

#include <array>
#include <cstdint>
#include <vector>

class cGuiElement;
class cGuiLayer;

class GISubAlt : public GInterface {
public:
    static constexpr int32_t GIID_SUBALT = 72;

    // What the gauge reads of the submarine.
    struct sReading {
        // The heights of the four depth levels (surface, periscope depth, medium, deep).
        std::array<float, 4> levels{};
        int32_t orderedLevel = 0;
        float height = 0.0f;
        float air = 1.0f;
    };

    GISubAlt() : GInterface(GIID_SUBALT) {}
    ~GISubAlt() override;

    void Create() override;
    void BuildGui() override;
    // Only while a submarine is commanded; anything else leaves the needles as they are.
    void Update(float dt) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // One frame of the gauge.
    void ShowReading(const sReading& reading);

    // The needles' angles in degrees and the warning's state, as last shown.
    float destAngle = 0.0f;
    float depthAngle = 0.0f;
    float airAngle = 0.0f;
    bool warningShown = false;
    bool warningFalling = false;
    float warningAlpha = 0.0f;

private:
    cGuiLayer* root = nullptr;
    cGuiElement* destArrow = nullptr;
    cGuiElement* depthArrow = nullptr;
    cGuiElement* airArrow = nullptr;
    cGuiElement* airWarning = nullptr;
};
