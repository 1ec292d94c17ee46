#include "screens/multiplayer/MultiChatPC.h"

#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/GuiSoundPlayer.h"
#include "media/InputActionMap.h"
#include "media/InputDevice.h"
#include "media/InputDeviceManager.h"
#include "media/InputSetup.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/SessionOwner.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "screens/map/MultiInGame.h"
#include "screens/multiplayer/MultiMenuHelpers.h"
#include "screens/views/InGameView.h"
#include "screens/views/MultiMenuView.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/WarningManager.h"

#include <string>

namespace {

// The screens that stay in place while the full in-game view is open: the cursor, the dialog box,
// the frame rate, the console and the chat itself.
const std::vector<int32_t>& KeptScreens() {
    static const std::vector<int32_t> kept = {GInterface::GIID_CURSOR, GInterface::GIID_DIALOGBOX,
                                              GInterface::GIID_FPSDISPLAY, GInterface::GIID_CONSOLE,
                                              GIMultiChatPC::GIID_MULTICHATPC};
    return kept;
}

// Keyboard scan codes of the Tab and Alt keys.
constexpr int32_t kTabScanCode = 0x0F;
constexpr int32_t kLeftAltScanCode = 0x38;
constexpr int32_t kRightAltScanCode = 0xB8;

// Windows key codes the line editor queues.
constexpr uint16_t kVirtualUp = 38;
constexpr uint16_t kTabCharacter = 9;

constexpr uint64_t kSystemSenderId = ~uint64_t{0};

// The local player's record while the local player index is 0 to 7.
PlayerRecord* LocalRecord() {
    MMultiPlayer* session = multi_menu::Session();
    cSessionOwner* owner = session ? session->Owner() : nullptr;
    return owner ? owner->LocalPlayerRecord() : nullptr;
}

cString LocalName() {
    if (const PlayerRecord* local = LocalRecord()) return cString(local->name);
    MMultiPlayer* session = multi_menu::Session();
    cSessionOwner* owner = session ? session->Owner() : nullptr;
    const char* name = owner ? owner->LocalPlayerName() : nullptr;
    return cString(name ? name : "");
}

uint64_t IdOf(const PlayerRecord& record) {
    return (static_cast<uint64_t>(record.playerIdHigh) << 32) | record.playerIdLow;
}

void RequestSound(int32_t index) {
    if (cGuiSoundPlayer* sounds = cGuiSoundPlayer::Instance()) sounds->request[static_cast<size_t>(index)] = true;
}

cWString Localised(const cString& key) {
    if (const cLocText* texts = cLocText::Instance()) return texts->GetText(key);
    return cWString::FromText(key.CStr());
}

// 16-bit text as bytes (units above 255 become "?"), for script globals and the log.
cString Narrow(const cWString& wide) {
    std::string out;
    out.reserve(static_cast<size_t>(wide.Length()));
    for (int32_t i = 0; i < wide.Length(); ++i) {
        const char16_t unit = wide.CStr()[i];
        out += unit < 256 ? static_cast<char>(unit) : '?';
    }
    return cString(out.c_str());
}

void SetScriptGlobal(const char* name, const cString& value) {
    cScriptContext* context = GetGameScriptContext();
    if (!context) return;
    context->Globals().SetFieldString(name, value);
}

std::u16string Units(const cWString& text) {
    return std::u16string(text.CStr(), static_cast<size_t>(text.Length()));
}

bool TabWithAltHeld() {
    const cInputDeviceManager* devices = cInputDeviceManager::Instance();
    const cInputDevice* keyboard = devices ? devices->GetDevice(cInputDevice::kKeyboard, 0) : nullptr;
    if (!keyboard || !keyboard->IsDown(kTabScanCode)) return false;
    return keyboard->IsDown(kLeftAltScanCode) || keyboard->IsDown(kRightAltScanCode);
}

bool ActionTriggered(int32_t action) {
    cActionTriggerSource* source = cActionTriggerSource::Current();
    return source && source->IsActionTriggered(action);
}

template <class List> void DropOldest(List& list, size_t limit, bool oldestAtFront) {
    while (list.size() >= limit) {
        if (oldestAtFront)
            list.pop_front();
        else
            list.pop_back();
    }
}

} // namespace

GIMultiChatPC::GIMultiChatPC(GVMultiMenu* view) : GInterface(GIID_MULTICHATPC), view(view) {}

GIMultiChatPC::~GIMultiChatPC() {
    if (IsActive()) SetActive(false);
    // The screens moved aside for the full view come back with the chat.
    if (mode == kModeGameTyping) ShiftScreens(KeptScreens(), false);
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(cString(kLayout)) == root) gui->DeleteElement(root);
}

