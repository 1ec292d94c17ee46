#pragma once
// The frame of a C function that scripts call: its arguments are read with At(n) (argument n
// counted from 0), its results are pushed above the frame, and the function returns Count().
// Count counts every value above the frame, so tracked handles still alive when the results are
// pushed would be returned too: release them first.
#include "script/ScriptValue.h"

class cScriptFrame : public cScriptValue {
public:
    // Opens a frame on the context's stack as it is now.
    explicit cScriptFrame(cScriptContext* context);

    // The stack height when the frame was opened: in a script function, its argument count.
    int32_t Base() const { return frameBase; }
    // The values pushed above the frame.
    int32_t Count() const;

    void PushNil() const;
    void PushBool(bool value) const;
    void PushFloat(float value) const;
    void PushInt(int32_t value) const;
    // A null text pushes nil.
    void PushText(const char* text) const;
    void PushString(const cString& text) const;
    // Pushes a new empty table and returns an untracked handle on it, so it stays as a result.
    cScriptValue NewTable() const;
};
