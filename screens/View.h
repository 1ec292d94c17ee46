#pragma once
// The base of the views, the groups of screens the game switches between (logo player, title,
// attract sequence, main menu, multiplayer menu, options, in-game view). Views take their
// interface ids from the in-game view's INTF_ numbering. Each view builds its own screens in Init;
// the multiplayer menus keep a stack of interfaces of their own.
#include <cstdint>

class GView {
public:
    GView() = default;
    virtual ~GView() = default;
    GView(const GView&) = delete;
    GView& operator=(const GView&) = delete;

    // Builds the view's screens.
    virtual void Init() {}
    virtual void Activate() { active = true; }
    virtual void Deactivate() { active = false; }
    // Switches the view to an interface at once.
    virtual void SelectInterface(int32_t id);
    // Asks for an interface; the view switches to it in its update.
    void RequestInterface(int32_t id) { requestedInterface = id; }
    // The per-frame update with the frame time.
    virtual void Update(float time);

    virtual bool IsActive() const { return active; }
    int32_t RequestedInterface() const { return requestedInterface; }
    int32_t ShownInterface() const { return shownInterface; }

protected:
    bool active = false;
    int32_t requestedInterface = 0;
    int32_t shownInterface = 0;
};
