#include "core/text/ChunkedText.h"

#include <cstdio>
#include <cstring>

cChunkedText::cChunkedText(int32_t size) : chunkSize(size < 1 ? 1 : size) {
    chunks.push_back(std::make_unique<char[]>(static_cast<size_t>(chunkSize)));
}

void cChunkedText::Append(const char* text) {
    if (!text) return;
    size_t length = std::strlen(text);
    while (length > 0) {
        if (used == chunkSize) {
            ++last;
            if (last == static_cast<int32_t>(chunks.size()))
                chunks.push_back(std::make_unique<char[]>(static_cast<size_t>(chunkSize)));
            used = 0;
        }
        const size_t room = static_cast<size_t>(chunkSize - used);
        const size_t piece = length < room ? length : room;
        std::memcpy(chunks[static_cast<size_t>(last)].get() + used, text, piece);
        used += static_cast<int32_t>(piece);
        text += piece;
        length -= piece;
    }
}

void cChunkedText::Clear() {
    last = 0;
    used = 0;
    flat.reset();
    flatLength = -1;
}

const char* cChunkedText::GetText() {
    const int32_t length = Length();
    if (flat && flatLength == length) return flat.get();
    flat = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
    char* out = flat.get();
    for (int32_t i = 0; i < last; ++i) {
        std::memcpy(out, chunks[static_cast<size_t>(i)].get(), static_cast<size_t>(chunkSize));
        out += chunkSize;
    }
    std::memcpy(out, chunks[static_cast<size_t>(last)].get(), static_cast<size_t>(used));
    out[used] = '\0';
    flatLength = length;
    return flat.get();
}

void FormatIntList(cChunkedText& buffer, const int32_t* values, int32_t count) {
    buffer.Clear();
    for (int32_t i = 0; values && i < count; ++i) {
        char number[16];
        std::snprintf(number, sizeof(number), "%i,", values[i]);
        buffer.Append(number);
    }
}
