#pragma once
// Small helpers that several screens share: wrapping a stepped choice, a dialog callback for
// notices, the filter for names the player types, the one-line window of a text entry line and the
// newly-pressed test of a device button, the search of a layout for an element by name, and
// showing or stepping elements that a layout may lack.
#include "core/String.h"

#include <cstdint>

class cGuiElement;
class cGuiText;
class cInputDevice;

// value below lowest gives count - 1, value above count - 1 gives lowest, anything else value.
int32_t WrapIndex(int32_t value, int32_t lowest, int32_t count);

// A dialog answer callback for notices that need no reaction.
void IgnoreAnswer(int32_t answer);

// Letters a-z and A-Z, digits, the blank and the terminator pass and give false; any other
// character is overwritten with a blank and gives true.
bool FilterNameCharacter(char16_t* character);

// Shows prefix followed by the characters from to to - 1 of text (untranslated) and puts the caret
// behind the caret-th character of text.
void SetInputLineText(cGuiText& element, const cString& prefix, const cString& text, int32_t caret, int32_t from,
                      int32_t to);

// Shows prefix and the part of text around the caret that fits on one line: at most 8 characters
// beyond the caret before the front is trimmed, then as many more as still fit.
void FitInputLine(cGuiText& element, const cString& prefix, const cString& text, int32_t caret);

// Button n (0 to 255) is down at this poll and was up at the previous one; any other number is
// never pressed.
bool IsButtonNewlyPressed(const cInputDevice& device, int32_t n);

// The element of that name anywhere below the parent (the parent's own children first, then each
// child's subtree in order); null without a parent or without such an element.
cGuiElement* FindBelow(const cGuiElement* parent, const char* name);

// Shows or hides the element; nothing without one.
void SetShown(cGuiElement* element, bool shown);

// An icon shows the frame, a frame box takes the state (both clamped to the states they have);
// any other element, or none, is left alone.
void SetFrame(cGuiElement* element, int32_t frame);
