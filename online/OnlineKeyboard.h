#pragma once
// What shows the online service's on-screen keyboard. The service owns the keyboard call and its
// operation; the program installs the entry that shows it and takes the typing (the options screen
// does, while it exists). Without one installed the service's keyboard call finishes cancelled.
#include <cstdint>
#include <string>

class cOnlineKeyboard {
public:
    enum class eState { kOpen, kDone, kCancelled };

    virtual ~cOnlineKeyboard() = default;

    static void Install(cOnlineKeyboard* keyboard);
    static cOnlineKeyboard* Installed();

    // Shows the keyboard with a default text; the text typed holds at most maxChars characters.
    // False when it cannot be shown now.
    virtual bool Open(int32_t userIndex, const std::u16string& defaultText, const std::u16string& title,
                      const std::u16string& description, int32_t maxChars) = 0;
    // Takes the typing of this frame and tells where the keyboard stands; once it is done or
    // cancelled it is closed.
    virtual eState Step() = 0;
    // The text typed, once done.
    virtual std::u16string Text() const = 0;
    // Closes it unanswered (the service's cancellation).
    virtual void Close() = 0;
};
