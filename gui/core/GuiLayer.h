#pragma once
// The root element of one screen: built from "interface/<name>.lua" (run after
// "interface/_Common.lua"), whose table "GuiScreen" holds the layer's settings and, nested, the
// screen's elements. A layer is drawn through a camera store of the GUI manager, its own or one
// shared with layers of the same camera description.
#include "gui/core/GuiElement.h"
#include "gui/core/GuiManager.h"

class cGuiLayer : public cGuiElement {
    DECLARE_CLASS_INFO()

public:
    // Reads the layout; the layer starts hidden.
    cGuiLayer(const cString& name, c3dObject* root, bool shareCamera);
    // A copy keeps name, share flag, shown flag and priority, and sets up its store again.
    cGuiLayer(const cGuiLayer& other);
    ~cGuiLayer() override;

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    void SetName(const cString& name) override { layerName = name; }
    void SetVisible(bool shown) override;
    bool IsShown() const override { return shown; }
    void Build() override;
    cGuiElement* Copy() const override { return new cGuiLayer(*this); }

    const cString& GetLayerName() const { return layerName; }
    cString GetLayoutPath() const;
    int32_t GetPriority() const { return priority; }
    const sGuiCameraDesc& GetCameraDesc() const { return desc; }
    sGuiCameraStore* GetCameraStore() const { return store; }
    bool OwnsCameraStore() const { return ownsStore; }
    cScene* GetScene() const { return store ? store->scene : nullptr; }

    // Counts one more element of the layout being read; false once the layout has made
    // kMaxLayoutElements (the first refusal logs the file and the element's name).
    bool TakeLayoutElement(const cString& name);

    // Told of every change of a layer's shown state (the mission events install one).
    static inline void (*visibilityObserver)(const cString& name, bool shown) = nullptr;

private:
    void Load();
    void ReleaseStore();

    sGuiCameraStore* store = nullptr;
    bool ownsStore = false;
    bool shown = false;
    int32_t priority = 0;
    int32_t layoutElementsLeft = kMaxLayoutElements;
    cString layerName;
    sGuiCameraDesc desc;
    bool shareCamera;
};
