#pragma once
// Builds a log or message line from texts and numbers. Integers and floats are formatted with the
// builder's own formats ("%d" and "%.3f"); every append returns the builder, so appends chain.
#include "core/String.h"

#include <cstdint>

class cTextStream {
public:
    cTextStream();

    // Appends text; a null text is ignored.
    cTextStream& AppendText(const char* text);
    cTextStream& AppendString(const cString& s);
    cTextStream& AppendInt(int32_t value);
    // Shares the int format, so with "%d" 4294967295 appends "-1".
    cTextStream& AppendUInt(uint32_t value);
    cTextStream& AppendFloat(float value);
    // Appends the address as "0x" and sixteen hexadecimal digits.
    cTextStream& AppendPointer(const void* pointer);

    // The line built so far.
    const cString& Text() const { return text; }

private:
    cString text;
    cString intFormat;
    cString floatFormat;
};
