#include "screens/TextList.h"

#include "gui/core/GuiElement.h"

GTextList::GTextList() = default;

GTextList::~GTextList() {
    Clear();
}

void GTextList::Clear() {
    if (lines) {
        for (int32_t i = 0; i < lineCount; ++i)
            lines[static_cast<size_t>(i)].reset();
        lines.reset();
        lineCount = 0;
    }
    texts.clear();
}
