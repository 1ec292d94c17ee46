#pragma once
// A hint host that records what the hint system shows and runs, with the options, the player's
// side and slot and the profile's seen hints as plain fields.
#include "mission/HintHost.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

class FakeHintHost : public cHintHost {
public:
    int32_t HintsOption() const override { return option; }
    bool XboxCompatibility() const override { return xbox; }
    int32_t LocalParty() const override { return party; }
    int32_t LocalSlot() const override { return slot; }
    bool MultiMenuVisible() const override { return false; }
    bool CanShowPending() const override { return free; }
    bool IsHintSeen(const cString& id) const override {
        for (const cString& seen : seenHints)
            if (strcasecmp(seen.CStr(), id.CStr()) == 0) return true;
        return false;
    }
    void AddSeenHint(const cString& id) override {
        RemoveSeenHint(id);
        seenHints.push_back(id);
    }
    void RemoveSeenHint(const cString& id) override {
        std::erase_if(seenHints, [&](const cString& seen) { return strcasecmp(seen.CStr(), id.CStr()) == 0; });
    }
    std::vector<cString> SeenHints() const override { return seenHints; }
    bool ControlsUnitOfCategory(int32_t) const override { return false; }
    void ShowHintBox(bool critical, const cString& description, const cString& title, int32_t duration) override {
        log += std::string(critical ? "critical " : "show ") + title.CStr() + "/" + description.CStr() + " " +
               std::to_string(duration) + ";";
    }
    void CloseHintBox() override {}
    int32_t RemainingTime() const override { return remaining; }
    int32_t DisplayTime() const override { return 12; }
    bool RunCommand(const cString& command) override {
        log += std::string("run ") + command.CStr() + ";";
        return true;
    }
    cString LocalisedText(const cString& key) const override {
        return strcmp(key.CStr(), "d_pc_pc") == 0 ? cString("PC text") : key;
    }

    std::string Take() {
        std::string out = log;
        log.clear();
        return out;
    }

    int32_t option = 2;
    bool xbox = false;
    int32_t party = 0;
    int32_t slot = 0;
    bool free = true;
    int32_t remaining = 12;
    std::vector<cString> seenHints;
    std::string log;
};
