#include "script/proptree/PropTree.h"
#include "core/NameHashTable64.h"
#include "core/text/TextLexer.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "script/proptree/Enum.h"
#include "script/proptree/PropText.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The children's names in table order.
std::vector<std::string> Names(const CPropTree& tree) {
    std::vector<std::string> names;
    tree.GetChildren().ForEach([&](const CPropTree::Children::Entry& entry) { names.push_back(entry.name.CStr()); });
    return names;
}

TEST(PropTree, FindsByDottedPathWithoutCase) {
    CPropTree tree;
    auto terrain = std::make_unique<CPropTree>();
    terrain->SetString("g_StaticShadowTexture", "shadow.dds");
    tree.SetTree("g_Terrain", std::move(terrain)).SetInt("Type", 3);

    ASSERT_NE(tree.Find("type"), nullptr);
    EXPECT_EQ(tree.Find("TYPE")->GetInt(), 3);
    EXPECT_STREQ(tree.Find("G_TERRAIN.g_staticshadowtexture")->GetString(), "shadow.dds");
    EXPECT_EQ(tree.Find("Type.x"), nullptr);
    EXPECT_EQ(tree.Find("g_Terrain.missing"), nullptr);
    EXPECT_EQ(CPropTree().Find("Type"), nullptr);

    // Two dots in a row look for an empty name inside the subtree.
    auto unnamed = std::make_unique<CPropTree>();
    unnamed->SetInt("x", 7);
    tree.Find("g_Terrain")->GetTree()->SetTree("", std::move(unnamed));
    ASSERT_NE(tree.Find("g_Terrain..x"), nullptr);
    EXPECT_EQ(tree.Find("g_Terrain..x")->GetInt(), 7);

    // A setter takes a dotted name as it stands; the same path then looks inside the subtree.
    tree.SetInt("g_Terrain.Depth", 5);
    EXPECT_TRUE(tree.HasKey("g_terrain.depth"));
    EXPECT_EQ(tree.Find("g_Terrain.Depth"), nullptr);
}

TEST(PropTree, ReplacingANameKeepsItsFirstSpellingAndTakesANewOrderNumber) {
    CPropTree tree;
    tree.SetInt("Speed", 1).SetInt("Health", 2);
    EXPECT_EQ(tree.Find("Speed")->Order(), 0);
    tree.SetFloat("SPEED", 2.5f);
    ASSERT_EQ(tree.Count(), 2);
    const CPropValue* speed = tree.Find("speed");
    EXPECT_EQ(speed->Type(), kPropFloat);
    EXPECT_EQ(speed->GetFloat(), 2.5f);
    EXPECT_STREQ(speed->GetName(), "Speed");
    EXPECT_EQ(speed->Order(), 2);
}

TEST(PropTree, CloneIsDeepAndKeepsOrderNumbers) {
    CPropTree tree;
    tree.SetInt("a", 1).SetString("Name", "boat");
    auto inner = std::make_unique<CPropTree>();
    inner->SetVector("pos", 1, 2, 3);
    tree.SetTree("x", std::move(inner));

    std::unique_ptr<CPropTree> copy = tree.Clone();
    EXPECT_EQ(Names(*copy).size(), 3u);
    for (const char* name : {"a", "Name", "x"})
        EXPECT_EQ(copy->Find(name)->Order(), tree.Find(name)->Order()) << name;
    EXPECT_EQ(copy->Find("x")->GetTree()->ParentValue(), copy->Find("x"));
    EXPECT_STREQ(copy->Find("x.pos")->GetPath().CStr(), "x.pos");

    copy->Find("x")->GetTree()->SetInt("pos", 0);
    copy->Find("Name")->SetText("ship");
    EXPECT_EQ(tree.Find("x.pos")->Type(), kPropVector);
    EXPECT_STREQ(tree.Find("Name")->GetString(), "boat");

    // A clone counts its own additions from 0 again.
    copy->SetInt("new", 1);
    EXPECT_EQ(copy->Find("new")->Order(), 0);
}

