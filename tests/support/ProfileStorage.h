#pragma once
// The player's storage as the game has it, for the tests of the profile and the checkpoints: a
// save folder in a temporary documents folder whose loads run through the real save script
// state, a game object with a script state of its own, a signed-in online user and a dialog box
// that answers every question at once (recording what it was asked). Stored files can be read
// back as the text they hold.
#include "app/Game.h"
#include "online/XenonSystemManager.h"
#include "script/SaveScriptState.h"
#include "script/WaitForSaveData.h"
#include "support/GameScript.h"
#include "support/SaveFolderFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Answers each dialog with its answer at once, as a player pressing the first button would.
class cAnsweringDialogHost : public cSaveDataWaitHost {
public:
    void ShowDialog(const cString& key, int32_t optionSet, void (*callback)(int32_t), const cString&,
                    int32_t) override {
        dialogs.push_back(key.CStr());
        if (optionSet != kOptionsNotice && callback) callback(1);
    }
    void EnqueueDialogSlot(int32_t) override {}
    void DrawFrame() override {}

    std::vector<std::string> dialogs;
};

class tProfileStorageTest : public tSaveFolderTest<> {
protected:
    void SetUp() override {
        tSaveFolderTest::SetUp();
        saves->SetTextRunner(std::make_unique<cSaveScriptState>());
        runner = nullptr;
        SetSaveDataWaitHost(&host);
        online.SetSignedInUser("Ann");
        Callbacks() = 0;
    }
    void TearDown() override {
        SetSaveDataWaitHost(nullptr);
        tSaveFolderTest::TearDown();
    }

    MPlayerProfile& Profile() { return script.Game().Profile(); }

    // The text a stored file holds, or "<none>" when it cannot be read.
    std::string StoredText(const std::string& slot, int32_t kind) {
        std::vector<uint8_t> data;
        if (!saves->ReadFile(slot.c_str(), kind, data)) return "<none>";
        if (cSaveData::IsPlainText(data.data(), data.size())) return std::string(data.begin(), data.end());
        std::vector<uint8_t> text;
        if (!cSaveData::DecodeContainer(data.data(), data.size(), text)) return "<none>";
        return std::string(text.begin(), text.end());
    }

    // A callback that counts its calls.
    static int32_t& Callbacks() {
        static int32_t calls = 0;
        return calls;
    }
    static void CountCall() { ++Callbacks(); }

    cAnsweringDialogHost host;
    cGameScript script;
    XenonSystemManager online;
};
