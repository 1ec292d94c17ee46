#pragma once
// What the hint system asks of the layers above it: the player's options, party and slot, the
// profile's list of seen hints, and the hint screen. The game implements it and registers it with
// the hint system (MHintSystem::SetHost).
#include "core/String.h"

#include <cstdint>
#include <vector>

class cHintHost {
public:
    virtual ~cHintHost() = default;

    // The "hints" option: 0 none, 1 only those asked for, anything else every hint.
    virtual int32_t HintsOption() const = 0;
    virtual bool XboxCompatibility() const = 0;
    // The local player's party and slot (-1: none).
    virtual int32_t LocalParty() const = 0;
    virtual int32_t LocalSlot() const = 0;
    // The multiplayer in-game menu is to be visible: hints asked for wait.
    virtual bool MultiMenuVisible() const = 0;
    // Neither an engine movie runs nor a radio message shows: a waiting hint may come.
    virtual bool CanShowPending() const = 0;

    // The profile's seen hints (ids without case), the latest last.
    virtual bool IsHintSeen(const cString& id) const = 0;
    virtual void AddSeenHint(const cString& id) = 0;
    virtual void RemoveSeenHint(const cString& id) = 0;
    virtual std::vector<cString> SeenHints() const = 0;
    // Whether the player controls a unit of that category.
    virtual bool ControlsUnitOfCategory(int32_t category) const = 0;

    // The hint screen: shows a hint, closes the one it shows, and its times in whole seconds.
    virtual void ShowHintBox(bool critical, const cString& description, const cString& title, int32_t duration) = 0;
    virtual void CloseHintBox() = 0;
    virtual int32_t RemainingTime() const = 0;
    virtual int32_t DisplayTime() const = 0;
    // Runs a hint's command in the game's script state; false when it failed.
    virtual bool RunCommand(const cString& command) = 0;
    // The localised text of a key (the key itself when the tables have none).
    virtual cString LocalisedText(const cString& key) const = 0;
};
