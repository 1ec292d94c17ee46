#include "media/TextEntry.h"

#include "core/window/Win32Window.h"
#include "media/InputActionMap.h"

void cTextEntry::SetActive(bool on, CharacterFilter accepts) {
    active = on;
    filter = std::move(accepts);
    if (cWin32Window* window = cWin32Window::Get()) window->SetTextInputMode(on);
    GetInputManager()->Update(0.0f);
    if (on) {
        text = cString();
        cursor = 0;
    }
}

void cTextEntry::ProcessInput() {
    cWin32Window* window = cWin32Window::Get();
    if (!window) return;
    uint8_t code = 0;
    bool isKey = false;
    while (active && window->PopTextEvent(code, isKey))
        if (!PreviewInput(code, isKey)) HandleInput(code, isKey);
}

bool cTextEntry::Accepts(char c) const {
    if (c == ' ') return true;
    if (filter) return filter(c);
    return static_cast<unsigned char>(c) >= 32 && c != 127;
}

void cTextEntry::HandleInput(uint16_t code, bool isKey) {
    const int32_t length = text.Length();
    if (isKey) {
        switch (code) {
        case kTab:
            OnTab();
            break;
        case kPageUp:
            OnPageUp();
            break;
        case kPageDown:
            OnPageDown();
            break;
        case kUp:
            OnUp();
            break;
        case kDown:
            OnDown();
            break;
        case kEnd:
            if (cursor < length) cursor = length, OnChanged();
            break;
        case kHome:
            if (cursor >= 1) cursor = 0, OnChanged();
            break;
        case kLeft:
            if (cursor >= 1) --cursor, OnChanged();
            break;
        case kRight:
            if (cursor < length) ++cursor, OnChanged();
            break;
        case kInsert:
            insertMode = !insertMode;
            OnChanged();
            break;
        case kDelete:
            if (cursor < length) text.Erase(cursor, 1), OnChanged();
            break;
        default:
            break;
        }
        return;
    }
    const char c = static_cast<char>(code & 0xFF);
    if (c == 13) {
        OnEnter();
    } else if (c == 27) {
        OnEscape();
    } else if (c == 8) {
        if (cursor >= 1) {
            text.Erase(cursor - 1, 1);
            --cursor;
            OnChanged();
        }
    } else if (Accepts(c)) {
        char typed = c;
        for (int32_t i = 0; i < fromChars.Length(); ++i)
            if (fromChars.CStr()[i] == c && i < toChars.Length()) {
                typed = toChars.CStr()[i];
                break;
            }
        const int32_t after = cursor + (insertMode ? 0 : 1);
        cString edited = text.Mid(0, cursor);
        edited.Append(cString(typed));
        if (after < length) edited.Append(text.Mid(after, length - after));
        text = edited;
        ++cursor;
        OnChanged();
    }
}
