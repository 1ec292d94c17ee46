#pragma once
// Minimal: the screen's steps, its start time and the vibration and pointer it stops; it lacks the
// "_PleaseWait" layout with its background icon and the drawing by the renderer's refresh thread
// while the main thread is busy.
//
// The please-wait box (screen 83), shown while the game does blocking work: terminating a scene,
// loading, changing a session. While it is up, controller vibration is stopped and the mouse
// pointers are hidden.
#include "screens/Interface.h"

class GIPleaseWait : public GInterface {
public:
    GIPleaseWait() : GInterface(GIID_PLEASEWAIT) {}
    ~GIPleaseWait() override = default;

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
    float startTime = -1.0f;
    bool backgroundShown = false;
};
