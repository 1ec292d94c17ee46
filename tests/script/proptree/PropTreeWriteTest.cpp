#include "core/text/TextLexer.h"
#include "core/text/TextWriter.h"
#include "script/proptree/EnumLibrary.h"
#include "script/proptree/PropTreeLibrary.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Line(const char* name, const CPropValue& value) {
    cTextMemoryWriter stream(4);
    CPropTree::WriteValue(name, value, stream);
    return std::string(stream.GetText().get(), stream.Total());
}

std::string Body(const CPropTree& tree, const CPropTree* base = nullptr) {
    cTextMemoryWriter stream(4);
    tree.WriteDiff(stream, base);
    return std::string(stream.GetText().get(), stream.Total());
}

TEST(PropTreeWrite, ValueLines) {
    CEnum colours;
    colours.SetName("Colour");
    colours.Add("Dark Red", 1);
    colours.Add("Blue", 2);
    int object = 0;
    const uint8_t bytes[17] = {0x0A, 0xFF, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10};
    const float floats[5] = {0.5f, -1.0f, 2.25f, 3.0f, 4.0f};
    const int32_t ints[2] = {-7, 123};
    const cVector3 points[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};

    CPropTree tree;
    tree.SetInt("i", -12)
        .SetFloat("f", 12.5f)
        .SetString("s", "one\ntwo \"q\" \\")
        .SetString("end", "last\n")
        .SetBool("b", false)
        .SetEnum("blue", &colours, "Blue")
        .SetEnum("dark", &colours, "Dark Red")
        .SetRef("r", "Carrier", nullptr, kRefPlaneShip)
        .SetRef("resolved", "Carrier", &object, kRefAny)
        .SetVector("v", 1, -2, 0.25f)
        .SetBinary("bin", bytes, 17)
        .SetFloatArray("fa", floats, 5)
        .SetIntArray("ia", ints, 2)
        .SetVec3Array("v3a", points, 3)
        .SetFloatArray("empty", nullptr, 0);
    tree.AddValue("nothing", std::make_unique<CPropValue>(kPropString));

    struct Case {
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        {"i", "i = I -12 ;\r\n"},
        {"f", "f = F 12.5000 ;\r\n"},
        {"s", "s = S \"one\\n\"\r\n    \"two \\qq\\q \\\\\" ;\r\n"},
        {"end", "end = S \"last\\n\"\r\n    \"\" ;\r\n"},
        {"nothing", "nothing = S  ;\r\n"},
        {"b", "b = B false ;\r\n"},
        {"blue", "blue = E Colour : Blue  ;\r\n"},
        {"dark", "dark = E Colour :\"Dark Red\" ;\r\n"},
        {"r", "r = RPlnShp \"Carrier\" ;\r\n"},
        {"resolved", "resolved = R \"\" ;\r\n"},
        {"v", "v = V3 1.0000 -2.0000 0.2500 ;\r\n"},
        {"bin", "bin = BIN 17\r\n    0A FF 07 00 00 00 00 00 00 00 00 00 00 00 00 00 \r\n    10  ;\r\n"},
        {"fa", "fa = FA 5\r\n    0.5000000 -1.0000000 2.2500000 3.0000000 \r\n    4.0000000  ;\r\n"},
        {"ia", "ia = IA 2\r\n             -7         123  ;\r\n"},
        {"v3a", "v3a = V3A 3\r\n    (1.0000000, 2.0000000, 3.0000000) (4.0000000, 5.0000000, 6.0000000) \r\n"
                "    (7.0000000, 8.0000000, 9.0000000)  ;\r\n"},
        {"empty", "empty = FA 0 ;\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Line(c.name, *tree.Find(c.name)), c.line) << c.name;
}

TEST(PropTreeWrite, ChildrenByNameBytesAndDiffs) {
    CPropTree tree;
    auto inner = std::make_unique<CPropTree>();
    inner->SetInt("x", 1);
    tree.SetInt("beta", 1).SetInt("Beta2", 2).SetInt("alpha", 3).SetTree("Sub", std::move(inner));
    EXPECT_EQ(Body(tree), " {\r\n"
                          "    Beta2 = I 2 ;\r\n"
                          "    \"Sub\" {\r\n"
                          "        x = I 1 ;\r\n"
                          "    }\r\n"
                          "    alpha = I 3 ;\r\n"
                          "    beta = I 1 ;\r\n"
                          "}\r\n");

    std::unique_ptr<CPropTree> copy = tree.Clone();
    EXPECT_EQ(Body(*copy, &tree), " {\r\n    \"Sub\" {\r\n    }\r\n}\r\n");
    copy->Find("Sub.x")->SetInt(5);
    copy->SetString("new", "text");
    EXPECT_EQ(Body(*copy, &tree),
              " {\r\n    \"Sub\" {\r\n        x = I 5 ;\r\n    }\r\n    new = S \"text\" ;\r\n}\r\n");
}

TEST(PropTreeWrite, DisplayTexts) {
    CEnum sides;
    sides.Add("Ally", 0);
    CPropTree tree;
    const float three[3] = {1, 2, 3};
    tree.SetRef("r", "", nullptr, kRefAny)
        .SetRef("named", "Dock", nullptr, kRefAny)
        .SetFloatArray("fa", three, 3)
        .SetFloat("f", 2.345f)
        .SetVector("v", 1, 2, 3)
        .SetBinary("bin", three, 12)
        .SetEnum("e", &sides, 0)
        .SetEnum("unknown", &sides, 4)
        .SetTree("t", nullptr);
    tree.AddValue("nothing", std::make_unique<CPropValue>(kPropString));
    struct Case {
        const char* name;
        bool has;
        const char* text;
    };
    const Case cases[] = {
        {"r", true, "(none)"},  {"named", true, "Dock"},         {"fa", true, "(floatarray count=3)"},
        {"f", true, "2.35"},    {"v", true, "1.00, 2.00, 3.00"}, {"bin", true, "(bin 12 bytes)"},
        {"e", true, "Ally"},    {"unknown", false, ""},          {"t", true, ""},
        {"nothing", false, ""},
    };
    for (const Case& c : cases) {
        cString text;
        EXPECT_EQ(tree.Find(c.name)->GetText(text), c.has) << c.name;
        EXPECT_STREQ(text.CStr(), c.text) << c.name;
    }
}

TEST(PropTreeWrite, WrittenTreesReadBack) {
    CEnumLibrary enums;
    CPropTreeLibrary library;
    auto ranks = std::make_unique<CEnum>();
    ranks->SetName("Rank");
    ranks->Add("Captain", 4);
    ranks->Add("First Mate", 3);
    CEnum* rank = enums.Add("Rank", std::move(ranks));

    const uint8_t bytes[20] = {0, 1, 2, 0x7F, 0x80, 0xFF, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 200, 100, 50};
    const float floats[6] = {0.1f, -2.5f, 1e6f, 3.0e-4f, 7.125f, 65536.0f};
    const int32_t ints[5] = {INT32_MIN, -1, 0, 1, INT32_MAX};
    const cVector3 points[3] = {{0.5f, 1.5f, -2.5f}, {10, 20, 30}, {-0.25f, 0, 4}};
    auto hull = std::make_unique<CPropTree>();
    hull->SetFloat("Depth", 4.5f).SetString("Lines", "first line\nsecond \"quoted\" \\ line\n");
    auto deck = std::make_unique<CPropTree>();
    deck->SetInt("Guns", 6);
    hull->SetTree("Deck", std::move(deck));
    CPropTree tree;
    tree.SetInt("Crew", -250)
        .SetFloat("Speed", 31.25f)
        .SetString("Name", "The \"Ship\"")
        .SetString("Empty", "")
        .SetBool("Armed", true)
        .SetEnum("Rank", rank, "First Mate")
        .SetEnum("Boss", rank, "Captain")
        .SetRef("Home", "Home Port", nullptr, kRefLandPlaneShip)
        .SetRef("Path", "", nullptr, kRefPath)
        .SetVector("Offset", -1.5f, 0.0625f, 1000.0f)
        .SetBinary("Blob", bytes, 20)
        .SetFloatArray("Curve", floats, 6)
        .SetIntArray("Ids", ints, 5)
        .SetVec3Array("Points", points, 3)
        .SetIntArray("None", nullptr, 0)
        .SetTree("Hull", std::move(hull));

    cTextMemoryWriter stream(4);
    stream.Print("properties Written");
    tree.Write(stream);
    const std::string text(stream.GetText().get(), stream.Total());
    cDebugLogCapture log;
    cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), "{}=:()");
    ASSERT_TRUE(library.Read(lexer)) << text;
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    const CPropTree* read = library.Find("Written");
    ASSERT_NE(read, nullptr);

    // Every value comes back equal, and nothing else comes back.
    std::unique_ptr<CPropTree> left = read->Clone();
    left->RemoveEqual(tree);
    EXPECT_EQ(left->Count(), 0) << text;
    std::unique_ptr<CPropTree> original = tree.Clone();
    original->RemoveEqual(*read);
    EXPECT_EQ(original->Count(), 0) << text;
}

TEST(PropTreeWrite, Dump) {
    CPropTree tree;
    auto inner = std::make_unique<CPropTree>();
    inner->SetFloat("f", 1.5f);
    tree.SetInt("a", 1).SetTree("x", std::move(inner)).SetRef("health", "Dock", nullptr, kRefAny);
    std::string out;
    tree.Dump(0, out);
    EXPECT_EQ(out, "PropTree {\n"
                   "    health [2]= ref [Dock];\n"
                   "    a [0]= 1;\n"
                   "    x [1]= PropTree {\n"
                   "        f [0]= 1.500000;\n"
                   "        }\n\n"
                   "    }\n\n");
}

} // namespace
