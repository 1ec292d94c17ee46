#pragma once
// The entries of the front end's vertical menus (the main menu's list and the libraries menu): text
// elements of a layout found by name, each showing its text key and taking its own clicks and
// hovering, coloured by state, with a bar behind the highlighted one.
#include <cstdint>

class cGuiElement;
class cGuiEventHandler;
class cGuiText;

// Finds the count texts named in names below root, gives each its text key (translated) and the
// handler for its pointer events; a text the layout lacks stays null.
void BindMenuEntries(cGuiElement* root, const char* const* names, const char* const* keys, int32_t count,
                     cGuiEventHandler* handler, cGuiText** out);
// Colours the entries (normal, highlighted, and the two greyed shades of an entry that cannot be
// chosen; available may be null: every entry can) and moves the bar behind the selected one.
void RefreshMenuEntries(cGuiText* const* entries, int32_t count, int32_t selected, const bool* available,
                        cGuiElement* highlight);
