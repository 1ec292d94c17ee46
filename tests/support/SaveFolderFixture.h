#pragma once
// A save folder in a temporary documents folder, with a text runner that keeps what a load ran (or
// refuses it), and helpers that carry out whole requests the way the game's wait does.
#include "files/SaveFolderPC.h"
#include "platform/folders/UserFolders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Keeps the text of the last load; answers with accept.
class cKeepingTextRunner : public cSaveTextRunner {
public:
    bool Run(const uint8_t* text, int32_t size) override {
        ran = std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
        ++runs;
        return accept;
    }
    std::string ran;
    int32_t runs = 0;
    bool accept = true;
};

template <class SaveFolder = cSaveFolderPC> class tSaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetDocumentsFolderOverride(documents.Path() + "Documents");
        MakeSaves();
    }
    void TearDown() override {
        saves.reset();
        platform::SetDocumentsFolderOverride("");
    }

    // A fresh save object, as after a restart of the game.
    void MakeSaves() {
        saves.reset();
        saves = std::make_unique<SaveFolder>();
        auto made = std::make_unique<cKeepingTextRunner>();
        runner = made.get();
        saves->SetTextRunner(std::move(made));
    }

    // The relative name of a slot's file in the temporary folder.
    static std::string InSlot(const std::string& slot, const std::string& file) {
        return "Documents/Vardeck-Orelan/save/" + slot + "/" + file;
    }

    // Saves one file of a slot (request 4) with the text appended in one piece; the final status.
    int32_t Save(const std::string& slot, int32_t kind, const std::string& text) {
        saves->RequestSave(slot.c_str(), kind);
        saves->Update();
        if (!saves->IsReadyForText()) return saves->GetStatus();
        saves->AppendText(text.data(), static_cast<int32_t>(text.size()));
        saves->Update();
        return saves->GetStatus();
    }

    // Saves a new slot (request 3): "quick" then "player"; the final status.
    int32_t SaveNewSlot(const std::string& slot, const std::string& quick, const std::string& player) {
        saves->RequestSaveNewSlot(slot.c_str());
        for (const std::string* text : {&quick, &player}) {
            saves->Update();
            if (!saves->IsReadyForText()) return saves->GetStatus();
            saves->AppendText(text->data(), static_cast<int32_t>(text->size()));
        }
        saves->Update();
        return saves->GetStatus();
    }

    // Loads a file at once: true with the text the load ran.
    bool Load(const std::string& slot, int32_t kind, std::string& text) {
        runner->ran.clear();
        saves->LoadNow(slot.c_str(), kind);
        text = runner->ran;
        return saves->GetStatus() == cSaveData::kStatusIdle;
    }

    // The message as "key askYes askNo acknowledge", the flags as 0 or 1.
    std::string Message() const {
        cString key;
        bool askYes = false, askNo = false, acknowledge = false;
        saves->GetMessage(key, askYes, askNo, acknowledge);
        return std::string(key.CStr()) + " " + (askYes ? "1" : "0") + " " + (askNo ? "1" : "0") + " " +
               (acknowledge ? "1" : "0");
    }

    cTempFolder documents;
    std::unique_ptr<SaveFolder> saves;
    cKeepingTextRunner* runner = nullptr;
};
