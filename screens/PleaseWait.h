#pragma once
// The please-wait box (screen 83), shown while the game does blocking work: terminating a scene,
// loading, changing a session. While it is up, controller vibration is stopped, the mouse
// pointers are hidden and the renderer's refresh thread draws the box 25 times a second, since
// the main thread's frames may not come; DrawNow draws it at once before a blocking step.
#include "screens/Interface.h"

#include <atomic>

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

    // The refresh thread's frames a second while the box is up.
    static constexpr float kRefreshRate = 25.0f;
    // The frame time of the box's drawing at once.
    static constexpr float kDrawNowTime = 0.1f;

    // Shows the box, with its background icon when asked, and hands its drawing to the refresh
    // thread (once, however often it is shown).
    void Show(bool withBackground = true);
    // Takes the drawing back from the refresh thread, then hides the box.
    void Hide();
    // While the box is shown: queues it and the full-screen movie at once and has the game draw
    // and present a frame.
    void DrawNow();
    void Update(float time) override;

    // Seconds of the application clock when the box was first updated after showing; -1 until then.
    float StartTime() const { return startTime; }
    bool IsBackgroundShown() const { return backgroundShown; }
    // The refresh thread draws the box.
    bool IsRefreshDrawing() const { return refreshDrawing; }
    // The frames the refresh thread has drawn for the box since it was last shown.
    int32_t RefreshFrames() const { return refreshFrames.load(std::memory_order_relaxed); }

protected:
    void OnShow() override;
    void OnHide() override;

private:
    // The refresh thread's callback, before each of its frames.
    static void RefreshDraw(void* box);
    void StopRefreshDrawing();

    cGuiLayer* root = nullptr;
    cGuiElement* background = nullptr;
    float startTime = -1.0f;
    bool backgroundShown = false;
    bool refreshDrawing = false;
    std::atomic<int32_t> refreshFrames{0};
};
