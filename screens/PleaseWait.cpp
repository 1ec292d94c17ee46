#include "screens/PleaseWait.h"

#include "core/Clock.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiMovie.h"
#include "media/InputActionMap.h"
#include "media/Vibration.h"
#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "screens/Fmv.h"
#include "screens/ScreenTable.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

namespace {

cGuiElement* FindInTree(cGuiElement* element, const char* name) {
    if (!element) return nullptr;
    for (cGuiElement* child : element->Children()) {
        if (child->GetName().EqualsNoCase(name)) return child;
        if (cGuiElement* found = FindInTree(child, name)) return found;
    }
    return nullptr;
}

} // namespace

GIPleaseWait::~GIPleaseWait() {
    // The refresh thread calls back into the box: it stops before the box goes.
    StopRefreshDrawing();
    // The manager may have gone first at shut-down; its layers went with it.
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

void GIPleaseWait::Create() {
    GInterface::Create();
    // Without a GUI (a test of the box's steps alone) the box is kept as state only.
    if (cGuiManager* gui = cGuiManager::Instance(); gui && !root) {
        root = gui->GetScreen("_PleaseWait", true, false);
        background = FindInTree(root, "Background_Icon");
    }
    startTime = -1.0f;
}

void GIPleaseWait::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

void GIPleaseWait::Show(bool withBackground) {
    GInterface::Show();
    backgroundShown = withBackground;
    if (background) background->SetVisible(withBackground);
    cGuiManager* gui = cGuiManager::Instance();
    if (refreshDrawing || !gui || !root || !cRenderer::Instance()) return;
    // Another loading screen's refresh already draws (and keeps its batch): the box leaves it be.
    if (GetRenderBatchManager()->IsSuspended()) return;
    refreshFrames.store(0, std::memory_order_relaxed);
    gui->StartLoadingScreen(root, &RefreshDraw, this, kRefreshRate);
    refreshDrawing = true;
}

void GIPleaseWait::Hide() {
    StopRefreshDrawing();
    GInterface::Hide();
}

void GIPleaseWait::StopRefreshDrawing() {
    if (!refreshDrawing) return;
    refreshDrawing = false;
    if (cGuiManager* gui = cGuiManager::Instance()) {
        gui->EndLoadingScreen();
    } else if (cRenderBatchManager* batches = cRenderBatchManager::Instance(); batches && batches->GetMode() == 2) {
        // Leaving the loading mode stops the thread.
        batches->SetMode(0);
    } else if (cRenderer* renderer = cRenderer::Instance()) {
        renderer->StopRefreshThread();
    }
}

// The thread's frame draws the batch that the loading mode keeps, the box's layer as queued when
// it was shown; nothing of the box is touched from this thread, since the main thread may go on
// updating the GUI meanwhile.
void GIPleaseWait::RefreshDraw(void* box) {
    static_cast<GIPleaseWait*>(box)->refreshFrames.fetch_add(1, std::memory_order_relaxed);
}

void GIPleaseWait::DrawNow() {
    if (!IsShown() || !root) return;
    std::vector<cGuiElement*> elements{root};
    const cScreenTable* table = cScreenTable::Instance();
    if (const auto* fmv = table ? dynamic_cast<const GIFmv*>(table->Get(GIID_FMV)) : nullptr)
        if (cGuiElement* movie = fmv->GetMovieElement()) elements.push_back(movie);
    if (cGuiManager* gui = cGuiManager::Instance()) gui->DrawElementsNow(elements, kDrawNowTime);
    if (cGameFlow* flow = GetGameFlow()) flow->RenderFrameNow();
}

void GIPleaseWait::OnShow() {
    SetVibrationEnabled(false);
    ClearVibration();
    // The press that started the blocking work must not act once it is over.
    if (cInputActionMap* input = cInputActionMap::Instance()) input->Update(0.0f);
    startTime = -1.0f;
    if (cGuiManager* gui = cGuiManager::Instance()) {
        gui->HideMousePointers();
        gui->SetMousePointerEnabled(false);
    }
}

void GIPleaseWait::OnHide() {
    RestoreVibration();
    backgroundShown = false;
    if (background) background->SetVisible(false);
}

void GIPleaseWait::Update(float /*time*/) {
    if (!IsShown() || startTime >= 0.0f) return;
    const cClock* clock = cClock::Instance();
    startTime = clock ? clock->Now().ToSeconds() : 0.0f;
}
