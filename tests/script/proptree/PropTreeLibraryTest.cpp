#include "script/proptree/PropTreeLibrary.h"
#include "core/text/TextLexer.h"
#include "core/text/TextWriter.h"
#include "files/FileSystemX86.h"
#include "script/ScriptContext.h"
#include "script/proptree/EnumLibrary.h"
#include "script/proptree/PropText.h"
#include "support/DebugLogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The libraries and a file system over a temporary folder, as the game sets them up.
class PropTreeLibraryTest : public testing::Test {
protected:
    PropTreeLibraryTest() : fileSystem(std::make_unique<cFileSystemX86>()) {
        fileSystem->Mount(folder.Path().c_str(), ".", 0, true, -1);
        log.Clear();
    }

    // Reads a text as a library file would be read.
    bool Read(const std::string& text) {
        cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), "{}=:()");
        return library.Read(lexer);
    }

    const CPropValue& Value(const char* tree, const char* path) {
        static const CPropValue missing(kPropTree);
        const CPropTree* found = library.Find(tree);
        const CPropValue* value = found ? found->Find(path) : nullptr;
        EXPECT_NE(value, nullptr) << tree << ":" << path;
        return value ? *value : missing;
    }

    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> fileSystem;
    CEnumLibrary enums;
    CPropTreeLibrary library;
    cDebugLogCapture log;
};

TEST_F(PropTreeLibraryTest, LoadsAFolderOfEnumerationsAndTemplates) {
    folder.Write("universe/library/base.enums", "enum Side { Ally = 0, Axis = 1; Neutral = 2 }\n"
                                                "enum Class { Destroyer = 1 Cruiser = 2 \"Heavy Cruiser\" = 3 }\n");
    folder.Write("universe/library/ships/more.enums", "enum SIDE { Pirate = 3 }\n");
    folder.Write("universe/library/ships/vessels.props", R"(// the base of every ship
properties Vessel {
    Name = S "vessel";
    Side = E Side : Ally;
    Speed = F 12.5;
    Crew = I 100;
    Armed = B true;
    Home = RShip "Harbour";
    Offset = V3 1, 2, 3;
    Hull { Depth = F 4.0; Plates = IA 3 1 2 3; }
    Blob = BIN 3 0A ff 7;
    Curve = FA 2 0.5 1.5;
    Points = V3A 2 (1 2 3) (4 5 6);
    Caption = S "Line one\n" "line two \qquoted\q";
}
/* a template built on another */
properties Destroyer (Vessel) {
    Name = S "destroyer";
    Speed = 30;
    Class = E Class : "Heavy Cruiser";
    Side = Pirate;
    Hull { Depth = 3.5; }
}
)");
    folder.Write("universe/library/zz_patch.props", "properties Vessel { Speed = F 14; Extra = I 7; }\n"
                                                    "properties Destroyer { Crew = I 250; }\n");
    EXPECT_TRUE(library.LoadFiles("universe/library"));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    ASSERT_TRUE(enums.Has("side"));
    EXPECT_TRUE(enums.Find("Side")->Has("Pirate"));
    EXPECT_EQ(enums.Find("Side")->HighestId(), 3);
    EXPECT_EQ(library.Count(), 2);

    EXPECT_STREQ(Value("Vessel", "name").GetString(), "vessel");
    EXPECT_STREQ(Value("Vessel", "Side").GetString(), "Ally");
    EXPECT_EQ(Value("Vessel", "Speed").GetFloat(), 14.0f);
    EXPECT_EQ(Value("Vessel", "Extra").GetInt(), 7);
    EXPECT_EQ(Value("Vessel", "Crew").GetInt(), 100);
    EXPECT_TRUE(Value("Vessel", "Armed").GetBool());
    EXPECT_EQ(Value("Vessel", "Home").RefKind(), kRefShip);
    EXPECT_STREQ(Value("Vessel", "Home").GetRefText(), "Harbour");
    EXPECT_EQ(Value("Vessel", "Offset").GetVector(), (cVector3{1, 2, 3}));
    EXPECT_EQ(Value("Vessel", "hull.depth").GetFloat(), 4.0f);
    EXPECT_EQ(Value("Vessel", "Hull.Plates").GetCount(), 3u);
    EXPECT_EQ(Value("Vessel", "Hull.Plates").GetInts()[2], 3);
    const CPropValue& blob = Value("Vessel", "Blob");
    ASSERT_EQ(blob.GetArraySize(), 3u);
    EXPECT_EQ(std::to_integer<int>(blob.GetArrayData()[0]), 10);
    EXPECT_EQ(std::to_integer<int>(blob.GetArrayData()[1]), 255);
    EXPECT_EQ(std::to_integer<int>(blob.GetArrayData()[2]), 7);
    EXPECT_EQ(Value("Vessel", "Curve").GetFloats()[1], 1.5f);
    EXPECT_EQ(Value("Vessel", "Points").GetCount(), 2u);
    EXPECT_EQ(Value("Vessel", "Points").GetFloats()[3], 4.0f);
    EXPECT_STREQ(Value("Vessel", "Caption").GetString(), "Line one\nline two \"quoted\"");

    // The derived template: the base's values first, then its own, then the later file's.
    EXPECT_STREQ(Value("Destroyer", "Name").GetString(), "destroyer");
    EXPECT_EQ(Value("Destroyer", "Speed").GetFloat(), 30.0f);
    EXPECT_STREQ(Value("Destroyer", "Class").GetString(), "Heavy Cruiser");
    EXPECT_STREQ(Value("Destroyer", "Side").GetString(), "Pirate");
    EXPECT_EQ(Value("Destroyer", "Hull.Depth").GetFloat(), 3.5f);
    EXPECT_EQ(Value("Destroyer", "Hull.Plates").GetCount(), 3u);
    EXPECT_EQ(Value("Destroyer", "Crew").GetInt(), 250);
    EXPECT_STREQ(Value("Destroyer", "Caption").GetString(), Value("Vessel", "Caption").GetString());
    EXPECT_FALSE(library.Find("Destroyer")->HasKey("Extra"));
}

