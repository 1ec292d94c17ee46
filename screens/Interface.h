#pragma once
// The base of every screen: a screen is created once (Create registers it in the live screen
// table under its id), updated once per frame by the screen pass, and shown or hidden by the
// views and the game object.
#include <cstdint>
#include <vector>

class cGuiElement;

class GInterface {
public:
    // Screen ids of the live screen table (0 to 94) that the game object names.
    static constexpr int32_t GIID_BRIEFING = 3;
    static constexpr int32_t GIID_BACKGROUNDS = 12;
    static constexpr int32_t GIID_OPTIONS = 13;
    static constexpr int32_t GIID_CONTROLLAYOUT = 14;
    static constexpr int32_t GIID_KEYBOARDSETUP = 15;
    static constexpr int32_t GIID_MULTIINGAME = 25;
    static constexpr int32_t GIID_CURSOR = 40;
    static constexpr int32_t GIID_HINTSYSTEM = 52;
    static constexpr int32_t GIID_MOVIECAMERA = 54;
    static constexpr int32_t GIID_PAUSE = 60;
    static constexpr int32_t GIID_PAUSEOLD = 61;
    static constexpr int32_t GIID_CHEATMENU = 82;
    static constexpr int32_t GIID_PLEASEWAIT = 83;
    static constexpr int32_t GIID_DIALOGBOX = 85;
    static constexpr int32_t GIID_FMV = 86;
    static constexpr int32_t GIID_FPSDISPLAY = 87;
    static constexpr int32_t GIID_HELP = 88;
    static constexpr int32_t GIID_LOADING = 89;
    static constexpr int32_t GIID_TITLE = 92;
    static constexpr int32_t GIID_CONSOLE = 93;
    static constexpr int32_t GIID_POINTSSHEET = 94;
    static constexpr int32_t kScreenCount = 95;
    // A screen that has no place in the table.
    static constexpr int32_t kNoId = -1;

    explicit GInterface(int32_t id) : id(id) {}
    // Leaves the live screen table when it is registered there.
    virtual ~GInterface();
    GInterface(const GInterface&) = delete;
    GInterface& operator=(const GInterface&) = delete;

    int32_t GetId() const { return id; }
    // A screen that decides its own visibility is left alone by the interface layers.
    virtual bool ManagesOwnVisibility() const { return false; }
    // Whether the screen hides the interface layers below its own while it is up.
    virtual bool HidesLayersBelow() const { return false; }
    // Registers the screen in the live screen table at its id (a screen without an id stays out).
    virtual void Create();
    // Loads the screen's layouts and finds its elements.
    virtual void BuildGui() {}
    // The per-frame update with the frame time of the screen pass.
    virtual void Update(float time) {}

    // Marks the screen shown and visible, applies that and runs OnShow.
    void Show();
    // Runs OnHide when the screen was visible, clears both bytes and applies that.
    void Hide();
    // Hides at once: OnHide when shown, both bytes cleared, the hidden state applied.
    void HideNow();
    // Sets the visibility of the screen's collected elements to its shown byte.
    void ApplyShownState();
    // Appends the root elements whose visibility follows the screen's.
    virtual void CollectElements(std::vector<cGuiElement*>& /*out*/) {}
    bool ShouldBeVisible() const { return shouldBeVisible; }
    bool IsShown() const { return isShown; }
    int32_t Id() const { return id; }

    // The visibility request of the layer machinery, and whether the screen is shown.
    bool shouldBeVisible = false;
    bool isShown = false;

protected:
    virtual void OnShow() {}
    virtual void OnHide() {}

private:
    int32_t id;
    bool registered = false;
};
