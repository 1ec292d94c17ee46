#include "screens/views/OptionsView.h"

std::unique_ptr<GVOptions> g_OptionsView;