TEST_F(PropTreeLibraryTest, EntriesRecoverFromMissingParts) {
    EXPECT_TRUE(Read(R"(properties T {
        Empty = I ;
        Worded = I word ;
        After = I 5;
        F1 = F 1.5;
        F1 = 2.5;
        F1 = ;
        Two = S "first\n" "second";
        Bare = S unquoted ;
        Commas = V3 1,2,3;
        NoBin = BIN ;
        Ref = RShip "Carrier";
        Ref = "Tender";
        Sub { A = I 1; }
        Sub.B = I 2;
        Sub { C = I 3; }
        Sub.Deep { D = I 4; }
        No.Such { E = I 5; }
    })"));
    const CPropTree& t = *library.Find("T");
    EXPECT_EQ(Value("T", "Empty").GetInt(), 0);
    EXPECT_EQ(Value("T", "Worded").GetInt(), 0);
    EXPECT_FALSE(t.HasKey("word"));
    EXPECT_EQ(Value("T", "After").GetInt(), 5);
    EXPECT_EQ(Value("T", "F1").GetFloat(), 2.5f);
    EXPECT_STREQ(Value("T", "Two").GetString(), "first\nsecond");
    EXPECT_STREQ(Value("T", "Bare").GetString(), "");
    EXPECT_FALSE(t.HasKey("unquoted"));
    EXPECT_EQ(Value("T", "Commas").GetVector(), (cVector3{1, 2, 3}));
    EXPECT_EQ(Value("T", "NoBin").GetArraySize(), 0u);
    EXPECT_EQ(Value("T", "Ref").RefKind(), kRefAny);
    EXPECT_STREQ(Value("T", "Ref").GetRefText(), "Tender");
    EXPECT_EQ(Value("T", "Sub.A").GetInt(), 1);
    EXPECT_EQ(Value("T", "Sub.C").GetInt(), 3);
    EXPECT_TRUE(t.HasKey("Sub.B"));
    EXPECT_TRUE(t.HasKey("Sub.Deep"));
    EXPECT_TRUE(t.HasKey("No.Such"));
    EXPECT_EQ(t.Find("No.Such"), nullptr);
}

TEST_F(PropTreeLibraryTest, BasesAndRedefinitions) {
    EXPECT_TRUE(Read(R"(
        properties Early (Later) { Own = I 1; }
        properties Later { Base = I 2; Shared = I 2; }
        properties Derived (Later) { Shared = I 3; }
        properties Later (Later) { Text = S "kept"; Shared = F 4.5; Base { Now = I 1; } }
    )"));
    EXPECT_TRUE(log.Has("unknown file(2): unknown base Later"));
    EXPECT_FALSE(library.Find("Early")->HasKey("Base"));
    EXPECT_EQ(Value("Derived", "Base").GetInt(), 2);
    EXPECT_EQ(Value("Derived", "Shared").GetInt(), 3);
    // A tree that names itself as its base, a value of a new type, a leaf becoming a subtree.
    EXPECT_STREQ(Value("Later", "Text").GetString(), "kept");
    EXPECT_EQ(Value("Later", "Shared").Type(), kPropFloat);
    EXPECT_EQ(Value("Later", "Base.Now").GetInt(), 1);
}

TEST_F(PropTreeLibraryTest, NumbersRequiredReadZeroForWords) {
    CPropTree tree;
    tree.SetInt("Kept", 9).SetInt("Zeroed", 9);
    const std::string text = "{ Kept = word; Zeroed = I word; New = F text; }";
    cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), "{}=:()");
    EXPECT_TRUE(tree.Parse(lexer, true, nullptr));
    EXPECT_EQ(tree.Find("Kept")->GetInt(), 0);
    EXPECT_EQ(tree.Find("Zeroed")->GetInt(), 0);
    EXPECT_EQ(tree.Find("New")->GetFloat(), 0.0f);
}

