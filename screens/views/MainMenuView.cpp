#include "screens/views/MainMenuView.h"

std::unique_ptr<GVMainMenu> g_MainMenuView;
