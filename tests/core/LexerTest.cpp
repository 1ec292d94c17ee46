#include "core/text/StreamLexer.h"
#include "core/text/TextHelpers.h"
#include "core/text/TextLexer.h"
#include "files/FileRef.h"
#include "files/FileSystemX86.h"
#include "files/MemoryFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using LexerFactory = std::function<std::unique_ptr<cLexerBase>(const std::string& text, const char* extra)>;

struct NamedFactory {
    const char* name;
    LexerFactory make;
};

// The lexers read their texts as files of a temporary folder mounted in a fresh file system.
class cTextFiles {
public:
    cTextFiles() : fileSystem(std::make_unique<cFileSystemX86>()) {
        fileSystem->Mount(folder.Path().c_str(), ".", 0, true, -1);
    }
    cString Write(const std::string& text) {
        std::string name = "text" + std::to_string(count++) + ".txt";
        folder.Write(name, text);
        return cString(name.c_str());
    }
    // Writes text and opens it as the lexers' callers do; the file stays open as long as this.
    cFile* Open(const std::string& text) {
        opened.emplace_back(std::make_unique<cFileRef>(Write(text), kLexerOpenMode));
        return opened.back()->Get();
    }

private:
    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> fileSystem;
    std::vector<std::unique_ptr<cFileRef>> opened;
    int32_t count = 0;
};

std::vector<NamedFactory> Factories(cTextFiles& files) {
    return {
        {"cTextLexer", [&files](const std::string& text,
                                const char* extra) { return std::make_unique<cTextLexer>(files.Open(text), extra); }},
        {"cStreamLexer",
         [&files](const std::string& text, const char* extra) {
             return std::make_unique<cStreamLexer>(files.Open(text), extra);
         }},
    };
}

// Every token up to the end, quoted ones in <>, the empty token at trailing whitespace as [].
std::string Tokens(cLexerBase& lexer) {
    std::string out;
    for (int guard = 0; guard < 1000; ++guard) {
        std::string token = lexer.NextToken();
        if (lexer.AtEndBeforeToken()) break;
        if (!out.empty()) out += ' ';
        if (lexer.IsQuoted()) {
            out += "<" + token + ">";
        } else {
            out += token.empty() ? "[]" : token;
        }
        lexer.Accept();
    }
    return out;
}

struct TokenCase {
    const char* text;
    const char* extra;
    const char* expected;
    int32_t lines;
};

const std::string kLongWord(1500, 'w');

TEST(Lexer, BothLexersGiveTheSameTokens) {
    const TokenCase cases[] = {
        {"a,b", nullptr, "a b", 0},
        {"x={1}", "{}=", "x = { 1 }", 0},
        {"a;b", nullptr, "a ; b", 0},
        {"a,,b", ",", "a b", 0}, // a comma never becomes a token
        {"a //c\nb", nullptr, "a b", 1},
        {"a /*x*/b", nullptr, "a b", 0},
        {"/*/a", nullptr, "a", 0}, // "/*/" is a whole comment
        {"/* x", nullptr, "[]", 0},
        {"a /*/ b", nullptr, "a b", 0},
        {"/* a/b */c", nullptr, "c", 0}, // a "/" alone does not close it
        {"a/b a//b a/*/b", nullptr, "a/b a//b a/*/b", 0}, // comments only between tokens
        {"\"hello world\" x", nullptr, "<hello world> x", 0},
        {"\"\" x", nullptr, "<> x", 0},
        {"\"a;b\nc\"", nullptr, "<a;b\nc>", 1},
        {"\"open", nullptr, "<open>", 0},
        {"a ", nullptr, "a []", 0},
        {"", nullptr, "[]", 0}, // the end is found only while reading the first token
        {"  \t\r\n", nullptr, "[]", 1},
        {"a\n//x\n/*\n*/b\n", nullptr, "a b []", 4},
        {"12abc -3.5e2", nullptr, "12abc -3.5e2", 0},
    };
    cTextFiles files;
    for (const NamedFactory& factory : Factories(files)) {
        for (const TokenCase& c : cases) {
            SCOPED_TRACE(std::string(factory.name) + " on: " + c.text);
            auto lexer = factory.make(c.text, c.extra);
            EXPECT_EQ(Tokens(*lexer), c.expected);
            EXPECT_EQ(lexer->Line(), c.lines);
            EXPECT_TRUE(lexer->AtEnd());
        }
        // A token longer than the buffer is cut to 1,023 characters; the rest of it is dropped.
        for (const std::string& text : {kLongWord + " b", "\"" + kLongWord + "\" b"}) {
            auto lexer = factory.make(text, nullptr);
            EXPECT_EQ(std::string(lexer->NextToken()), kLongWord.substr(0, cLexerBase::kTokenSize - 1));
            lexer->Accept();
            EXPECT_STREQ(lexer->NextToken(), "b");
        }
    }
}

