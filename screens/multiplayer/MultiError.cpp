#include "screens/multiplayer/MultiError.h"

#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/text/GuiText.h"
#include "media/InputSetup.h"
#include "media/PlayerSettings.h"
#include "net/MultiPlayer.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "screens/Help.h"
#include "screens/ScreenHelpers.h"
#include "screens/multiplayer/MultiMenuValues.h"
#include "screens/views/InGameView.h"
#include "screens/views/MenuInput.h"
#include "screens/views/MultiMenuView.h"
#include "world/GameWorld.h"

#include <string>

namespace {

constexpr std::array<std::array<const char*, 5>, 2> kAnswerKeys = {{
    {"globals.yes", "globals.no", "globals.accept", "globals.marketplace_pc", "globals.back"},
    {"globals.dialog_yes", "globals.dialog_no", "globals.dialog_accept", "globals.dialog_marketplace_pc",
     "globals.dialog_back"},
}};
constexpr int32_t kYes = 0;
constexpr int32_t kNo = 1;
constexpr int32_t kAccept = 2;
constexpr int32_t kMarketplace = 3;
constexpr int32_t kBack = 4;
constexpr int32_t kAcceptAction = 74;
constexpr int32_t kBackAction = 75;
constexpr char16_t kAcceptGlyph = 162;
constexpr char16_t kBackGlyph = 163;

bool SceneRuns() {
    return g_InGameView != nullptr;
}

bool LiveMode() {
    const CSessionManager* manager = CSessionManager::Instance();
    return manager && manager->IsLiveMode();
}

bool NetworkLinkUp() {
    const CSessionManager* manager = CSessionManager::Instance();
    return manager && manager->IsCableConnected();
}

} // namespace

const char* GIMultiError::AnswerKey(int32_t inputStyle, int32_t entry) {
    return kAnswerKeys[inputStyle == 1 ? 1 : 0][static_cast<size_t>(entry)];
}

GIMultiError::~GIMultiError() {
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(cString(kLayout)) == root) gui->DeleteElement(root);
}

void GIMultiError::Create() {
    GInterface::Create();
    errorCode = 0;
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    root = gui->GetScreen(cString(kLayout), true, false);
    root->SetVisible(false);
}

void GIMultiError::CollectElements(std::vector<cGuiElement*>& out) {
    if (root) out.push_back(root);
}

GIMultiError::sTexts GIMultiError::TextsFor(int32_t code, int32_t reason, bool liveMode, bool stillHost,
                                            const cString& missingContent) {
    sTexts texts;
    texts.set = true;
    switch (code) {
    case kCodeOnlineServiceFailed:
        texts.message = cString("FE_pc.multi_liveerror");
        break;
    case kCodeConnectionLost:
        texts.message = cString("FE.multi_conlost");
        break;
    case kCodeKicked:
        texts.message = cString("ingame.multi_kicked");
        break;
    case kCodeNoNetworkLink:
        texts.message = cString("FE.multi_cablelost_live");
        break;
    case kCodeSignedInElsewhere:
        texts.message = cString("FE_pc.multi_liveerrorduplicate");
        break;
    case kCodeSessionEnded:
        texts.message = cString(stillHost ? "FE.multi_terminated" : "ingame.multi_gameclosed_xbox");
        break;
    case kCodeJoinRefused:
        if (reason == kJoinFailedSessionFull) {
            texts.message = cString("FE.multi_connerr_full");
        } else if (reason == kJoinFailedPublicSlotsFull) {
            texts.message = cString("FE.multi_connerr_publicfull");
        } else if (reason == kJoinFailedContentMissing) {
            // The names follow the key as a literal part; a separator in a name would start a part
            // of its own, so it is dropped.
            std::string text = "FE.multi_connerr_dlcfail|.";
            for (const char* c = missingContent.CStr(); *c; ++c)
                if (*c != '|') text += *c;
            texts.message = cString(text.c_str());
        } else if (reason == kJoinFailedRank) {
            texts.message = cString("FE.multi_connerr_ranknotfit");
        } else if (liveMode) {
            texts.lower = cString("FE.multi_sessoff");
        } else {
            texts.message = cString("FE.multi_connerr");
        }
        break;
    default:
        texts.set = false;
        break;
    }
    return texts;
}

