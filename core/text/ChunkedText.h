#pragma once
// A text buffer that grows in chunks of a fixed size: appending never moves what is written, and a
// clear keeps the chunks for reuse. The joined text is built on request and kept until the length
// changes.
#include <cstdint>
#include <memory>
#include <vector>

class cChunkedText {
public:
    // chunkSize below 1 counts as 1.
    explicit cChunkedText(int32_t chunkSize);

    // Copies the text (null appends nothing), taking the next chunk whenever the last one is full.
    void Append(const char* text);
    int32_t Length() const { return last * chunkSize + used; }
    // Empty; the chunks stay allocated, the joined text is released.
    void Clear();
    // The whole text with a terminating zero, valid until the next change.
    const char* GetText();

    // Chunks allocated, the first included.
    int32_t ChunkCount() const { return static_cast<int32_t>(chunks.size()); }

private:
    int32_t chunkSize;
    std::vector<std::unique_ptr<char[]>> chunks;
    int32_t last = 0;
    int32_t used = 0;
    std::unique_ptr<char[]> flat;
    int32_t flatLength = -1;
};

// Clears the buffer, then writes each value as "%i" followed by "," (so 1,2,3,).
void FormatIntList(cChunkedText& buffer, const int32_t* values, int32_t count);
