#include "screens/views/MultiMenuView.h"

#include "screens/MultiGlobals.h"

#include <algorithm>

std::unique_ptr<GVMultiMenu> g_MultiMenuView;

void GVMultiMenu::Init() {
    screensBuilt = true;
    GetMultiGlobals()->Load();
}

void GVMultiMenu::PushRequestInterface(int32_t id) {
    stack.push_back(id);
    RequestInterface(id);
}

void GVMultiMenu::PopRequestInterface() {
    if (!stack.empty()) stack.pop_back();
    RequestInterface(stack.empty() ? kAnchor : stack.back());
}

void GVMultiMenu::PopRequestInterfaceUpTo(int32_t id) {
    auto found = std::find(stack.begin(), stack.end(), id);
    if (found == stack.end()) {
        stack.assign(1, kAnchor);
    } else {
        stack.erase(found + 1, stack.end());
    }
    RequestInterface(stack.back());
}