TEST(PropTree, EqualityOfValues) {
    CPropTree a, b;
    int object = 0, other = 0;
    a.SetRef("r", "Carrier", nullptr, kRefShip).SetString("s", "Text").SetFloat("f", 1.5f);
    b.SetRef("r", "CARRIER", nullptr, kRefAny).SetString("s", "text").SetFloat("f", 1.5f);
    EXPECT_TRUE(a.Find("r")->Equals(*b.Find("r")));
    EXPECT_FALSE(a.Find("s")->Equals(*b.Find("s")));
    EXPECT_TRUE(a.Find("f")->Equals(*b.Find("f")));

    a.Find("r")->SetTarget(&object);
    EXPECT_FALSE(a.Find("r")->Equals(*b.Find("r")));
    b.Find("r")->SetTarget(&other);
    EXPECT_FALSE(a.Find("r")->Equals(*b.Find("r")));
    b.Find("r")->SetTarget(&object);
    EXPECT_TRUE(a.Find("r")->Equals(*b.Find("r")));

    const int32_t ints[] = {1, 2, 3};
    a.SetIntArray("ia", ints, 3).SetTree("t", nullptr);
    b.SetIntArray("ia", ints, 2).SetTree("t", nullptr);
    EXPECT_FALSE(a.Find("ia")->Equals(*b.Find("ia")));
    EXPECT_FALSE(a.Find("t")->Equals(*b.Find("t")));
    b.SetIntArray("ia", ints, 3);
    EXPECT_TRUE(a.Find("ia")->Equals(*b.Find("ia")));
}

TEST(PropTree, RemoveEqualRemoveCommonAndPrune) {
    CPropTree tree;
    auto inner = std::make_unique<CPropTree>();
    inner->SetInt("one", 1).SetInt("two", 2);
    tree.SetTree("sub", std::move(inner)).SetString("name", "x").SetBool("flag", true);

    std::unique_ptr<CPropTree> same = tree.Clone();
    same->RemoveEqual(tree);
    EXPECT_EQ(same->Count(), 0);

    std::unique_ptr<CPropTree> changed = tree.Clone();
    changed->Find("sub.two")->SetInt(3);
    changed->RemoveEqual(tree);
    EXPECT_EQ(Names(*changed), std::vector<std::string>{"sub"});
    EXPECT_EQ(Names(*changed->Find("sub")->GetTree()), std::vector<std::string>{"two"});

    std::unique_ptr<CPropTree> common = tree.Clone();
    CPropTree other;
    other.SetInt("name", 5).SetBool("flag", false);
    common->RemoveCommon(other);
    EXPECT_TRUE(common->HasKey("name"));
    EXPECT_FALSE(common->HasKey("flag"));

    std::unique_ptr<CPropTree> pruned = tree.Clone();
    CPropTree reference;
    auto refInner = std::make_unique<CPropTree>();
    refInner->SetInt("two", 0);
    reference.SetTree("sub", std::move(refInner)).SetInt("flag", 0);
    pruned->Prune(reference);
    EXPECT_EQ(pruned->Count(), 2);
    EXPECT_EQ(Names(*pruned->Find("sub")->GetTree()), std::vector<std::string>{"two"});
    pruned->Prune(CPropTree());
    EXPECT_EQ(pruned->Count(), 0);
}

TEST(PropTree, OperationsOfATreeWithItselfAreHarmless) {
    CPropTree tree;
    auto inner = std::make_unique<CPropTree>();
    inner->SetString("text", "inner text");
    tree.SetTree("sub", std::move(inner)).SetString("text", "outer text").SetFloat("nan", std::nanf(""));

    tree.MergeFrom(tree, false);
    tree.CopyValuesFrom(tree);
    tree.Assign(tree);
    tree.Prune(tree);
    EXPECT_STREQ(tree.Find("text")->GetString(), "outer text");
    EXPECT_STREQ(tree.Find("sub.text")->GetString(), "inner text");
    EXPECT_EQ(tree.Count(), 3);

    // Everything but the value that differs from itself equals itself.
    std::unique_ptr<CPropTree> copy = tree.Clone();
    copy->RemoveEqual(*copy);
    EXPECT_EQ(Names(*copy), std::vector<std::string>{"nan"});
    tree.RemoveCommon(tree);
    EXPECT_EQ(tree.Count(), 0);
}