TEST(Lexer, ReadersAcceptOnlyOnSuccess) {
    cTextFiles files;
    for (const NamedFactory& factory : Factories(files)) {
        SCOPED_TRACE(factory.name);
        auto lexer = factory.make("12abc abc 1 0 2 \"\" word", nullptr);
        bool ok = false;
        EXPECT_STREQ(lexer->NextToken(), "12abc");
        EXPECT_STREQ(lexer->NextToken(), "12abc"); // still pending
        EXPECT_TRUE(lexer->IsIntNext());
        EXPECT_EQ(lexer->ReadInt(ok), 12);
        EXPECT_TRUE(ok);
        EXPECT_STREQ(lexer->LastAccepted(), "12abc");

        EXPECT_FALSE(lexer->IsFloat());
        EXPECT_EQ(lexer->ReadInt(ok), 0);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(lexer->Expect("xyz"));
        EXPECT_TRUE(lexer->PeekIs("ABC"));
        EXPECT_TRUE(lexer->AcceptIf("ABC"));

        EXPECT_TRUE(lexer->ReadBool(ok));
        EXPECT_TRUE(ok);
        EXPECT_FALSE(lexer->ReadBool(ok));
        EXPECT_TRUE(ok);
        EXPECT_FALSE(lexer->ReadBool(ok));
        EXPECT_FALSE(ok);
        EXPECT_EQ(lexer->PeekInt(ok), 2);
        EXPECT_TRUE(ok);
        EXPECT_EQ(lexer->ReadInt(ok), 2);

        // An empty quoted string: NextTokenOrLine takes it, ReadNonEmpty does not.
        EXPECT_STREQ(lexer->ReadText(ok), "");
        EXPECT_FALSE(ok);
        EXPECT_STREQ(lexer->NextTokenOrLine(), "");
        EXPECT_TRUE(lexer->IsQuoted());
        EXPECT_STREQ(lexer->ReadNonEmpty(ok), "word");
        EXPECT_TRUE(ok);

        EXPECT_STREQ(lexer->NextTokenOrLine(), "");
        EXPECT_TRUE(lexer->AtEndBeforeToken());
        EXPECT_STREQ(lexer->ReadText(ok), "");
        EXPECT_FALSE(ok);

        // Numbers beyond 32 bits saturate.
        auto big = factory.make("99999999999 -99999999999", nullptr);
        EXPECT_EQ(big->ReadInt(ok), std::numeric_limits<int32_t>::max());
        EXPECT_EQ(big->ReadInt(ok), std::numeric_limits<int32_t>::min());

        auto floats = factory.make("3.5e2 -0.25", nullptr);
        EXPECT_FLOAT_EQ(floats->ReadFloat(ok), 350.0f);
        EXPECT_FLOAT_EQ(floats->PeekFloat(ok), -0.25f);
        EXPECT_TRUE(ok);
    }
}

TEST(Lexer, TryExpectLeavesTheLookAheadInPlace) {
    cTextFiles files;
    for (const NamedFactory& factory : Factories(files)) {
        SCOPED_TRACE(factory.name);
        auto lexer = factory.make("a   b", nullptr);
        EXPECT_FALSE(lexer->TryExpect("b"));
        EXPECT_EQ(lexer->PeekChar(), ' ');
        EXPECT_FALSE(lexer->Expect("b")); // Expect passes over the blanks
        EXPECT_EQ(lexer->PeekChar(), 'b');
    }
}

