#pragma once
// What the options screen asks of the game's options: a working copy that it edits row by row,
// previews and commits, and the active options it copies from and back to. The options object
// lives above the screens; the game object installs its implementation here when it starts.
#include "core/String.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class cOptionsHost {
public:
    // Page numbers of the options screen.
    enum : int32_t { kMainPage = 0, kGamePage = 1, kAudioPage = 2, kVideoPage = 3, kControlPage = 4, kContentPage = 7 };
    // Row kinds of the page builder.
    enum : int32_t { kTextRow = 0, kToggleTextRow = 1, kCheckboxRow = 2, kSliderRow = 3 };

    struct sRow {
        cString label;
        cString help;
        int32_t kind = kToggleTextRow;
    };
    // swapSticks, invertCameraY, invertPlaneY, rumbleOff.
    using ControlValues = std::array<uint8_t, 4>;
    using Pairs = std::vector<std::pair<cString, cString>>;

    virtual ~cOptionsHost() = default;

    // The host the game installed (null before, and after it is taken down).
    static void Install(cOptionsHost* host);
    static cOptionsHost* Installed();

    // Working copy := active options.
    virtual void TakeActive() = 0;
    // The rows of a page in order (none for the main page or an unknown one).
    virtual std::vector<sRow> Rows(int32_t page) const = 0;
    // Steps a row of the working copy by -1 or +1, with the row's immediate effects.
    virtual void Step(int32_t page, int32_t row, int32_t direction) = 0;
    // The value shown beside a row: a text key, or a literal text starting with ".".
    virtual cString ValueText(int32_t page, int32_t row) const = 0;
    // A slider row's notch value, 0 to 10.
    virtual int32_t SliderValue(int32_t page, int32_t row) const = 0;
    // Whether a row takes input now (from the working copy and the scene).
    virtual bool IsRowActive(int32_t page, int32_t row) const = 0;
    // The live previews of a page's refresh (the video page's gamma).
    virtual void Preview(int32_t page) = 0;
    // The page's default values into the working copy.
    virtual void ResetPage(int32_t page) = 0;
    virtual void ApplyWorking() = 0;
    virtual void ApplyActive() = 0;

    // The working copy's pad style, and whether any content package is installed.
    virtual bool PadStyle() const = 0;
    virtual bool HasContent() const = 0;
    // Whether the working copy's resolution index or full-screen setting differs from the active.
    virtual bool ResolutionChanged() const = 0;
    // The working copy's display mode := the active one, and the active options applied.
    virtual void RevertResolution() = 0;

    struct sCommit {
        bool restartNeeded = false;
        bool reportHardware = false;
    };
    // Active options := working copy (pad style through its own setter first); tells whether a
    // restart is needed and whether the machine is to be reported.
    virtual sCommit MakeWorkingActive() = 0;
    // The settings record of the active options and the machine.
    virtual Pairs SettingsRecord() const = 0;
    virtual void MarkHardwareReported() = 0;
    // Saves the active options; a restart needed shows its notice when the save ends.
    virtual void Save(bool restartNeeded) = 0;
    // Empties the active options' new-content list.
    virtual void ClearNewContent() = 0;

    virtual cString ActiveClanText() const = 0;
    virtual void SetWorkingClanText(const cString& text) = 0;
    virtual ControlValues WorkingControlValues() const = 0;
    virtual void SetWorkingControlValues(const ControlValues& values) = 0;
    virtual float WorkingMusicVolume() const = 0;
};
