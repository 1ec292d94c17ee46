// Runs the input as a GUI layout script and builds its screen; then copies every element at the
// top of the screen and deletes the copies again, as the screens that fill lists do, and takes
// the GUI down.
#include "FuzzFiles.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "render/RenderBatchManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StoreInput("interface/Fuzz.lua", data, size);
    if (cGuiLayer* layer = GetGuiManager()->GetScreen("Fuzz", false, false)) {
        const std::vector<cGuiElement*> top(layer->Children().begin(), layer->Children().end());
        for (cGuiElement* element : top)
            element->Clone(nullptr);
        layer->DeleteCopies();
    }
    GetRenderBatchManager()->DeleteAll();
    DestroyGuiManager();
    return 0;
}
