#pragma once
// The points sheet of a match (screen 94): a block per side, the Allied side first, each with a
// header (the side's flag, name and total) and a row per player in slot order (points, name, clan,
// a microphone while the player talks). Points and microphones are live while it is up; the rows
// are built at each showing. Outside a multiplayer session it stays empty. The pause menu opens it
// in single play, the multiplayer menus as one of their interfaces.
#include "core/String.h"
#include "gui/core/GuiEventHandler.h"
#include "gui/elements/GuiListbox.h"
#include "screens/Interface.h"

#include <array>
#include <cstdint>
#include <vector>

class cGuiElement;
class cGuiLayer;
class cPauseMenuHost;
struct PlayerRecord;

// One player of the sheet.
struct PointsSheetEntry {
    // The player's name, or the text key of a computer player's difficulty.
    cString name;
    // The clan; a single blank for computer players.
    cString clan;
    int32_t points = 0;
    bool valid = true;
    int32_t slot = 0;
    PlayerRecord* player = nullptr;
    cGuiElement* row = nullptr;
};

class GIPointsSheet : public GInterface, public cGuiListboxListener, public cGuiEventHandler {
public:
    static constexpr int32_t kSides = 2;
    static constexpr int32_t kSlots = 8;
    static constexpr float kRowStep = 0.03f;
    static constexpr float kSideGap = 0.015f;
    // Back (74 accept or 75 back) and the gamer card (79).
    static constexpr int32_t kAcceptAction = 74;
    static constexpr int32_t kBackAction = 75;
    static constexpr int32_t kGamerCardAction = 79;
    static constexpr int32_t kGlyphGamerCard = 165;

    GIPointsSheet() : GInterface(GIID_POINTSSHEET) {}
    ~GIPointsSheet() override;

    // Single play leaves the sheet's visibility to it; the multiplayer menus set it.
    bool ManagesOwnVisibility() const override;
    void Create() override;
    void BuildGui() override;
    void Update(float dt) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // Where the player slots' score records come from (null: every player keeps its built points).
    void SetHost(cPauseMenuHost* newHost) { host = newHost; }

    // Back to the pause menu in single play, to the previous multiplayer interface in a session.
    void Close();
    // The online gamer card of the highlighted row's player (humans only, signed in online).
    void ShowGamerCard();

    // The name a computer player of that difficulty shows (a text key).
    static const char* BotDifficultyKey(int32_t difficulty);

    void OnItemActivated(cGuiElement* item, cGuiListbox* list) override { Close(); }
    void OnHighlightChanged(cGuiElement* item, cGuiListbox* list) override;
    void OnPress(cGuiElement* element) override;
    void OnRelease(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool inside) override;

    // What tests read.
    const std::vector<PointsSheetEntry>& Players(int32_t side) const { return players[static_cast<size_t>(side)]; }
    cGuiElement* Header(int32_t side) const { return headers[static_cast<size_t>(side)]; }
    cGuiListbox* List() const { return listbox; }
    cGuiLayer* Root() const { return root; }

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void AddRows(int32_t side, float& offset);
    cGuiElement* MakeHeader(int32_t side);
    void SetHeader(int32_t side, int32_t total);
    void SetHelpButtons();
    // The player of the highlighted row (its slot is the row's name); null for none.
    const PlayerRecord* HighlightedPlayer() const;
    bool CanShowGamerCard(const PlayerRecord* player) const;

    cPauseMenuHost* host = nullptr;
    cGuiElement* headerTemplate = nullptr;
    cGuiElement* rowTemplate = nullptr;
    cGuiListbox* listbox = nullptr;
    std::array<std::vector<PointsSheetEntry>, kSides> players;
    std::array<cGuiElement*, kSides> headers{};
    std::array<int32_t, kSides> totals{};
    cGuiLayer* root = nullptr;
};
