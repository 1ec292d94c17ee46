#pragma once
// The words of the engine's line-oriented text formats (texture atlases, particle definitions):
// an owned C text carrying one word, and the two word extractors.
#include <cstdint>
#include <vector>

class cTextToken {
public:
    cTextToken() = default;
    // Null stays null; otherwise a copy of the text.
    explicit cTextToken(const char* text);
    cTextToken(const cTextToken& other) : cTextToken(other.text) {}
    cTextToken(cTextToken&& other) noexcept : text(other.text) { other.text = nullptr; }
    cTextToken& operator=(const cTextToken& other);
    cTextToken& operator=(cTextToken&& other) noexcept;
    ~cTextToken() { Free(); }

    void Free();
    // Takes over a text made by AllocText.
    void Adopt(char* owned);
    const char* CStr() const { return text; }
    bool HasText() const { return text != nullptr; }
    int32_t GetLength() const;
    // The text's leading number as the C library reads it; 0 when there is none.
    float ToFloat() const;
    // Equal to the keyword without regard to ASCII case (no text equals nothing).
    bool Equals(const char* keyword) const;
    bool Differs(const char* keyword) const { return !Equals(keyword); }

    static char* AllocText(int32_t length);
    static void FreeText(char* text);

private:
    char* text = nullptr;
};

// The word at the start of text into token (its previous text freed): the characters up to the
// first at or below 32 (bytes 128-255 included) or 127. Empty, token unchanged, when the text
// starts with such a character. Answers the word's length.
int32_t FirstWord(const char* text, cTextToken& token);
// Word n of the line, words being separated by runs of blanks; no text when there is none.
cTextToken GetWord(const char* line, int32_t n);
// Where GetWord finds each word of the line, in order: word n is FirstWord at the n-th entry. A
// line of many words is read by index from these, not by a walk from its start per word.
std::vector<const char*> WordStarts(const char* line);
