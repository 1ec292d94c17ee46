#include "online/OnlineKeyboard.h"

namespace {

cOnlineKeyboard* g_installedKeyboard = nullptr;

} // namespace

void cOnlineKeyboard::Install(cOnlineKeyboard* keyboard) {
    g_installedKeyboard = keyboard;
}

cOnlineKeyboard* cOnlineKeyboard::Installed() {
    return g_installedKeyboard;
}