void GIMultiChatPC::Create() {
    GInterface::Create();
    if (cGuiManager* gui = cGuiManager::Instance()) root = gui->GetScreen(cString(kLayout), true, false);
    teamChat = false;
    dirty = false;
    BuildGui();
}

void GIMultiChatPC::BuildGui() {
    onGroup = FindBelow(root, "ChatModeOn_Group");
    offGroup = FindBelow(root, "ChatModeOff_Group");
    lobbyGroup = FindBelow(root, "Lobby_Group");
    offTemplate = FindBelow(offGroup, "MessageTemplate_Text");
    onTemplate = FindBelow(onGroup, "MessageTemplate_Text");
    inputLine = ClassCast<cGuiText>(FindBelow(onGroup, "SendMessage_Text"));
    lobbyInputLine = ClassCast<cGuiText>(FindBelow(lobbyGroup, "SendMessage_Text"));
    SetShown(offTemplate, false);
    SetShown(onTemplate, false);
    text = cString();
    cursor = 0;
    mode = kModeOff;
    SetShown(onGroup, false);
    SetShown(offGroup, false);
    SetShown(lobbyGroup, false);
    inputActive = false;
    if (IsActive()) SetActive(false);
    SetShown(lobbyInputLine, false);
    if (root) root->SetVisible(true);
    RefreshInputLine();
    RequestSound(cGuiSoundPlayer::kStart);
}

void GIMultiChatPC::CollectElements(std::vector<cGuiElement*>& out) {
    if (root) out.push_back(root);
}

void GIMultiChatPC::OnHide() {
    ClearMessages();
    dirty = false;
}

// --- Messages ---

void GIMultiChatPC::OnChatMessage(const cString& name, int32_t routing, int32_t kind, const cString& message,
                                  const cString& extra, uint64_t senderId) {
    (void)routing;
    const PlayerRecord* local = LocalRecord();
    const uint64_t localId = local ? IdOf(*local) : kSystemSenderId;
    const MMultiPlayer* session = multi_menu::Session();
    if (session && session->AreMuted(localId, senderId)) return;
    AddMessage(name, kind, message, extra);
}

void GIMultiChatPC::AddMessage(const cString& name, int32_t kind, const cString& message, const cString& extra) {
    const MMultiPlayer* session = multi_menu::Session();
    if (session && (session->Mode() == MMultiPlayer::kModeHost || session->Mode() == MMultiPlayer::kModeClient))
        if (WarningManager* warnings = WarningManager::Instance())
            warnings->OnChatMessage(name.CStr(), kind, message.CStr());
    const cWString shown = ShownText(name, kind, message, extra);
    if (name.Length() > 0)
        DebugPrintf("GIMultiChatPC: %s: %s", name.CStr(), Narrow(shown).CStr());
    else
        DebugPrintf("GIMultiChatPC: %s", Narrow(shown).CStr());

    DropOldest(recent, kRecentLines, false);
    recent.push_front({kLineTime, shown, name, kind});
    DropOldest(overlay, kOverlayLines, false);
    overlay.push_front({shown, name, kind});
    DropOldest(lobby, kLobbyLines, true);
    lobby.push_back({shown, name, kind});
    dirty = true;
}

cWString GIMultiChatPC::ShownText(const cString& name, int32_t kind, const cString& message, const cString& extra) {
    switch (kind) {
    case kKindPartyNotice:
        SetScriptGlobal("lostunitplayername", Narrow(Localised(extra)));
        return Localised(message);
    case kKindSwap:
        SetScriptGlobal("SwapPlayer1", message);
        SetScriptGlobal("SwapPlayer2", extra);
        return Localised(cString("globals.swapmessage"));
    case kKindJoin:
        SetScriptGlobal("SwapPlayer1", message);
        return Localised(cString("globals.joinmessage"));
    case kKindLeft:
        SetScriptGlobal("SwapPlayer1", message);
        return Localised(cString("globals.leftmessage"));
    case kKindSurrender:
        SetScriptGlobal("SwapPlayer1", message);
        return Localised(cString("ingame.multi_surrender"));
    case kKindNotSurrender:
        SetScriptGlobal("SwapPlayer1", message);
        return Localised(cString("ingame.multi_notsurrender"));
    default:
        // Typed lines show as typed; without a sender the text is a text key.
        return name.Length() == 0 ? Localised(message) : cWString::FromText(message.CStr());
    }
}

cVector4 GIMultiChatPC::KindColour(int32_t kind) {
    const cVector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    const MGlobals* globals = GetGlobals();
    if (!globals || kind < 0 || kind >= static_cast<int32_t>(globals->chatColours.size())) return white;
    const auto index = static_cast<size_t>(kind);
    if (!globals->chatColourGiven[index]) return white;
    const MGlobals::sColour& c = globals->chatColours[index];
    return cVector4(c.r, c.g, c.b, c.a);
}

