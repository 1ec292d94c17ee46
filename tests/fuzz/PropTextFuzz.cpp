// Feeds arbitrary bytes to the property text reader as a library file, then writes every tree it
// read and reads the written text again: reading, merging, writing and dumping must never crash,
// hang or read outside the bytes given.
#include "core/text/TextLexer.h"
#include "core/text/TextWriter.h"
#include "script/proptree/EnumLibrary.h"
#include "script/proptree/PropTreeLibrary.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CEnumLibrary enums;
    CPropTreeLibrary library;
    cTextLexer lexer(reinterpret_cast<const char*>(data), static_cast<int32_t>(size), "{}=:()");
    library.Read(lexer);

    cTextMemoryWriter written(4);
    library.ForEach([&](const char* name, const CPropTree& tree) {
        written.Print("properties \"");
        written.Print(name);
        written.Print("\"");
        tree.Write(written);
        std::string dump;
        tree.Dump(0, dump);
    });
    // A short text can declare arrays of a million zeroes; their written form is not read again.
    const std::string text(written.GetText().get(), written.Total());
    if (text.size() < (1u << 20)) {
        CPropTreeLibrary again;
        cTextLexer second(text.data(), static_cast<int32_t>(text.size()), "{}=:()");
        again.Read(second);
    }

    CPropTree scene;
    cTextLexer third(reinterpret_cast<const char*>(data), static_cast<int32_t>(size), "{}=:()");
    scene.Parse(third, true, nullptr);
    return 0;
}
