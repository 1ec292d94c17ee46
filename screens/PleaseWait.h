#pragma once
// Minimal: it lacks the drawing by the renderer's refresh thread while the main thread is busy and
// the drawing at once outside the frame (DrawNow): the box is drawn with the frames around the work.
//
// The please-wait box (screen 83), shown while the game does blocking work: terminating a scene,
// loading, changing a session. While it is up, controller vibration is stopped and the mouse
// pointers are hidden.
#include "screens/Interface.h"

class cGuiElement;
class cGuiLayer;

class GIPleaseWait : public GInterface {
public:
    GIPleaseWait() : GInterface(GIID_PLEASEWAIT) {}
    ~GIPleaseWait() override;

    bool ManagesOwnVisibility() const override { return true; }
    // Loads "_PleaseWait" and finds its background.
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    cGuiLayer* Root() const { return root; }
    cGuiElement* Background() const { return background; }

    // Shows the box, with its background icon when asked.
    void Show(bool withBackground = true);
    void Hide();
    void Update(float time) override;

    // Seconds of the application clock when the box was first updated after showing; -1 until then.
    float StartTime() const { return startTime; }
    bool IsBackgroundShown() const { return backgroundShown; }

protected:
    void OnShow() override;
    void OnHide() override;

private:
    cGuiLayer* root = nullptr;
    cGuiElement* background = nullptr;
    float startTime = -1.0f;
    bool backgroundShown = false;
};
