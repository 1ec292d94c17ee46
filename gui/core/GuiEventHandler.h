#pragma once
// What a screen implements to hear of its elements' mouse events; every event does nothing unless
// overridden.
class cGuiElement;

class cGuiEventHandler {
public:
    virtual ~cGuiEventHandler() = default;
    // Mouse activity over the element.
    virtual void OnActivate(cGuiElement*) {}
    virtual void OnPress(cGuiElement*) {}
    virtual void OnRightPress(cGuiElement*) {}
    // The button went up, wherever the pointer is.
    virtual void OnRelease(cGuiElement*) {}
    virtual void OnRightRelease(cGuiElement*) {}
    virtual void OnDoubleClick(cGuiElement*) {}
    virtual void OnHoverChanged(cGuiElement*, bool) {}
    virtual void OnLayoutRefreshed() {}
};