TEST(Lexer, SourcesOfTheTextLexer) {
    cTextFiles files;
    const cString name = files.Write("a {b}");
    cTextLexer byName(cFileRef(name, kLexerOpenMode).Get(), "{}", name);
    EXPECT_STREQ(byName.FileName().CStr(), name.CStr());
    EXPECT_EQ(byName.Size(), 5);
    EXPECT_STREQ(byName.NextToken(), "a");
    EXPECT_EQ(byName.Position(), 2); // the look-ahead blank has been read
    byName.Accept();
    EXPECT_STREQ(byName.NextToken(), "{");

    cRefPtr<cByteBuffer> buffer;
    buffer.Attach(cByteBuffer::Create(3));
    std::memcpy(buffer->Data(), "x;y", 3);
    {
        cTextLexer overBuffer(buffer.Get());
        EXPECT_EQ(buffer->RefCount(), 2); // held, not copied
        EXPECT_STREQ(overBuffer.FileName().CStr(), "unknown file");
        EXPECT_STREQ(overBuffer.NextToken(), "x");
        overBuffer.Accept();
        EXPECT_STREQ(overBuffer.NextToken(), ";");
    }
    EXPECT_EQ(buffer->RefCount(), 1);

    cRefPtr<cFile> file;
    file.Attach(MemoryFileFromBytes("one two", 7));
    cTextLexer overFile(file.Get(), nullptr);
    EXPECT_STREQ(overFile.NextToken(), "one");
    EXPECT_STREQ(overFile.FileName().CStr(), "unknown file");

    // Files that could not be opened give lexers at their end.
    cTextLexer missing(cFileRef("missing.txt", kLexerOpenMode).Get(), nullptr);
    cStreamLexer missingStream(nullptr, nullptr);
    for (cLexerBase* lexer : {static_cast<cLexerBase*>(&missing), static_cast<cLexerBase*>(&missingStream)}) {
        EXPECT_STREQ(lexer->NextToken(), "");
        EXPECT_TRUE(lexer->AtEnd());
    }
    cTextLexer fromText("in memory", 9, nullptr);
    EXPECT_STREQ(fromText.NextToken(), "in");
}

TEST(TextHelpers, CompareCopyAndUpperCase) {
    EXPECT_EQ(StrCmpNoCaseNull(nullptr, nullptr), 0);
    EXPECT_EQ(StrCmpNoCaseNull("ABC", "abc"), 0);
    EXPECT_EQ(StrCmpNoCaseNull(nullptr, ""), -1);
    EXPECT_EQ(StrCmpNoCaseNull("", nullptr), 1);
    EXPECT_LT(StrCmpNoCaseNull("abc", "ABD"), 0);
    EXPECT_GT(StrCmpNoCaseNull("abcd", "ABC"), 0);

    EXPECT_EQ(StrDup(nullptr), nullptr);
    EXPECT_STREQ(StrDup("text").get(), "text");

    char buffer[kFormatText100Size];
    FormatText100(buffer, "%s", std::string(300, 'x').c_str());
    EXPECT_EQ(std::string(buffer), std::string(99, 'x'));

    char text[] = "az\x9A\xE0\xE6\xF7\xFF!";
    UpperCaseText(text);
    EXPECT_STREQ(text, "AZ\x8A\xC0\xE6\xF7\x9F!"); // 0xE6 and 0xF7 have no partner in the list
}

} // namespace

TEST(TextHelpers, CutUtf8KeepsWholeCharacters) {
    const struct {
        const char* text;
        size_t limit;
        const char* cut;
    } cases[] = {
        {"abc", 5, "abc"},
        {"abc", 3, "abc"},
        {"abcdef", 3, "abc"},
        {"a\xC3\xA9z", 2, "a"},
        {"a\xC3\xA9z", 3, "a\xC3\xA9"},
        {"\xE2\x80\x99x", 2, ""},
        {"", 0, ""},
        {"abc", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutUtf8(c.text, c.limit), c.cut) << c.text << " " << c.limit;
}