TEST(PropTree, MergeFromAddsRecursesAndOverwrites) {
    CPropTree base;
    auto baseInner = std::make_unique<CPropTree>();
    baseInner->SetInt("depth", 10).SetInt("width", 4);
    base.SetTree("hull", std::move(baseInner)).SetString("name", "base").SetInt("speed", 20).SetFloat("kind", 1.0f);

    CPropTree tree;
    auto inner = std::make_unique<CPropTree>();
    inner->SetInt("depth", 1);
    tree.SetTree("hull", std::move(inner)).SetString("name", "own").SetString("kind", "text");

    std::unique_ptr<CPropTree> kept = tree.Clone();
    kept->MergeFrom(base, true);
    EXPECT_STREQ(kept->Find("name")->GetString(), "own");
    EXPECT_EQ(kept->Find("hull.depth")->GetInt(), 1);
    EXPECT_EQ(kept->Find("hull.width")->GetInt(), 4);
    EXPECT_EQ(kept->Find("speed")->Order(), base.Find("speed")->Order());
    EXPECT_EQ(kept->Find("kind")->Type(), kPropString);

    tree.MergeFrom(base, false);
    EXPECT_STREQ(tree.Find("name")->GetString(), "base");
    EXPECT_EQ(tree.Find("hull.depth")->GetInt(), 10);
    EXPECT_EQ(tree.Find("speed")->GetInt(), 20);
    // A base value of another type replaces the value.
    EXPECT_EQ(tree.Find("kind")->Type(), kPropFloat);

    // Copying values fills only the names present with the same type.
    CPropTree slots;
    slots.SetInt("speed", 0).SetInt("name", 0);
    slots.CopyValuesFrom(base);
    EXPECT_EQ(slots.Find("speed")->GetInt(), 20);
    EXPECT_EQ(slots.Find("name")->Type(), kPropInt);
    EXPECT_EQ(slots.Count(), 2);
}

void* ResolveAllButHealth(const char* text, void* user) {
    static int object;
    auto* asked = static_cast<std::vector<std::string>*>(user);
    asked->push_back(text);
    return std::strcmp(text, "health target") == 0 ? nullptr : &object;
}

TEST(PropTree, ResolveReferencesStopsAtTheFirstFailureOfALevel) {
    // Table order: "health" (bucket 7) before "speed" (43) before "x" (57).
    CPropTree tree;
    auto inner = std::make_unique<CPropTree>();
    inner->SetRef("Name", "inner target", nullptr, kRefAny);
    tree.SetRef("speed", "speed target", nullptr, kRefShip)
        .SetRef("health", "health target", nullptr, kRefAny)
        .SetTree("x", std::move(inner));
    ASSERT_EQ(Names(tree), (std::vector<std::string>{"health", "speed", "x"}));

    std::vector<std::string> asked;
    EXPECT_FALSE(tree.ResolveReferences(ResolveAllButHealth, &asked));
    EXPECT_EQ(asked, (std::vector<std::string>{"health target", "inner target"}));
    EXPECT_FALSE(tree.Find("speed")->IsResolvedRef());
    EXPECT_TRUE(tree.Find("x.Name")->IsResolvedRef());
}

TEST(PropTree, NamesPathsAndOrder) {
    CPropTree tree;
    auto inner = std::make_unique<CPropTree>();
    inner->SetInt("leaf", 1);
    tree.SetInt("b", 1).SetTree("outer", std::move(inner)).SetInt("a", 2);

    CPropValue* leaf = tree.Find("outer.leaf");
    EXPECT_STREQ(leaf->GetPath().CStr(), "outer.leaf");
    EXPECT_STREQ(tree.Find("outer")->GetTree()->GetName(), "outer");
    EXPECT_EQ(tree.GetName(), nullptr);
    CPropValue loose;
    EXPECT_STREQ(loose.GetPath().CStr(), "");

    std::vector<CPropValue*> ordered;
    EXPECT_EQ(tree.GetValuesInOrder(ordered), 3);
    EXPECT_STREQ(ordered[0]->GetName(), "b");
    EXPECT_STREQ(ordered[2]->GetName(), "a");

    EXPECT_TRUE(tree.RenameChild("B", "b"));
    EXPECT_FALSE(tree.RenameChild("b", "A"));
    EXPECT_FALSE(tree.RenameChild("missing", "c"));
    EXPECT_TRUE(tree.Find("b")->Rename("Renamed"));
    EXPECT_STREQ(tree.Find("renamed")->GetName(), "Renamed");
    EXPECT_FALSE(tree.HasKey("b"));

    EXPECT_TRUE(tree.RemoveValue(tree.Find("renamed")));
    EXPECT_FALSE(tree.RemoveValue(leaf));
    EXPECT_TRUE(tree.RemoveProperty("A"));
    EXPECT_FALSE(tree.Remove("a"));
    EXPECT_EQ(Names(tree), std::vector<std::string>{"outer"});
}

