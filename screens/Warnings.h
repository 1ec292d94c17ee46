#pragma once
// Minimal: it records the hit texts it is handed; it lacks the watch of the controlled unit, the
// pulsing warnings and their sounds, the "wait" notice and the plain text line.
//
// The warnings panel of the unit interfaces (screen 80). While it exists it shows the warning
// manager's hit texts.
#include "core/String.h"
#include "screens/Interface.h"
#include "world/WarningDisplay.h"

#include <array>
#include <cstddef>
#include <vector>

class GIWarnings : public GInterface, public cHitTextDisplay {
public:
    static constexpr int32_t GIID_WARNINGS = 80;
    static constexpr size_t kKept = 64;

    struct HitText {
        cString key;
        std::array<float, 4> colour{};
        int32_t iconFrame = 0;
    };

    GIWarnings() : GInterface(GIID_WARNINGS) { SetHitTextDisplay(this); }
    ~GIWarnings() override {
        if (GetHitTextDisplay() == this) SetHitTextDisplay(nullptr);
    }

    // Shows the localised text of the key in the second line with the colour and the icon frame.
    void ShowHitText(const cString& key, const float colour[4], int32_t iconFrame) override {
        if (hitTexts.size() >= kKept) hitTexts.erase(hitTexts.begin());
        hitTexts.push_back({key, {colour[0], colour[1], colour[2], colour[3]}, iconFrame});
        hitTextShown = true;
    }
    void HideHitText() override { hitTextShown = false; }

    const std::vector<HitText>& HitTexts() const { return hitTexts; }
    bool HitTextShown() const { return hitTextShown; }

private:
    std::vector<HitText> hitTexts;
    bool hitTextShown = false;
};
