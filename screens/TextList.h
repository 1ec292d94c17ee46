#pragma once
// A list of text lines shown as one element per line: the texts and, once laid out, the line
// elements, which the list owns. The cheat menu holds one that nothing fills; it is emptied with
// its owner.
#include "core/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class cGuiElement;

class GTextList {
public:
    GTextList();
    virtual ~GTextList();
    GTextList(const GTextList&) = delete;
    GTextList& operator=(const GTextList&) = delete;

    // Deletes the line elements (when there are any) and empties the texts.
    void Clear();

    int32_t LineCount() const { return lineCount; }
    bool HasLines() const { return lines != nullptr; }
    const std::vector<cString>& Texts() const { return texts; }

private:
    int32_t lineCount = 0;
    std::vector<cString> texts;
    // One element per line, or none before the list is laid out.
    std::unique_ptr<std::unique_ptr<cGuiElement>[]> lines;
};
