#pragma once
// Indented text output. A line that has just begun gets its indentation (level times width fill
// characters) before its first output; the level belongs to the writers, which raise and lower it
// around nested blocks. Lines end in "\r\n". The bytes go to a file (cTextFileWriter) or to a
// chain of memory blocks (cTextMemoryWriter).
//
// Numbers and indentation are formatted in storage of each call's own, so indentation of any
// width works and writers on different threads do not meet.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

class cTextWriter {
public:
    explicit cTextWriter(int32_t indentWidth = 2, char fillChar = ' ') : indentWidth(indentWidth), fillChar(fillChar) {}
    virtual ~cTextWriter() = default;
    cTextWriter(const cTextWriter&) = delete;
    cTextWriter& operator=(const cTextWriter&) = delete;

    // The raw bytes, without indentation.
    virtual void Write(const char* data, size_t length) = 0;

    // The indentation when a line has just begun (nothing at level 0); the line has started after.
    void WriteIndent();
    // The indentation, then the text (null or empty writes only the indentation).
    void Print(const char* text);
    // The indentation, the text and "\r\n"; the next output is indented again.
    void PrintLine(const char* text);
    // 0 ends the line ("\r\n"); 1 writes one indentation unit, leaving the line state alone; other
    // codes do nothing.
    void PutControl(int32_t code);
    // After the indentation: "%d", "%u" and "%.4f".
    void PrintInt(int32_t value);
    void PrintUnsigned(uint32_t value);
    void PrintFloat(float value);

    int32_t IndentLevel() const { return indentLevel; }
    void SetIndentLevel(int32_t level) { indentLevel = level; }
    int32_t IndentWidth() const { return indentWidth; }

private:
    void WriteFill(int64_t count);

    bool lineStarted = false;
    int32_t indentLevel = 0;
    int32_t indentWidth;
    char fillChar;
};

// Writes into a file it creates.
class cTextFileWriter : public cTextWriter {
public:
    using cTextWriter::cTextWriter;

    // Creates the file, replacing one of the name; false (with a log line) when it cannot be made.
    bool Open(const char* fileName);
    void Write(const char* data, size_t length) override;
    // False once a write has come up short.
    bool Good() const { return good; }

private:
    struct cCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, cCloser> file;
    bool good = true;
};

// Collects the text in blocks of 2048 bytes.
class cTextMemoryWriter : public cTextWriter {
public:
    static constexpr size_t kBlockSize = 2048;

    using cTextWriter::cTextWriter;

    // One empty block, nothing written.
    void Begin();
    // Fills the last block and starts a new one whenever it is full.
    void Write(const char* data, size_t length) override;
    // A new buffer of Total() + 1 bytes: every block in order and a terminating zero.
    std::unique_ptr<char[]> GetText() const;
    // No block, nothing written.
    void Clear();

    size_t Total() const { return total; }
    int32_t BlockCount() const { return static_cast<int32_t>(blocks.size()); }
    size_t BlockUsed(int32_t i) const { return blocks[static_cast<size_t>(i)]->used; }

private:
    struct cBlock {
        char data[kBlockSize];
        size_t used = 0;
    };
    std::vector<std::unique_ptr<cBlock>> blocks;
    size_t total = 0;
};
