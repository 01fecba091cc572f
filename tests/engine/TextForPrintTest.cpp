#include "TextForPrint.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeat(char c, int n) {
    return std::string(std::size_t(n), c);
}

// Characters per line of a text, counted in code points.
std::vector<int> LineLengths(const std::string& text) {
    std::vector<int> lengths{0};
    for (unsigned char byte : text) {
        if (byte == '\n')
            lengths.push_back(0);
        else if ((byte & 0xC0) != 0x80)
            ++lengths.back();
    }
    return lengths;
}

TEST(TextForPrint, TurnsParagraphsAndBreaksIntoLines) {
    EXPECT_EQ(TextForPrint("Один.<p>Два.<br>Три."), "Один.\n   Два.\nТри.");
    // The XHTML form of a break is not one the printout knows.
    EXPECT_EQ(TextForPrint("a<br />b"), "a<br />b");
}

TEST(TextForPrint, BreaksAfterTheFirstBlankAtOrPastTheNinetiethCharacter) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    const std::string a89 = Repeat('a', 89), a90 = Repeat('a', 90);
    const Case cases[] = {
        // The blank at index 89 is the 90th character: its counter is 89, not yet 90.
        {"blank at counter 89 stays", a89 + " b", a89 + " b"},
        {"blank at counter 90 breaks", a90 + " b", a90 + " \nb"},
        {"only the first blank past 90 breaks", a90 + " b c", a90 + " \nb c"},
        // After a break the first character already counts 1, so there the
        // 90th character of the line is the first that can break.
        {"a line break restarts the count", "x\n" + a89 + " b", "x\n" + a89 + " \nb"},
        {"after a break a blank at 89 stays", "x\n" + Repeat('a', 88) + " b", "x\n" + Repeat('a', 88) + " b"},
        {"short text untouched", "коротко и ясно", "коротко и ясно"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextForPrint(c.input), c.expected) << c.name;
}

TEST(TextForPrint, CountsCharactersNotBytes) {
    // 89 Cyrillic letters are 178 bytes, but still only 89 characters.
    std::string letters;
    for (int i = 0; i < 89; ++i)
        letters += "ж";
    EXPECT_EQ(TextForPrint(letters + " б"), letters + " б");
    EXPECT_EQ(TextForPrint(letters + "ж б"), letters + "ж \nб");
}

TEST(TextForPrint, LongPlainTextBreaksIntoLinesEndingInBlanks) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "слово ";
    const std::string printed = TextForPrint(text);
    const auto lengths = LineLengths(printed);
    ASSERT_GE(lengths.size(), 3u);
    for (std::size_t i = 0; i + 1 < lengths.size(); ++i) {
        EXPECT_GE(lengths[i], 90) << "line " << i;
        EXPECT_LE(lengths[i], 96) << "line " << i;
    }
    EXPECT_EQ(printed.find(" \n") != std::string::npos, true);
}

} // namespace
