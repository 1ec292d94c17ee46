#pragma once
// The settings a first start takes for the renderer it finds. A software renderer (Mesa's llvmpipe
// or softpipe, named in the GL renderer string) draws every pixel on the processor, and at the full
// settings a mission runs at a few frames a second there: such a machine starts at the lowest level
// of every graphics setting the options offer, and the player may raise them there. Any other
// renderer keeps the full settings. VARDECK_QUALITY chooses instead of the renderer: "full" or
// "lowest" ("auto", empty or unset: by the renderer). The choice is made only when there is no
// options file yet; a file's settings are the player's.
#include <string_view>

class MOptions;

class cSoftwareRendererSettings {
public:
    enum class eLevel { kFull, kLowest };

    // Whether the renderer string names a software rasteriser (letter case does not count).
    static bool IsSoftwareRenderer(std::string_view rendererName);
    // The level for the renderer, or the one the switch names.
    static eLevel Choose(std::string_view rendererName, std::string_view qualitySwitch);
    // Every graphics setting of the options at its lowest level; the rest stays.
    static void ApplyLowest(MOptions& options);
};
