#pragma once
// The writing side of the layout keys: elements write their keys as the Lua text of a layout
// table, which reads back into the same tree. Keys are written in brackets so that any element
// name is a valid key; numbers keep single precision.
#include "core/String.h"

#include <cstdint>
#include <string>

class cGuiPropertyWriter {
public:
    void Bool(const char* key, bool value);
    void Int(const char* key, int32_t value);
    void Float(const char* key, float value);
    void String(const char* key, const char* value);
    // {v1, ..., vn}.
    void Vector(const char* key, const float* values, int32_t count);
    // key = { ... }, or an item of an array without a key.
    void BeginTable(const char* key);
    void EndTable();

    const std::string& Text() const { return text; }

private:
    void Key(const char* key);

    std::string text;
    int32_t depth = 1;
};

// The layout script of a layer or element tree: "GuiScreen = { ... }".
class cGuiElement;
std::string WriteGuiLayout(const cGuiElement& root);
