#include "core/text/TextWriter.h"

#include "core/DebugLog.h"

#include <cstring>

void cTextWriter::WriteFill(int64_t count) {
    char run[64];
    std::memset(run, fillChar, sizeof(run));
    while (count > 0) {
        const size_t piece = count < static_cast<int64_t>(sizeof(run)) ? static_cast<size_t>(count) : sizeof(run);
        Write(run, piece);
        count -= static_cast<int64_t>(piece);
    }
}

void cTextWriter::WriteIndent() {
    if (!lineStarted && indentLevel > 0 && indentWidth > 0) WriteFill(static_cast<int64_t>(indentLevel) * indentWidth);
    lineStarted = true;
}

void cTextWriter::Print(const char* text) {
    WriteIndent();
    if (text && *text) Write(text, std::strlen(text));
}

void cTextWriter::PrintLine(const char* text) {
    Print(text);
    PutControl(0);
}

void cTextWriter::PutControl(int32_t code) {
    if (code == 0) {
        Write("\r\n", 2);
        lineStarted = false;
    } else if (code == 1 && indentWidth > 0) {
        WriteFill(indentWidth);
    }
}

void cTextWriter::PrintInt(int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    Print(buffer);
}

void cTextWriter::PrintUnsigned(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%u", value);
    Print(buffer);
}

void cTextWriter::PrintFloat(float value) {
    // The largest floats take 39 digits before the point.
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.4f", static_cast<double>(value));
    Print(buffer);
}

bool cTextFileWriter::Open(const char* fileName) {
    file.reset(fileName ? std::fopen(fileName, "wb") : nullptr);
    good = file != nullptr;
    if (!file) DebugPrintLine("cannot create the text file %s", fileName ? fileName : "(none)");
    return good;
}

void cTextFileWriter::Write(const char* data, size_t length) {
    if (!file || !good || length == 0) return;
    if (std::fwrite(data, 1, length, file.get()) != length) good = false;
}

void cTextMemoryWriter::Begin() {
    blocks.clear();
    blocks.push_back(std::make_unique<cBlock>());
    total = 0;
}

void cTextMemoryWriter::Write(const char* data, size_t length) {
    while (length > 0) {
        if (blocks.empty() || blocks.back()->used == kBlockSize) blocks.push_back(std::make_unique<cBlock>());
        cBlock& block = *blocks.back();
        const size_t room = kBlockSize - block.used;
        const size_t piece = length < room ? length : room;
        std::memcpy(block.data + block.used, data, piece);
        block.used += piece;
        total += piece;
        data += piece;
        length -= piece;
    }
}

std::unique_ptr<char[]> cTextMemoryWriter::GetText() const {
    auto text = std::make_unique<char[]>(total + 1);
    size_t at = 0;
    for (const auto& block : blocks) {
        std::memcpy(text.get() + at, block->data, block->used);
        at += block->used;
    }
    text[at] = '\0';
    return text;
}

void cTextMemoryWriter::Clear() {
    blocks.clear();
    total = 0;
}