void GIMultiError::SetError(int32_t code) {
    if (!NetworkLinkUp()) code = kCodeNoNetworkLink;
    errorCode = code;
    if (IsShown()) ApplyTexts();
}

bool GIMultiError::OffersMarketplace() const {
    return errorCode == kCodeJoinRefused && GetMultiMenuValues()->joinFailureReason == kJoinFailedContentMissing;
}

void GIMultiError::OnShow() {
    if (!root) return;
    message = ClassCast<cGuiText>(FindBelow(root, "Message_Text"));
    lower = ClassCast<cGuiText>(FindBelow(root, "MessageLower_Text"));
    background = FindBelow(root, "dialog_BG_FrameBox");
    options = background ? ClassCast<cGuiListbox>(FindBelow(background, "Options_Listbox")) : nullptr;
    if (auto* frame = ClassCast<cGuiFrameBox>(background)) frame->ApplyState(SceneRuns() ? 1 : 0);
    inputStyle = sPlayerSettings::Current().XboxCompatibilityMode ? 1 : 0;
    if (inputStyle == 1)
        if (cGuiManager* gui = cGuiManager::Instance()) gui->HideMousePointers();

    const char* names[3] = {"Yes_Text", "No_Text", "Accept_Text"};
    for (int32_t n = 0; n < 3; ++n) {
        cGuiText* text = options ? ClassCast<cGuiText>(FindBelow(options, names[n])) : nullptr;
        answers[static_cast<size_t>(n)] = text;
        if (!text) continue;
        text->SetEventHandler(this, false);
        text->SetMouseHit(true);
        text->SetTextC("", false);
        text->SetText(cString(AnswerKey(inputStyle, n)), true);
    }
    if (options) {
        options->SetListener(nullptr);
        options->SetDisabled(true);
        options->RemoveAllItems();
    }
    const bool marketplace = OffersMarketplace();
    if (marketplace) {
        if (answers[kYes]) answers[kYes]->SetText(cString(AnswerKey(inputStyle, kMarketplace)), true);
        if (answers[kNo]) answers[kNo]->SetText(cString(AnswerKey(inputStyle, kBack)), true);
    }
    SetShown(answers[kYes], marketplace);
    SetShown(answers[kNo], marketplace);
    SetShown(answers[kAccept], !marketplace);
    if (inputStyle == 0 && options) {
        if (marketplace) {
            if (answers[kYes]) options->InsertItem(answers[kYes]);
            if (answers[kNo]) options->InsertItem(answers[kNo]);
        } else if (answers[kAccept]) {
            options->InsertItem(answers[kAccept]);
        }
        options->SetDisabled(false);
        options->SelectIndexSilently(0);
        options->SetListener(this);
        options->SetInputCallback([](bool& up, bool& down, bool& accept) { MenuListNavigation(0, up, down, accept); });
    }
    ApplyTexts();
    if (GIHelp* help = FindHelpLine()) help->Hide();
}

void GIMultiError::ApplyTexts() {
    const bool stillHost = g_World && g_World->session.Mode() == MMultiPlayer::kModeHost;
    const sTexts texts = TextsFor(errorCode, GetMultiMenuValues()->joinFailureReason, LiveMode(), stillHost,
                                  GetMultiMenuValues()->missingContentNames);
    if (!texts.set) return;
    if (message) message->SetText(texts.message, true);
    if (lower) lower->SetText(texts.lower, true);
    LayoutAnswers();
}

