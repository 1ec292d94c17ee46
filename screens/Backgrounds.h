#pragma once
// The front end's backgrounds screen (screen 12): the picture behind the menus, the frame around
// the menu area, the title bar with the screen's title and the side's flag. The layout
// "_Backgrounds" holds one state of its picture per background of a set; set 0 is the front end's.
// Sets without pictures (the in-game sets) show none of them.
#include "core/Singleton.h"
#include "core/String.h"
#include "screens/Interface.h"

class cGuiLayer;
class cGuiElement;
class cGuiText;

class GIBackgrounds : public cSingleton<GIBackgrounds>, public GInterface {
public:
    // The set whose pictures the layout holds.
    static constexpr int32_t kFrontEndSet = 0;

    GIBackgrounds() : GInterface(GIID_BACKGROUNDS) {}
    ~GIBackgrounds() override;

    // Registers the screen and loads its layout (once the GUI exists).
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // Loads the textures of one background set, releasing the others when asked.
    void LoadSet(int32_t set, bool releaseOthers);
    // Selects a background set and shows the selection again from it.
    void SelectSet(int32_t set);
    // What the screen shows: the picture, the frame and the title frame of the current set (-1 for
    // none of each) and the title text, which replaces the title bar's when it is not empty.
    void Select(int32_t newBackground, int32_t newFrame, int32_t newTitleFrame, const cString& newTitle);
    // Writes the title bar's text (a text key).
    void SetTitleText(const cString& text);
    // The side's flag in the title bar: 0 American, 1 Japanese, -1 none.
    void SetFlagIcon(int32_t side);

    int32_t LoadedSet() const { return loadedSet; }
    int32_t Background() const { return background; }
    int32_t Frame() const { return frame; }
    int32_t TitleFrame() const { return titleFrame; }
    const cString& Title() const { return title; }
    int32_t FlagSide() const { return flagSide; }
    // Whether the picture, the frame and the title bar are shown now.
    bool IsPictureShown() const;
    bool IsFrameShown() const;
    bool IsTitleBarShown() const;

private:
    void Apply();

    cString title;
    int32_t loadedSet = -1;
    int32_t background = -1;
    int32_t frame = -1;
    int32_t titleFrame = -1;
    int32_t flagSide = -1;
    cGuiLayer* root = nullptr;
    cGuiElement* picture = nullptr;
    cGuiElement* frameBox = nullptr;
    cGuiElement* titleBar = nullptr;
    cGuiText* titleText = nullptr;
    cGuiElement* flag = nullptr;
};

GIBackgrounds* GetBackgroundsScreen();
// Deletes the backgrounds screen (the game object's destruction); a later GetBackgroundsScreen makes
// a new one.
void DestroyBackgroundsScreen();
