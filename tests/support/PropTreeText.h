#pragma once
// A property tree parsed from text in the game's "name = value" notation; a parse failure fails the
// test.
#include "core/text/TextLexer.h"
#include "script/proptree/PropTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

inline std::unique_ptr<CPropTree> Tree(const std::string& text) {
    auto tree = std::make_unique<CPropTree>();
    cTextLexer lexer(text.c_str(), static_cast<int32_t>(text.size()), "{}=:()");
    EXPECT_TRUE(tree->Parse(lexer, false, nullptr));
    return tree;
}