// A tree of more names than its table keeps in chains alone: names found without case through
// the index, removals and renames taking entries out of the middle of their chains, and the walk
// still in chain order (bucket by bucket, the newest name of a bucket first).
TEST(PropTree, ALargeTreeFindsRemovesAndRenamesInChainOrder) {
    using Table = NameHashTable64<CPropTree::Children::Entry>;
    CPropTree tree;
    std::vector<std::vector<std::string>> chains(Table::kBucketCount);
    const auto add = [&](const std::string& name) {
        auto& chain = chains[Table::Hash(name.c_str(), static_cast<int32_t>(name.size()))];
        chain.insert(chain.begin(), name);
    };
    const auto drop = [&](const std::string& name) {
        auto& chain = chains[Table::Hash(name.c_str(), static_cast<int32_t>(name.size()))];
        chain.erase(std::find(chain.begin(), chain.end(), name));
    };
    for (int i = 0; i < 300; ++i) {
        tree.SetInt(("Value" + std::to_string(i)).c_str(), i);
        add("Value" + std::to_string(i));
    }
    for (int i = 0; i < 300; i += 3) {
        ASSERT_TRUE(tree.Remove(("VALUE" + std::to_string(i)).c_str())) << i;
        drop("Value" + std::to_string(i));
    }
    for (int i = 1; i < 300; i += 7) {
        if (i % 3 == 0) continue; // removed above
        ASSERT_TRUE(tree.RenameChild(("value" + std::to_string(i)).c_str(), ("Other" + std::to_string(i)).c_str()));
        drop("Value" + std::to_string(i));
        add("Other" + std::to_string(i));
    }
    std::vector<std::string> expected;
    for (const auto& chain : chains)
        expected.insert(expected.end(), chain.begin(), chain.end());
    EXPECT_EQ(Names(tree), expected);
    EXPECT_EQ(tree.Count(), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(tree.Find("value3"), nullptr);
    EXPECT_EQ(tree.Find("value8"), nullptr);
    ASSERT_NE(tree.Find("OTHER8"), nullptr);
    EXPECT_EQ(tree.Find("OTHER8")->GetInt(), 8);
    EXPECT_EQ(tree.Find("vALUE299")->GetInt(), 299);
}

// Values given again with another type word keep the spelling they were listed under first, in
// a block long enough for its tree to look names up through the index, and in a subtree by path.
TEST(PropTree, RetypedValuesOfALongBlockKeepTheirFirstSpelling) {
    std::string text = "{ Inner { Depth = I 1; } ";
    for (int i = 0; i < 100; ++i)
        text += "Value" + std::to_string(i) + " = I " + std::to_string(i) + "; ";
    for (int i = 0; i < 100; ++i)
        text += "VALUE" + std::to_string(i) + " = F " + std::to_string(i) + ".5; ";
    text += "inner.DEPTH = S deep; }";
    cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), "{}=:()");
    CPropTree tree;
    ASSERT_TRUE(tree.Parse(lexer, true, nullptr));
    ASSERT_EQ(tree.Count(), 101);
    for (int i = 0; i < 100; ++i) {
        const CPropValue* value = tree.Find(("value" + std::to_string(i)).c_str());
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(value->Type(), kPropFloat) << i;
        EXPECT_STREQ(value->GetName(), ("Value" + std::to_string(i)).c_str());
    }
    const CPropValue* depth = tree.Find("Inner.Depth");
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->Type(), kPropString);
    EXPECT_STREQ(depth->GetName(), "Depth");
}

