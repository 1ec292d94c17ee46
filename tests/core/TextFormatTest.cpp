#include "core/text/TextFormat.h"
#include "core/String.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(TextFormat, DateTextsPerLanguage) {
    struct Case {
        const char* language;
        const char* text;
    };
    const Case cases[] = {
        {"german", "5. |globals.date_mar| 2009"},
        {"GERMAN", "5. |globals.date_mar| 2009"},
        {"english", "globals.date_mar| 5, 2009"},
        {"", "globals.date_mar| 5, 2009"},
        {"french", "5| |globals.date_mar|. 2009"},
        {"Italian", "5| |globals.date_mar|. 2009"},
        {"spanish", "5| |.de |globals.date_mar| |.de |2009"},
    };
    cString out;
    for (const Case& c : cases) {
        FormatDate(out, 2009, 3, 5, c.language);
        EXPECT_STREQ(out.CStr(), c.text) << c.language;
    }
    FormatDate(out, 2010, 12, 31, "english");
    EXPECT_STREQ(out.CStr(), "globals.date_dec| 31, 2010");
    FormatDate(out, 2010, 13, 1, "english"); // no month 13: no key, and no read past the list
    EXPECT_STREQ(out.CStr(), "| 1, 2010");

    SetLanguageSource([] { return cString("German"); });
    FormatDate(out, 2009, 3, 5);
    EXPECT_STREQ(out.CStr(), "5. |globals.date_mar| 2009");
    SetLanguageSource(nullptr);
    FormatDate(out, 2009, 3, 5);
    EXPECT_STREQ(out.CStr(), "globals.date_mar| 5, 2009");
}

TEST(TextFormat, FormatTextBufferPerThread) {
    EXPECT_EQ(std::string(FormatText("%s", std::string(2000, 'x').c_str())).size(), 1023u);
    // Each thread formats its own number over and over and checks it was never overwritten.
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 20000; ++i) {
                const char* text = FormatText("thread %d round %d", t, i);
                if (std::string(text) != "thread " + std::to_string(t) + " round " + std::to_string(i)) ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}

TEST(TextFormat, FormatString32CutsAtTheBuffer) {
    char buffer[32];
    EXPECT_EQ(FormatString32(buffer, "PlaneStock %d", 12), buffer);
    EXPECT_STREQ(buffer, "PlaneStock 12");
    FormatString32(buffer, "%s", std::string(40, 'x').c_str());
    EXPECT_EQ(std::string(buffer), std::string(31, 'x'));
}

TEST(TextFormat, StringBuilders) {
    EXPECT_STREQ(FloatToText(1.5f).CStr(), "1.500000");
    EXPECT_STREQ(FloatToText(-3.4e38f).CStr(), "-339999995214436424907732413799364296704.000000");
    EXPECT_STREQ(ConcatTextString("ab", cString("cd")).CStr(), "abcd");
    EXPECT_STREQ(ConcatTextString(nullptr, cString("cd")).CStr(), "cd");

    cString s("ab");
    s.ResizeFill(5, '-');
    EXPECT_STREQ(s.CStr(), "ab---");
    s.ResizeFill(1, '-');
    EXPECT_STREQ(s.CStr(), "a");
    EXPECT_EQ(cString("42abc").ToInt(), 42);
    EXPECT_EQ(cString().ToInt(), 0);
    EXPECT_EQ(cString("99999999999").ToInt(), INT32_MAX);
}

} // namespace
