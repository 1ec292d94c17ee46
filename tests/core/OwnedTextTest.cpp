#include "core/OwnedText.h"

#include <gtest/gtest.h>

#include <string>

TEST(OwnedText, BorrowsOwnsAndHandsOver) {
    const char* borrowed = "kept by the caller";
    OwnedText loan(borrowed);
    EXPECT_EQ(loan.Text(), borrowed);
    EXPECT_FALSE(loan.IsOwned());

    char source[] = "copied";
    OwnedText copy = OwnedText::Copy(source);
    source[0] = 'X';
    EXPECT_TRUE(copy.IsOwned());
    EXPECT_EQ(std::string(copy.Text()), "copied");

    OwnedText taken(std::move(copy));
    EXPECT_TRUE(taken.IsOwned());
    EXPECT_EQ(std::string(taken.Text()), "copied");
    EXPECT_FALSE(copy.IsOwned()); // NOLINT(bugprone-use-after-move): the source is left empty
    EXPECT_EQ(copy.Text(), nullptr);

    taken = std::move(loan); // the owned copy is freed, the loan moves over
    EXPECT_EQ(taken.Text(), borrowed);
    EXPECT_FALSE(taken.IsOwned());
    EXPECT_EQ(OwnedText::Copy(nullptr).Text(), nullptr);
}
