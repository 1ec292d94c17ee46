#pragma once
// The scripted graphics backend: the null device with a script attached, so that tests inject
// the results of TestCooperativeLevel, Reset, Present, CreateDevice and CreateOffscreenPlainSurface
// and read back every device call made (see sGraphicsScript).
#include "platform/graphics/null/NullGraphicsDevice.h"

namespace platform {

class cScriptedGraphicsAdapter : public cNullGraphicsAdapter {
public:
    explicit cScriptedGraphicsAdapter(std::shared_ptr<sGraphicsScript> script, sNullAdapterConfig config = {})
        : cNullGraphicsAdapter(std::move(config), std::move(script)) {}
};

} // namespace platform
