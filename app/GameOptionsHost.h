#pragma once
// The options screen's hand on the game's options: a working copy of g_Options (or of the options
// it is given) that the screen's rows step, with every page's rows, value texts, ranges, defaults
// and previews, and the commit, the revert and the settings record over the active options.
#include "app/Options.h"
#include "screens/options/OptionsHost.h"

#include <functional>

class cGameOptionsHost : public cOptionsHost {
public:
    // Whether a scene runs (the in-game view exists); by default asked of the view.
    using SceneQuery = std::function<bool()>;

    explicit cGameOptionsHost(MOptions& active, SceneQuery sceneRunning = SceneQuery());

    void TakeActive() override;
    std::vector<sRow> Rows(int32_t page) const override;
    void Step(int32_t page, int32_t row, int32_t direction) override;
    cString ValueText(int32_t page, int32_t row) const override;
    int32_t SliderValue(int32_t page, int32_t row) const override;
    bool IsRowActive(int32_t page, int32_t row) const override;
    void Preview(int32_t page) override;
    void ResetPage(int32_t page) override;
    void ApplyWorking() override;
    void ApplyActive() override;
    bool PadStyle() const override { return working.XboxCompatibilityMode; }
    bool HasContent() const override;
    bool ResolutionChanged() const override;
    void RevertResolution() override;
    sCommit MakeWorkingActive() override;
    Pairs SettingsRecord() const override;
    void MarkHardwareReported() override { active.hardwareReported = true; }
    void Save(bool restartNeeded) override;
    void ClearNewContent() override {}
    cString ActiveClanText() const override { return active.ClanText; }
    void SetWorkingClanText(const cString& text) override { working.ClanText = text; }
    ControlValues WorkingControlValues() const override;
    void SetWorkingControlValues(const ControlValues& values) override;
    float WorkingMusicVolume() const override { return working.musicVol; }

    // The slider notches of a value: volumes (0..1) by 10, the marker alpha (0..0.5) by 20, plus
    // one half, cut to a whole number.
    static int32_t VolumeNotches(float volume);
    static int32_t MarkerNotches(float alpha);

    MOptions& Working() { return working; }
    const MOptions& Working() const { return working; }
    const MOptions& Active() const { return active; }

private:
    bool SceneRunning() const;
    // The installed content packages' names in the content list's order.
    std::vector<cString> ContentNames() const;

    MOptions& active;
    MOptions working;
    SceneQuery sceneRunning;
};

// Installs the host over g_Options for the options screens (once; later calls change nothing).
void InstallGameOptionsHost();
