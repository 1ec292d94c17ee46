#pragma once
// The multiplayer error screen (screen 29, interface 27): why a multiplayer activity ended or could
// not start, with one answer (accept), or for missing downloadable content two (marketplace,
// back). Answering leaves the failed activity: back to the screen below while the player stays
// signed in online, else back to the front end.
#include "core/String.h"
#include "gui/core/GuiEventHandler.h"
#include "gui/elements/GuiListbox.h"
#include "screens/Interface.h"

#include <array>
#include <cstdint>

class cGuiLayer;
class cGuiText;
class GVMultiMenu;

class GIMultiError : public GInterface, public cGuiListboxListener, public cGuiEventHandler {
public:
    static constexpr int32_t GIID_MULTIERROR = 29;
    static constexpr const char* kLayout = "_MultiError";
    // The error codes.
    static constexpr int32_t kCodeOnlineServiceFailed = 1;
    static constexpr int32_t kCodeConnectionLost = 2;
    static constexpr int32_t kCodeKicked = 3;
    static constexpr int32_t kCodeJoinRefused = 4;
    static constexpr int32_t kCodeNoNetworkLink = 5;
    static constexpr int32_t kCodeSignedInElsewhere = 6;
    static constexpr int32_t kCodeSessionEnded = 7;

    // The texts a code shows.
    struct sTexts {
        cString message;
        cString lower;
        // The message is shown as a text key (else as it is).
        bool messageIsKey = true;
        // The texts were set (an unknown code keeps the previous ones).
        bool set = false;
    };
    // The answers: entries 0 yes, 1 no, 2 accept, 3 marketplace, 4 back of the input style's table.
    static const char* AnswerKey(int32_t inputStyle, int32_t entry);

    explicit GIMultiError(GVMultiMenu* view) : GInterface(GIID_MULTIERROR), view(view) {}
    ~GIMultiError() override;

    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    void Update(float time) override;

    // A lost network link turns every code into 5; shown at once when the screen is up.
    void SetError(int32_t code);
    int32_t ErrorCode() const { return errorCode; }
    // What a code shows for a join-failure reason, on the online service or not, as host or not.
    static sTexts TextsFor(int32_t code, int32_t reason, bool liveMode, bool stillHost, const cString& missingContent);
    // The screen offers the marketplace (and back) in place of accept.
    bool OffersMarketplace() const;
    // Leaves the error screen (see the class comment) and clears the session manager's error.
    void LeaveToMenu();
    // An answer: 0 the first (yes or accept), 1 the second (no or back).
    void Answer(int32_t answer);
    int32_t MarketplaceOpenings() const { return marketplaceOpenings; }

    void OnItemActivated(cGuiElement* item, cGuiListbox* list) override;
    void OnPress(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool hovered) override;

    cGuiText* MessageText() const { return message; }
    cGuiText* LowerText() const { return lower; }
    cGuiText* AnswerText(int32_t n) const { return answers[static_cast<size_t>(n)]; }
    cGuiListbox* Options() const { return options; }

    // The multiplayer in-game menu's dialog answers: leave the match, quit the game.
    static void LeaveMatchAnswer(int32_t answer);
    static void QuitGameAnswer(int32_t answer);

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void ApplyTexts();
    void LayoutAnswers();
    void Leave();

    GVMultiMenu* view;
    cGuiLayer* root = nullptr;
    cGuiText* message = nullptr;
    cGuiText* lower = nullptr;
    cGuiElement* background = nullptr;
    cGuiListbox* options = nullptr;
    // Yes, no, accept.
    std::array<cGuiText*, 3> answers{};
    int32_t inputStyle = 0;
    int32_t errorCode = 0;
    int32_t marketplaceOpenings = 0;
};