void GIMultiError::LayoutAnswers() {
    if (!background) return;
    std::vector<cGuiText*> shown;
    for (cGuiText* text : answers)
        if (text && text->IsVisibleAsRead()) shown.push_back(text);
    if (shown.empty()) return;
    float total = 0.0f;
    for (cGuiText* text : shown)
        total += text->GetTextWidth();
    const float gap = (background->GetWidth() - total) / static_cast<float>(shown.size() + 1);
    float x = gap;
    for (cGuiText* text : shown) {
        text->SetPosX(x);
        x += text->GetTextWidth() + gap;
    }
}

void GIMultiError::OnHide() {
    errorCode = 0;
    GetMultiMenuValues()->joinFailureReason = kJoinFailedGeneral;
    if (options) options->SetListener(nullptr);
}

void GIMultiError::Leave() {
    LeaveToMenu();
    if (g_World) g_World->session.SetMode(MMultiPlayer::kModeNone);
}

void GIMultiError::Answer(int32_t answer) {
    if (answer == 0 && OffersMarketplace()) {
        // The marketplace of the online service opens over the game; the screen stays.
        ++marketplaceOpenings;
        DebugPrintf("GIMultiError: marketplace for user %d",
                    XenonSystemManager::Instance() ? XenonSystemManager::Instance()->GetActiveUserIndex() : 1);
        return;
    }
    Leave();
}

void GIMultiError::LeaveToMenu() {
    // A failure the session manager still holds would open this screen again next frame.
    if (CSessionManager* manager = CSessionManager::Instance()) manager->ClearError(false);
    if (!view) return;
    if (view->Top() == GVMultiMenu::INTF_MULTIERROR) view->PopRequestInterface();
    const XenonSystemManager* online = XenonSystemManager::Instance();
    if (NetworkLinkUp() && online && online->IsActive() &&
        online->GetSigninState() == XenonSystemManager::kSignedInOnline)
        return;
    cGameFlow* flow = GetGameFlow();
    if (flow && SceneRuns()) flow->RequestState(cGameFlow::kStateTerminate);
    view->PopRequestInterfaceUpTo(GVMultiMenu::INTF_MULTIMAINMENU);
    if (flow) {
        flow->RequestState(cGameFlow::kStateLeaveMultiMenu);
        flow->RequestState(cGameFlow::kStateLoadFrontEnd);
    }
}

void GIMultiError::Update(float time) {
    // Stepped each frame like every screen: hidden, it must not take another screen's Escape.
    if (!IsShown()) return;
    if (IsMenuActionTriggered(kBackAction)) {
        Leave();
        return;
    }
    if (inputStyle == 1 && IsMenuActionTriggered(kAcceptAction)) {
        Answer(0);
        return;
    }
    for (cGuiText* text : answers)
        if (text) text->Update(time);
}

void GIMultiError::OnItemActivated(cGuiElement* item, cGuiListbox* list) {
    if (list != options) return;
    Answer(item == answers[kYes] ? 0 : 1);
}

void GIMultiError::OnPress(cGuiElement* element) {
    auto* text = ClassCast<cGuiText>(element);
    if (!text) return;
    text->SetAlpha(1.0f);
    const std::u16string& shown = text->GetWideText();
    if (!shown.empty() && shown[0] == kBackGlyph) {
        Answer(1);
    } else if (!shown.empty() && shown[0] == kAcceptGlyph) {
        Answer(0);
    }
}

void GIMultiError::OnHoverChanged(cGuiElement* element, bool hovered) {
    if (auto* text = ClassCast<cGuiText>(element)) text->SetAlpha(hovered ? 0.5f : 1.0f);
}

void GIMultiError::LeaveMatchAnswer(int32_t answer) {
    if (answer != 1) return;
    if (g_MultiMenuView) g_MultiMenuView->PopRequestInterface();
    if (cGameFlow* flow = GetGameFlow()) flow->EndScene(true);
}

void GIMultiError::QuitGameAnswer(int32_t answer) {
    if (answer != 1) return;
    if (cGameFlow* flow = GetGameFlow()) flow->RequestQuit();
}
