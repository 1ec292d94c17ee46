#pragma once
// The engine's application base class: one instance per process (Instance), whose Run borrows the
// window's message loop. It is what the window knows of the program: the window calls its Frame
// and, through the hooks, reaches the renderer, sound, movies, GUI, input and online service.
// Deinit deletes the managers that Init made, in a fixed order; whatever it does not delete the
// singleton registry destroys at process end. Every deletion tests the manager's pointer, so no
// manager is created during shut-down.
#include "core/RefCounted.h"
#include "core/RegisteredSingleton.h"
#include "core/window/WindowClient.h"
#include "script/WaitForSaveData.h"

#include <vector>

class GGame;
class cScriptContext;

class VornApp : public cRegisteredSingleton<VornApp>, public cWindowClient, public cSaveDataWaitHost {
public:
    // Also becomes what the save wait shows its messages and draws its frames with.
    VornApp();
    // A game that Deinit never deleted (Init without Deinit) goes with the application.
    ~VornApp() override;

    virtual void Deinit();
    // The window's message loop; returns once the window's quit flag is set.
    virtual void Run();
    void Frame() override = 0;
    // The script context through which keys of the text tables without ":" are resolved.
    virtual cScriptContext* GetScriptContext() = 0;

    void CreateRenderDevice(const sRenderDeviceParams& params) override;
    void RendererFocusHook() override;
    void PostProcessFocusHook() override;
    void PauseAllSound() override;
    void ResumeAllSound() override;
    void MovieFocusNotice(bool lost) override;
    void GameFocusNotice(bool lost) override;
    void PauseGuiMovies(bool paused) override;

    // The online service's pre-translation: with no online service layer it takes no message.
    bool OverlayPreTranslate(const platform::sMessage& message) override { return false; }
    bool HasOnlineSystemManager() const override;
    bool IsOverlayOpen() const override;
    void UpdateOnlineSystemManager() override;

    bool HasInputDeviceManager() const override;
    bool HasMouseDevice() const override;
    void SetMouseCooperativeLevel(uint32_t flags) override;
    void UpdateInputDevices(float timeStep) override;
    void ReattachMouse() override;

    // The save wait's dialogs go to the dialog box, its frames are the game object's.
    void ShowDialog(const cString& key, int32_t optionSet, void (*callback)(int32_t answer), const cString& secondText,
                    int32_t timeout) override;
    void EnqueueDialogSlot(int32_t slot) override;
    void DrawFrame() override;

    GGame* Game() const { return game; }
    const std::vector<cRefCounted*>& HeldObjects() const { return heldObjects; }

protected:
    // The preloaded shaders, one reference each, released by Deinit.
    std::vector<cRefCounted*> heldObjects;
    // Created by Init, deleted by Deinit.
    GGame* game = nullptr;
};
