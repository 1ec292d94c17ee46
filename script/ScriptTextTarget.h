#pragma once
// The one place saved Lua text goes out through. While a scrambled file writer runs an operation the
// text is scrambled into its file, while a plain file writer runs one it goes to the file unchanged,
// and otherwise it goes to the text output: the save data being written (cSaveData::AppendText), or
// whatever output a caller installed in its place. One record serves the whole process; writers run on the main thread.
#include <cstdint>
#include <cstdio>
#include <string>

// Receives saved text piece by piece.
class cScriptTextOutput {
public:
    virtual ~cScriptTextOutput() = default;
    virtual void AppendText(const char* text, int32_t length) = 0;
};

// An output that collects the text in memory.
class cScriptTextBuffer : public cScriptTextOutput {
public:
    void AppendText(const char* text, int32_t length) override { collected.append(text, static_cast<size_t>(length)); }
    const std::string& Text() const { return collected; }
    void Clear() { collected.clear(); }

private:
    std::string collected;
};

class cScriptTextTarget {
public:
    static cScriptTextTarget& Get();

    // The output step: every piece of text any writer produces passes here.
    void Write(const char* text, int32_t length);
    void Write(const std::string& text) { Write(text.data(), static_cast<int32_t>(text.size())); }

    // Text that reaches no file goes to output; null sends it to the current save data again.
    void SetOutput(cScriptTextOutput* output) { this->output = output; }
    cScriptTextOutput* Output() const { return output; }

    // Set by the file writers for the length of one operation.
    void SetFile(std::FILE* file) { this->file = file; }
    void SetScramble(bool on) { scramble = on; }

private:
    cScriptTextTarget() = default;

    cScriptTextOutput* output = nullptr;
    std::FILE* file = nullptr;
    bool scramble = false;
};

// Sends the target's text to an output for as long as it lives, then restores the previous one.
class cScriptTextCapture {
public:
    explicit cScriptTextCapture(cScriptTextOutput* output) : previous(cScriptTextTarget::Get().Output()) {
        cScriptTextTarget::Get().SetOutput(output);
    }
    ~cScriptTextCapture() { cScriptTextTarget::Get().SetOutput(previous); }
    cScriptTextCapture(const cScriptTextCapture&) = delete;
    cScriptTextCapture& operator=(const cScriptTextCapture&) = delete;

private:
    cScriptTextOutput* previous;
};

// Drops blanks, tabs, carriage returns and line feeds outside quoted strings and writes every other
// byte scrambled (ScrambleScriptByte) to the file. A blank inside a quoted string is written as the
// escape \032, so string values survive and the scrambled text holds no blank at all; the writers
// escape every other control byte, so no string holds a raw line break either.
void WriteScrambledText(std::FILE* file, const char* text, int32_t length);
