#pragma once
// The game's side of the hint system: the player's options, party and slot, the profile's seen
// hints, the game's script state and the hint screen.
#include "mission/HintHost.h"

class GGame;

class cGameHintHost : public cHintHost {
public:
    explicit cGameHintHost(GGame& game) : game(game) {}

    int32_t HintsOption() const override;
    bool XboxCompatibility() const override;
    int32_t LocalParty() const override;
    int32_t LocalSlot() const override;
    bool MultiMenuVisible() const override { return false; }
    bool CanShowPending() const override { return true; }
    bool IsHintSeen(const cString& id) const override;
    void AddSeenHint(const cString& id) override;
    void RemoveSeenHint(const cString& id) override;
    std::vector<cString> SeenHints() const override;
    bool ControlsUnitOfCategory(int32_t) const override { return false; }
    void ShowHintBox(bool critical, const cString& description, const cString& title, int32_t duration) override;
    void CloseHintBox() override;
    // The hint screen's display time left, in whole seconds.
    int32_t RemainingTime() const override;
    int32_t DisplayTime() const override { return shownDuration; }
    bool RunCommand(const cString& command) override;
    cString LocalisedText(const cString& key) const override { return key; }

private:
    GGame& game;
    int32_t shownDuration = 0;
};
