#include "screens/views/OptionsView.h"

#include "core/DebugLog.h"
#include "screens/ScreenTable.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

std::unique_ptr<GVOptions> g_OptionsView;

GVOptions::~GVOptions() {
    if (options && options->IsShown()) options->HideNow();
    if (controlLayout && controlLayout->IsShown()) controlLayout->HideNow();
    if (keyboardSetup && keyboardSetup->IsShown()) keyboardSetup->HideNow();
}

void GVOptions::Init() {
    if (options) return;
    controlLayout = std::make_unique<GIControlLayout>();
    controlLayout->Create();
    controlLayout->SetBackHandler([this] { SelectInterface(GIOptions::INTF_OPTIONS); });
    keyboardSetup = std::make_unique<GIKeyboardSetup>();
    keyboardSetup->SetViewLink(this);
    keyboardSetup->Create();
    options = std::make_unique<GIOptions>();
    options->SetViewLink(this);
    options->SetControlLayout(controlLayout.get());
    options->Create();
}

void GVOptions::Activate() {
    GView::Activate();
    GIOptions::pageNumber = mode;
    SelectInterface(GIOptions::INTF_OPTIONS);
}

void GVOptions::Deactivate() {
    GView::Deactivate();
    if (options && options->IsShown()) options->Hide();
    if (controlLayout && controlLayout->IsShown()) controlLayout->Hide();
    if (keyboardSetup && keyboardSetup->IsShown()) keyboardSetup->Hide();
}

void GVOptions::SelectInterface(int32_t id) {
    GView::SelectInterface(id);
    DebugPrintf("GVOptions: interface %d", id);
    if (!active || !options) return;
    GInterface* chosen = id == GIOptions::INTF_CONTROLLAYOUT   ? static_cast<GInterface*>(controlLayout.get())
                         : id == GIOptions::INTF_KEYBOARDSETUP ? static_cast<GInterface*>(keyboardSetup.get())
                         : id == GIOptions::INTF_OPTIONS       ? static_cast<GInterface*>(options.get())
                                                               : nullptr;
    if (!chosen) return;
    for (GInterface* screen : {static_cast<GInterface*>(options.get()), static_cast<GInterface*>(controlLayout.get()),
                               static_cast<GInterface*>(keyboardSetup.get())})
        if (screen->IsShown()) screen->Hide();
    chosen->Show();
}

void GVOptions::Update(float time) {
    GView::Update(time);
}

void GVOptions::Leave() {
    cGameFlow* flow = GetGameFlow();
    const bool scene = flow && flow->State() >= cGameFlow::kStateLoadScene && flow->State() <= cGameFlow::kStatePause;
    if (!scene) {
        if (flow) {
            flow->RequestState(cGameFlow::kStateLeaveOptions);
            flow->RequestState(cGameFlow::kStateLoadFrontEnd);
        }
        return;
    }
    // Opened from a pause menu: the menu comes back over the paused game.
    Deactivate();
    if (const cScreenTable* table = cScreenTable::Instance())
        if (GInterface* pause = table->Get(GInterface::GIID_PAUSE)) pause->Show();
}
