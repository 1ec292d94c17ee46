#pragma once
// The online service's on-screen keyboard as this platform shows it: a one-line edit field in the
// dialog box. The box shows a prompt and the text typed so far with its cursor; Enter completes
// with the text, Escape cancels, and a request that displaces the box's own cancels too. The
// options screen installs it while it exists (the clan tag is typed on it).
#include "core/String.h"
#include "media/TextEntry.h"
#include "online/OnlineKeyboard.h"

#include <cstdint>
#include <string>

class cKeyboardEntryBox : public cOnlineKeyboard, public cTextEntry {
public:
    // The dialog box slot of the edit field and the prompt before the text.
    static constexpr int32_t kSlot = 1;
    static constexpr const char* kPromptKey = "FE.keyboard_prompt";

    ~cKeyboardEntryBox() override;

    bool Open(int32_t userIndex, const std::u16string& defaultText, const std::u16string& title,
              const std::u16string& description, int32_t maxChars) override;
    eState Step() override;
    std::u16string Text() const override { return result; }
    void Close() override;

    bool IsOpen() const { return open; }
    // The box's message: the prompt, then the text with "_" at the cursor, as literal parts.
    cString Message() const;

protected:
    void OnChanged() override;
    void OnEnter() override;
    void OnEscape() override;

private:
    // Whether the dialog box shows this field's request now.
    bool BoxShowsField() const;
    void Finish(eState outcome);

    bool open = false;
    eState state = eState::kCancelled;
    int32_t maxChars = 0;
    std::u16string result;
};