// Truncated and malformed texts end with an error naming the file and line, never a hang.
TEST_F(PropTreeLibraryTest, BrokenTextsEndWithAnError) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"properties A {\n x = I 1;\n sub { y = I 2;", "unknown file(3): the text ends inside a properties block"},
        {"properties A { x = S \"never closed ;\n}", "unknown file(2): the text ends inside a properties block"},
        {"enum Side { Ally = 0\n", "unknown file(2): the text ends inside the enum block"},
        {"stray Name { a = b; c { d }\n", "unknown file(2): the text ends inside a skipped block"},
        {"properties A { x = FA 5 1 2", "unknown file(1): the text ends inside a properties block"},
        {"properties A { x = BIN 9", "unknown file(1): the text ends inside a properties block"},
        {"properties A (", "unknown file(1): the text ends inside a properties block"},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_FALSE(Read(c.text)) << c.text;
        EXPECT_TRUE(log.Has(c.error)) << c.text << " gave " << (log.Lines().empty() ? "" : log.Lines().back());
    }
    // Words outside blocks are passed over, reported once per run.
    log.Clear();
    EXPECT_TRUE(Read("stray words\nproperties B { }"));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"unknown file(1): unexpected word stray"});
    EXPECT_TRUE(library.Has("B"));
    // What was read before the end stays.
    EXPECT_EQ(Value("A", "x").GetCount(), 0u);
}

TEST_F(PropTreeLibraryTest, NestingIsCapped) {
    auto nested = [](int depth) {
        std::string text = "properties Deep ";
        for (int i = 1; i < depth; ++i)
            text += "{ n" + std::to_string(i) + " ";
        text += "{ leaf = I 1; ";
        for (int i = 0; i < depth; ++i)
            text += "} ";
        return text;
    };
    EXPECT_TRUE(Read(nested(kMaxPropBlockDepth)));
    std::string path;
    for (int i = 1; i < kMaxPropBlockDepth; ++i)
        path += "n" + std::to_string(i) + ".";
    EXPECT_EQ(Value("Deep", (path + "leaf").c_str()).GetInt(), 1);

    EXPECT_FALSE(Read(nested(kMaxPropBlockDepth + 1)));
    EXPECT_TRUE(log.Has("unknown file(1): blocks nested too deep"));
    EXPECT_FALSE(Read(nested(100000)));
}

TEST_F(PropTreeLibraryTest, ArrayCountsAreCapped) {
    EXPECT_TRUE(Read("properties A { big = IA 2000000000 ; neg = FA -5 ; }"));
    EXPECT_TRUE(log.Has("unknown file(1): array count 2000000000 above the limit of 1048576"));
    EXPECT_TRUE(log.Has("unknown file(1): negative array count"));
    EXPECT_EQ(Value("A", "big").GetCount(), kMaxPropArrayCount);
    EXPECT_EQ(Value("A", "big").GetInts()[kMaxPropArrayCount - 1], 0);
    EXPECT_EQ(Value("A", "neg").GetCount(), 0u);
}

TEST_F(PropTreeLibraryTest, UnknownEnumerationsAndFilesAreReported) {
    EXPECT_TRUE(Read("enum Side { Ally = 0 }\n"
                     "properties A { a = E Side : Enemy; b = E Nation : Ally; c = E Side : Ally; c = E Side : Foe; }"));
    EXPECT_TRUE(log.Has("unknown file(2): unknown enumerator Enemy"));
    EXPECT_TRUE(log.Has("unknown file(2): unknown enumeration Nation"));
    EXPECT_TRUE(log.Has("unknown file(2): unknown enumerator Foe"));
    EXPECT_FALSE(library.Find("A")->HasKey("a"));
    EXPECT_FALSE(library.Find("A")->HasKey("b"));
    EXPECT_STREQ(Value("A", "c").GetString(), "Ally");

    EXPECT_FALSE(library.Load("universe/library/missing.props"));
    EXPECT_TRUE(log.Has("universe/library/missing.props: the property file cannot be opened"));
}

TEST_F(PropTreeLibraryTest, ScriptTableEnumerations) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString("Ranks = { {Name = 'Private'}, {Name = 'Sergeant'} }"), 0);
    enums.SetScriptContext(&context);
    EXPECT_TRUE(Read("properties A { r = LUA_S Ranks : Sergeant; m = LUA_S Missing : Any; }\n"
                     "properties A { r = LUA_S Ranks : Private; e = E Ranks : Sergeant; }"));
    const CPropValue& rank = Value("A", "r");
    EXPECT_EQ(rank.GetEnumId(), 1);
    EXPECT_STREQ(rank.GetEnum()->Kind().CStr(), "LUA_S");
    EXPECT_TRUE(enums.Has("Missing"));
    EXPECT_EQ(enums.Find("Missing")->Count(), 0);
    EXPECT_FALSE(library.Find("A")->HasKey("m"));
    EXPECT_TRUE(log.Has("unknown file(1): unknown enumerator Any"));
    // An E value may name any registered enumeration, whatever filled it.
    EXPECT_EQ(Value("A", "e").GetEnumId(), 2);

    cTextMemoryWriter stream(4);
    CPropTree::WriteValue("r", rank, stream);
    EXPECT_EQ(std::string(stream.GetText().get()), "r = LUA_S Ranks : Private  ;\r\n");
}

} // namespace
