#include "screens/options/KeyboardEntryBox.h"

#include "screens/DialogBox.h"

#include <algorithm>

namespace {

// The box's callback for the field's request: the field answers it itself.
void FieldAnswer(int32_t) {}

// "|" would split the message into parts and "#" would read a script global into it.
bool ShowableCharacter(char c) {
    return static_cast<unsigned char>(c) >= 32 && c != 127 && c != '|' && c != '#';
}

} // namespace

cKeyboardEntryBox::~cKeyboardEntryBox() {
    Close();
}

bool cKeyboardEntryBox::Open(int32_t /*userIndex*/, const std::u16string& defaultText, const std::u16string& /*title*/,
                             const std::u16string& /*description*/, int32_t room) {
    GIDialogBox* box = GetDialogBoxScreen();
    if (open || !box || room < 0) return false;
    SetActive(true, &ShowableCharacter);
    maxChars = room;
    // The default text keeps what the field could have typed itself.
    std::string start;
    for (char16_t c : defaultText)
        if (c < 256 && ShowableCharacter(static_cast<char>(c)) && static_cast<int32_t>(start.size()) < maxChars)
            start.push_back(static_cast<char>(c));
    text = cString(start.c_str());
    cursor = text.Length();
    result.clear();
    open = true;
    state = eState::kOpen;
    box->ShowRequest(kSlot, Message(), sDialogRequest::kNotice, &FieldAnswer, cString());
    return true;
}

cOnlineKeyboard::eState cKeyboardEntryBox::Step() {
    if (!open) return state;
    ProcessInput();
    if (open && !BoxShowsField()) Finish(eState::kCancelled);
    return state;
}

void cKeyboardEntryBox::Close() {
    if (open) Finish(eState::kCancelled);
}

cString cKeyboardEntryBox::Message() const {
    const std::string typed = text.Length() > 0 ? std::string(text.CStr()) : std::string();
    const size_t at = static_cast<size_t>(std::min<int32_t>(cursor, text.Length()));
    const std::string shown = typed.substr(0, at) + "_" + typed.substr(at);
    return cString((std::string(kPromptKey) + "|.: " + shown).c_str());
}

void cKeyboardEntryBox::OnChanged() {
    // A full field keeps its first characters.
    if (text.Length() > maxChars) {
        text = text.Mid(0, maxChars);
        cursor = std::min(cursor, maxChars);
    }
    if (GIDialogBox* box = GIDialogBox::Instance(); box && BoxShowsField()) box->SetMessage(kSlot, Message());
}

void cKeyboardEntryBox::OnEnter() {
    result.clear();
    for (int32_t i = 0; i < text.Length(); ++i)
        result.push_back(static_cast<unsigned char>(text.CStr()[i]));
    Finish(eState::kDone);
}

void cKeyboardEntryBox::OnEscape() {
    Finish(eState::kCancelled);
}

bool cKeyboardEntryBox::BoxShowsField() const {
    const GIDialogBox* box = GIDialogBox::Instance();
    const sDialogRequest* shown = box ? box->Current() : nullptr;
    return shown && box->ActiveSlot() == kSlot && shown->callback == &FieldAnswer;
}

void cKeyboardEntryBox::Finish(eState outcome) {
    const bool shown = BoxShowsField();
    open = false;
    state = outcome;
    SetActive(false);
    if (shown) GIDialogBox::Instance()->Answer(GIDialogBox::kAnswerAccept);
}
