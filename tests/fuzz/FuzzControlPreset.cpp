// Hands the input to the control presets as a preset file of the player's folder: the listing
// (its name and header test) and the load, which runs the text in the saved-text sandbox and
// applies its "Preset" table to a control setup of two small categories.
#include "FuzzFiles.h"
#include "media/ControlPresetFiles.h"
#include "media/ControlSetup.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr const char* kKeyboardSetup = R"(
KeyboardSetup = {
    { Name = "Ship", Inputs = { "Helm", { "Up", { 10 } }, { "Down", { 10 } }, { "Fire", { 13 } } },
      Sensitivities = { { "Mouse", 1, { 13 } }, { "Invert", 3, { 10 } } },
      BaseSensitivities = {}, AxisPairs = { { "Up", "Down" } } },
    { Name = "Menu", Inputs = { { "Back", { 75 } } }, Sensitivities = {}, BaseSensitivities = {}, AxisPairs = {} },
}
Conflicts = { Groups = { { { "Ship", "Up" }, { "Ship", "Fire" } } }, Pairs = {} }
)";

void Store(const char* name, const char* text) {
    StoreInput(name, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

cControlSetup& Setup() {
    static cControlSetup* setup = [] {
        Store("Scripts/datatables/KeyboardSetup.lua", kKeyboardSetup);
        return GetControlSetup();
    }();
    return *setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cControlSetup& setup = Setup();
    StoreInput("Presets/Fuzz.preset", data, size);
    cControlPresetFiles::List(10);
    cControlPresetFiles files;
    files.Apply(cString("Presets/Fuzz.preset"), setup);
    return 0;
}
