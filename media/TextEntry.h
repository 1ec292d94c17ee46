#pragma once
// A one-line text editor with a cursor for the edit fields of the front-end and multiplayer
// screens. While an entry is active the window queues the characters and editing keys it receives
// and the keyboard device reads every key as up, so typing drives no action; the owning screen calls
// ProcessInput every frame and reacts to the notifications (text changed, Enter, Escape, the
// navigation keys). Characters listed in fromChars are stored as the character at the same place
// of toChars. Insert switches between inserting and overwriting, for every entry at once.
#include "core/String.h"

#include <cstdint>
#include <functional>

class cTextEntry {
public:
    // Whether the owning text element can show a character (its font has a glyph for it).
    using CharacterFilter = std::function<bool(char)>;

    // Windows virtual-key codes of the editing keys the window queues.
    static constexpr uint16_t kTab = 9, kCapsLock = 20, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37,
                              kUp = 38, kRight = 39, kDown = 40, kInsert = 45, kDelete = 46;

    virtual ~cTextEntry() = default;

    // Switches the window's text input with the entry and empties its queue, refreshes the actions
    // so that held keys drop at once; activating empties the text. Without a filter every
    // character from the space up is accepted.
    void SetActive(bool active, CharacterFilter filter = {});
    bool IsActive() const { return active; }
    // Takes the queued entries while the entry stays active.
    void ProcessInput();
    void HandleInput(uint16_t code, bool isKey);

    const cString& GetText() const { return text; }
    int32_t GetCursor() const { return cursor; }

    cString fromChars;
    cString toChars;
    // Insert (true) or overwrite, shared by every entry; the GUI draws the cursor by it.
    static inline bool insertMode = true;

protected:
    // Answers true to consume an entry before the editor sees it.
    virtual bool PreviewInput(uint16_t code, bool isKey) { return false; }
    virtual void OnChanged() = 0;
    virtual void OnEnter() = 0;
    virtual void OnEscape() = 0;
    virtual void OnUp() {}
    virtual void OnDown() {}
    virtual void OnTab() {}
    virtual void OnPageDown() {}
    virtual void OnPageUp() {}

    cString text;
    int32_t cursor = 0;

private:
    bool Accepts(char c) const;

    bool active = false;
    CharacterFilter filter;
};
