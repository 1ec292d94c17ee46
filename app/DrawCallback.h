#pragma once
// An object that draws through the game's scene drawing: the game object calls Draw once per drawn
// 3-D frame, after the scene itself, in order of registration, and Release when the scene ends.
class cDrawCallback {
public:
    virtual ~cDrawCallback() = default;
    virtual void Draw() = 0;
    // The scene that the callback drew into has ended.
    virtual void Release() {}
};
