#pragma once
// The headless window system: windows are records only, messages come from PostMessage alone,
// there is no drawing context and the cursor, screen saver and power scheme are plain state that
// tests read back. A power scheme can be offered (SetPowerScheme) to test the path that saves and
// restores one. Message boxes are recorded, written to stderr and answered at once: No to a
// question, Cancel to Retry/Cancel, OK otherwise.
#include "platform/window/SysWindowSystem.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class cNullWindowSystem : public cSysWindowSystem {
public:
    cNullWindowSystem() = default;
    ~cNullWindowSystem() override;

    const char* Name() const override { return "null"; }

    sRect GetDesktopRect() override { return desktop; }
    void SetDesktopSize(int32_t width, int32_t height) { desktop = {0, 0, width, height}; }
    // No modes until a test offers some.
    std::vector<sDisplayMode> GetDisplayModes() override { return displayModes; }
    void SetDisplayModes(std::vector<sDisplayMode> modes) { displayModes = std::move(modes); }

    void SetScreenSaverActive(bool active) override { screenSaverActive = active; }
    bool IsScreenSaverActive() const override { return screenSaverActive; }

    bool GetActivePwrScheme(uint32_t& schemeId) override;
    bool ReadPwrScheme(uint32_t schemeId, sPowerPolicy& policy) override;
    bool SetActivePwrScheme(uint32_t schemeId, const sPowerPolicy& policy) override;
    // Offers an active power scheme; until then every power-scheme call fails.
    void SetPowerScheme(uint32_t schemeId, const sPowerPolicy& policy);
    // The policy that is active now, when a scheme is offered.
    std::optional<sPowerPolicy> ActivePowerPolicy() const;

    std::unique_ptr<cSysGlContext> CreateGlContext(HWND, const sGlContextSettings&) override { return nullptr; }

    bool IsCursorVisible() const { return cursorVisible; }

    // One message box shown.
    struct sMessageBoxCall {
        HWND owner = nullptr;
        std::string text;
        std::string caption;
        uint32_t type = 0;
    };
    int32_t MessageBox(HWND owner, const char* text, const char* caption, uint32_t type) override;
    const std::vector<sMessageBoxCall>& MessageBoxes() const { return messageBoxes; }

protected:
    void Pump() override {}
    void WaitForEvent(uint32_t) override {}
    bool CreateNative(sSysWindow&) override { return true; }
    void DestroyNative(sSysWindow&) override {}
    void ApplyStyle(sSysWindow&) override {}
    void ApplyPlacement(sSysWindow&) override {}
    void ApplyVisible(sSysWindow&) override {}
    void ApplyFocus(sSysWindow&) override {}
    void ApplyCursorVisible(bool visible) override { cursorVisible = visible; }
    void ApplyMinimumSize(sSysWindow&, int32_t, int32_t) override {}

private:
    sRect desktop{0, 0, 1920, 1080};
    bool screenSaverActive = true;
    bool cursorVisible = true;
    bool hasPowerScheme = false;
    uint32_t powerSchemeId = 0;
    sPowerPolicy powerPolicy;
    std::vector<sMessageBoxCall> messageBoxes;
    std::vector<sDisplayMode> displayModes;
};

} // namespace platform
