#include "screens/views/AttractView.h"

std::unique_ptr<GVAttract> g_AttractView;