TEST(PropTree, ValueTypesAndTheirEmptyForms) {
    CEnum colours;
    colours.Add("Red", 5);
    colours.Add("Blue", 2);
    CPropValue value(kPropString);
    EXPECT_EQ(value.GetTextData(), nullptr);
    value.SetText("text");
    value.SetType(kPropEnum, &colours);
    EXPECT_EQ(value.GetEnumId(), 2);
    EXPECT_STREQ(value.GetString(), "Blue");
    value.SetText("red");
    EXPECT_EQ(value.GetEnumId(), 5);
    value.SetText("Green");
    EXPECT_EQ(value.GetEnumId(), 5);
    value.SetInt(7);
    EXPECT_EQ(value.GetString(), nullptr);

    value.SetType(kPropTree, nullptr);
    ASSERT_NE(value.GetTree(), nullptr);
    EXPECT_EQ(value.GetTree()->ParentValue(), &value);
    value.SetType(kPropFloatArray, nullptr);
    EXPECT_NE(value.GetArrayData(), nullptr);
    EXPECT_EQ(value.GetCount(), 0u);

    CPropTree tree;
    cMatrix4 matrix;
    matrix.m[3][0] = 9.0f;
    tree.SetMatrix("m", matrix).SetEnum("c", &colours, "blue").SetEnum("none", &colours, "Green");
    EXPECT_EQ(tree.Find("m")->GetCount(), 16u);
    EXPECT_EQ(tree.Find("m")->GetFloats()[12], 9.0f);
    EXPECT_EQ(tree.Find("c")->GetEnumId(), 2);
    EXPECT_FALSE(tree.HasKey("none"));
}

TEST(PropTree, LoadsScriptTables) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString("t = {n = print, i = 3, f = 2.5, b = true, s = 'text', big = 1e10,"
                               "     sub = {a = 1, deeper = {b = false}}, [1] = 7, [2.5] = 'half'}"),
              0);
    CPropTree tree;
    tree.SetString("n", "old").SetString("I", "old");
    EXPECT_TRUE(tree.LoadScriptTable(context.Globals().Field("t")));
    EXPECT_FALSE(tree.HasKey("n"));
    EXPECT_EQ(tree.Find("i")->Type(), kPropInt);
    EXPECT_EQ(tree.Find("i")->GetInt(), 3);
    // The old property goes first, so the key's own spelling names the new one.
    EXPECT_STREQ(tree.Find("i")->GetName(), "i");
    EXPECT_EQ(tree.Find("f")->GetFloat(), 2.5f);
    EXPECT_TRUE(tree.Find("b")->GetBool());
    EXPECT_STREQ(tree.Find("s")->GetString(), "text");
    EXPECT_EQ(tree.Find("sub.a")->GetInt(), 1);
    EXPECT_FALSE(tree.Find("sub.deeper.b")->GetBool());
    EXPECT_EQ(tree.Find("1")->GetInt(), 7);
    EXPECT_TRUE(tree.HasKey("2.5"));
    EXPECT_EQ(context.GetTop(), 0);
}

TEST(PropTree, ScriptTablesInsideThemselvesEnd) {
    cDebugLogCapture log;
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString("loop = {v = 1}; loop.a = loop; loop.b = loop\n"
                               "deep = {}; local t = deep; for i = 1, 100 do t.next = {}; t = t.next end"),
              0);
    CPropTree looped;
    EXPECT_FALSE(looped.LoadScriptTable(context.Globals().Field("loop")));
    EXPECT_EQ(looped.Find("v")->GetInt(), 1);
    EXPECT_FALSE(looped.HasKey("a"));
    EXPECT_TRUE(log.Has("CPropTree::LoadScriptTable: table a nested too deep or inside itself"));

    CPropTree deep;
    EXPECT_FALSE(deep.LoadScriptTable(context.Globals().Field("deep")));
    std::string path = "next";
    for (int i = 1; i < kMaxPropBlockDepth - 1; ++i)
        path += ".next";
    EXPECT_NE(deep.Find(path.c_str()), nullptr);
    EXPECT_EQ(deep.Find((path + ".next").c_str()), nullptr);
    EXPECT_EQ(context.GetTop(), 0);
}

} // namespace