void GIMultiChatPC::SendSystemMessage(int32_t routing, int32_t kind, const cString& message, const cString& extra) {
    MMultiPlayer* session = multi_menu::Session();
    if (!session || session->Mode() != MMultiPlayer::kModeHost) return;
    session->SendChat("", routing, kind, message.CStr(), extra.CStr(), kSystemSenderId);
}

void GIMultiChatPC::SendPartyMessage(int32_t party, const cString& message, const cString& extra) {
    if (party == 0)
        SendSystemMessage(kRouteParty0, kKindPartyNotice, message, extra);
    else if (party == 1)
        SendSystemMessage(kRouteParty1, kKindPartyNotice, message, extra);
}

void GIMultiChatPC::SendTypedMessage() {
    MMultiPlayer* session = multi_menu::Session();
    const PlayerRecord* local = LocalRecord();
    if (!session || !local) {
        RequestSound(cGuiSoundPlayer::kError);
        return;
    }
    int32_t routing = kRouteAll;
    int32_t kind = kKindAll;
    if (InGame() || teamChat) {
        routing = local->party != 0 ? kRouteParty1 : kRouteParty0;
        kind = kKindParty;
    }
    const cString line = text;
    text = cString();
    cursor = 0;
    session->SendChat(LocalName().CStr(), routing, kind, line.CStr(), "", IdOf(*local));
    RefreshInputLine();
}

void GIMultiChatPC::SayLine(const cString& line) {
    text = line;
    cursor = line.Length();
    OnChanged();
    OnEnter();
}

// --- Modes and input ---

bool GIMultiChatPC::InGame() const {
    return g_InGameView != nullptr;
}

int32_t GIMultiChatPC::ClosedMode() const {
    return InGame() ? kModeGame : kModeLobby;
}

void GIMultiChatPC::SetMode(int32_t newMode) {
    if (newMode == mode) return;
    if (mode == kModeGameTyping)
        ShiftScreens(KeptScreens(), false);
    else if (newMode == kModeGameTyping)
        ShiftScreens(KeptScreens(), true);
    mode = newMode;
    SetShown(onGroup, mode == kModeGameTyping);
    SetShown(offGroup, mode == kModeGame);
    SetShown(lobbyGroup, mode == kModeLobby || mode == kModeLobbyTyping);
    if (mode == kModeGame || mode == kModeGameTyping) dirty = true;
    if (mode == kModeLobbyTyping || mode == kModeGameTyping) {
        inputActive = true;
        if (InGame() && view && view->IsActive()) view->CloseOverGame();
        cGuiText* line = mode == kModeGameTyping ? inputLine : lobbyInputLine;
        SetActive(true, [line](char c) {
            return !line || line->IsPrintable(static_cast<char16_t>(static_cast<unsigned char>(c)));
        });
        RefreshInputLine();
        SetShown(lobbyInputLine, true);
    } else {
        inputActive = false;
        if (IsActive()) SetActive(false);
        SetShown(lobbyInputLine, false);
    }
}

void GIMultiChatPC::SetTeamChat(bool on) {
    teamChat = on;
    RefreshInputLine();
    RequestSound(cGuiSoundPlayer::kStart);
}

void GIMultiChatPC::RefreshInputLine() {
    const cString prefix = LocalName().Concat(cString(": "));
    const int32_t caretStyle = insertMode ? 0 : 1;
    if (inputLine) {
        FitInputLine(*inputLine, prefix, text, cursor);
        const cVector4 c = KindColour(kKindParty);
        inputLine->SetColor(c.x, c.y, c.z, c.w);
        inputLine->SetCursorMode(caretStyle);
    }
    if (lobbyInputLine) {
        FitInputLine(*lobbyInputLine, prefix, text, cursor);
        const cVector4 c = KindColour(teamChat ? kKindParty : kKindAll);
        lobbyInputLine->SetColor(c.x, c.y, c.z, c.w);
        lobbyInputLine->SetCursorMode(caretStyle);
    }
}

bool GIMultiChatPC::PreviewInput(uint16_t code, bool isKey) {
    if (isKey && code == kVirtualUp && !InGame()) {
        SetMode(kModeLobby);
        return true;
    }
    if (!isKey && code == kTabCharacter) {
        SetMode(ClosedMode());
        return true;
    }
    return false;
}

void GIMultiChatPC::OnChanged() {
    if (text.Length() > kMaxTypedCharacters) {
        text = text.Mid(0, kMaxTypedCharacters);
        if (cursor > kMaxTypedCharacters) cursor = kMaxTypedCharacters;
    }
    RefreshInputLine();
}

void GIMultiChatPC::OnEnter() {
    if (text.Length() > 0) SendTypedMessage();
}

