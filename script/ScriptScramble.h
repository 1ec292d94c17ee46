#pragma once
// The byte scrambling of the control-preset files. A preset file is a header (ending with the
// first byte of value 1) followed by compact Lua text, every byte of which went through
// ScrambleScriptByte. The step maps each byte on its own (one byte in, one byte out), so text can
// be scrambled piece by piece as the writer produces it.
//
// The step xors with one constant, rotates left by three bits and xors with another. It is chosen
// so that only the blank scrambles to 1: the writer drops every blank from the text it scrambles,
// so the byte that ends the header never occurs in the scrambled text behind it.
#include <cstddef>
#include <cstdint>

uint8_t ScrambleScriptByte(uint8_t byte);
uint8_t DescrambleScriptByte(uint8_t byte);

// Turns a scrambled file read into memory back into Lua text in place: the header (every byte up
// to and including the first byte of value 1) becomes blanks and every byte after it is
// descrambled. A buffer without that byte has no header: all of it is descrambled.
void DescrambleScriptText(char* bytes, size_t size);
