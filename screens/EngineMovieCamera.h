#pragma once
// The in-engine cut-scene screen (screen 56) of the in-game view: the cut-scene's bar action, the
// script function BlackBars and a host's MT_MOVCAM_BLACKBAR slide its letterbox bars. The view
// shows it with the cut-scene's interface and hides it when the cut-scene hands the view back
// (skipped or played out), which takes the bars off the picture at once; the game lets an ended
// cut-scene go once the view has left its interface.
#include "screens/Interface.h"
#include "screens/Letterbox.h"

#include <vector>

class GIEngineMovieCamera : public GInterface {
public:
    static constexpr int32_t GIID_ENGINEMOVIECAMERA = 56;

    GIEngineMovieCamera() : GInterface(GIID_ENGINEMOVIECAMERA) {}
    ~GIEngineMovieCamera() override;

    // The screen of the running scene's in-game view, made on the first request; null without a
    // running scene.
    static GIEngineMovieCamera* Get();

    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    // The bars move while the cut-scene's view shows the screen; hidden, it leaves the picture alone.
    void Update(float time) override {
        if (IsShown()) bars.Step(time);
    }

    // Both switch the bars on, and first take the support manager's and the power-up display's
    // indicators off the picture (their screens show them again on a later update).
    void ShowBars();
    void HideBars() { bars.Hide(); }
    // The start of a cut-scene: the bars stand at full height at once.
    void ShowBarsAtOnce();
    bool BarsIn() const { return bars.opening || (bars.barHeight > 0.0f && !bars.closing); }
    const GLetterbox& Bars() const { return bars; }

protected:
    // The cut-scene has the picture to itself: no camera mover moves the view, and the other screens
    // stand aside while it is shown.
    void OnShow() override;
    void OnHide() override;

private:
    GLetterbox bars;
};