void GIMultiChatPC::OnEscape() {
    SetMode(ClosedMode());
}

void GIMultiChatPC::Update(float time) {
    if (InGame()) {
        const MMultiPlayer* session = multi_menu::Session();
        const GIMultiInGame* pauseMenu = g_InGameView->multiInGame.get();
        // A real session only: single play and skirmishes have no chat.
        if (InputIsActionDown(kChatAction) && session && session->IsRunning() && !(pauseMenu && pauseMenu->IsShown()) &&
            !g_InGameView->IsCameraInterface()) {
            if (!TabWithAltHeld()) SetMode(inputActive ? kModeGame : kModeGameTyping);
        } else if (inputActive) {
            if ((view && view->IsActive()) || ActionTriggered(kBackAction)) SetMode(kModeGame);
        } else if (mode == kModeLobby || mode == kModeLobbyTyping) {
            SetMode(kModeGame);
        }
    } else if (!view || !view->IsActive()) {
        SetMode(kModeOff);
    } else if (view->ShownInterface() == GVMultiMenu::INTF_MULTIGAMELOBBY) {
        if (mode != kModeLobbyTyping) SetMode(kModeLobby);
    } else {
        SetMode(kModeOff);
    }
    if (inputActive) ProcessInput();
    if (mode == kModeGameTyping)
        LayoutLines(onTemplate, onGroup);
    else if (mode == kModeGame)
        LayoutLines(offTemplate, offGroup);
    if (InGame() && mode == kModeGame && !recent.empty()) UpdateRecentLines(time);
}

void GIMultiChatPC::UpdateRecentLines(float time) {
    // The line elements follow the template, newest first, as the messages do.
    std::vector<cGuiElement*> lines;
    if (offGroup)
        for (cGuiElement* child : offGroup->Children())
            if (child != offTemplate && child->IsCopy()) lines.push_back(child);
    for (size_t i = 0; i < recent.size(); ++i) {
        TimedChatMessage& message = recent[i];
        message.timeLeft -= time;
        if (message.timeLeft >= 0.0f && message.timeLeft < 1.0f && i < lines.size()) {
            const cVector4 c = lines[i]->GetColor();
            lines[i]->SetColor(c.x, c.y, c.z, message.timeLeft);
        }
    }
    for (size_t i = recent.size(); i-- > 0;) {
        if (recent[i].timeLeft >= 0.0f) continue;
        if (i < lines.size()) delete lines[i]; // unlinks itself from the group
        recent.erase(recent.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// --- Lines ---

void GIMultiChatPC::DeleteLines(cGuiElement* group) {
    if (group) group->DeleteCopies();
}

bool GIMultiChatPC::LayoutLines(cGuiElement* lineTemplate, cGuiElement* group) {
    if (!dirty) return false;
    if (!lineTemplate || !group) return false;
    const float x = lineTemplate->GetPosition().x;
    float y = lineTemplate->GetPosition().y;
    const float z = lineTemplate->GetPosition().z;
    DeleteLines(group);
    float covered = 0.0f;
    const auto place = [&](const cString& name, int32_t kind, const cWString& shown, bool downward) {
        auto* line = ClassCast<cGuiText>(lineTemplate->Clone(group));
        if (!line) return;
        FormatLine(*line, name, kind, shown);
        float height = line->GetTextHeight();
        if (height <= 0.0f) height = line->GetHeight();
        line->SetPosition(x, y, z);
        y += downward ? height : -height;
        line->SetVisible(true);
        covered += height;
    };
    if (mode == kModeLobby || mode == kModeLobbyTyping) {
        for (const ChatMessage& message : lobby)
            place(message.name, message.kind, message.text, true);
    } else if (mode == kModeGame) {
        for (const TimedChatMessage& message : recent)
            place(message.name, message.kind, message.text, false);
    } else if (mode == kModeGameTyping) {
        for (const ChatMessage& message : overlay)
            place(message.name, message.kind, message.text, false);
    }
    group->SetSize(group->GetWidth(), covered);
    dirty = false;
    return true;
}

void GIMultiChatPC::FormatLine(cGuiText& line, const cString& name, int32_t kind, const cWString& shown) {
    cWString full;
    if (name.Length() > 0) {
        full = cWString::FromText(name.CStr());
        full.Append(cWString::FromText(": "));
    }
    full.Append(shown);
    line.SetWideText(Units(full));
    const cVector4 c = KindColour(kind);
    line.SetColor(c.x, c.y, c.z, c.w);
}

void GIMultiChatPC::ClearMessages() {
    DeleteLines(onGroup);
    DeleteLines(offGroup);
    DeleteLines(lobbyGroup);
    recent.clear();
    overlay.clear();
    lobby.clear();
    dirty = true;
}
