// The name tables: entries the record fields select, and well-formed text.
#include "Vocabulary.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xE  ? 2
                          : (c >> 3) == 0x1E ? 3
                                             : -1;
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) {
                return false;
            }
        }
        i += 1 + extra;
    }
    return true;
}

template <std::size_t N>
void ExpectWellFormed(const std::array<std::string_view, N>& table, bool firstEmpty) {
    for (std::size_t i = 0; i < N; ++i) {
        EXPECT_TRUE(IsValidUtf8(table[i])) << i;
        EXPECT_EQ(table[i].empty(), firstEmpty && i == 0) << i;
        EXPECT_EQ(table[i].find_first_of("\"\\<>"), std::string_view::npos) << i;
        // The names are Russian: a Latin letter that looks like a Cyrillic one
        // («Pa» for «Ра») would not be found by a search and reads wrongly aloud.
        EXPECT_EQ(table[i].find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
                  std::string_view::npos)
            << i << ": " << table[i];
        if (!table[i].empty()) {
            EXPECT_NE(table[i].front(), ' ') << i;
            EXPECT_NE(table[i].back(), ' ') << i;
        }
    }
}

TEST(VocabularyTest, EveryEntryIsWellFormed) {
    ExpectWellFormed(kGregorianMonthNames, false);
    ExpectWellFormed(kGregorianMonthNamesGenitive, false);
    ExpectWellFormed(kSlavicMonthSpans, false);
    ExpectWellFormed(kGregorianWeekdayNames, false);
    ExpectWellFormed(kGregorianWeekdayShortNames, false);
    ExpectWellFormed(kSlavicMonthNames, false);
    ExpectWellFormed(kSlavicMonthMeanings, false);
    ExpectWellFormed(kYearNames, false);
    ExpectWellFormed(kYearImages, false);
    ExpectWellFormed(kElements, false);
    ExpectWellFormed(kColours, false);
    ExpectWellFormed(kSlavicWeekdayNames, false);
    ExpectWellFormed(kChertogNames, false);
    ExpectWellFormed(kPatronGodNames, false);
    ExpectWellFormed(kSacredTrees, false);
    ExpectWellFormed(kPostNames, true);
    ExpectWellFormed(kPatronGodTitles, false);
}

TEST(VocabularyTest, EntriesAtTheEdges) {
    EXPECT_EQ(kYearNames[0], "Земной Путь");
    EXPECT_EQ(kYearNames[143], "Священный Храм Бога");
    EXPECT_EQ(kSlavicMonthNames[0], "Рамхатъ");
    EXPECT_EQ(kSlavicMonthNames[8], "Тайлетъ");
    EXPECT_EQ(kSlavicWeekdayNames[8], "Неделя");
    EXPECT_EQ(kGregorianWeekdayNames[0], "Воскресенье");
    EXPECT_EQ(kGregorianMonthNamesGenitive[8], "сентября");
    EXPECT_EQ(kYearImages[15], "Капище (Храм)");
    EXPECT_EQ(kChertogNames[0], "Девы");
    EXPECT_EQ(kSacredTrees[15], "Ясень, Игг");
    EXPECT_EQ(kPostNames[0], "");
    EXPECT_EQ(kPostNames[5], "Светлый");
}

TEST(VocabularyTest, RamhatTitleNamesHimRaFirst) {
    EXPECT_EQ(kPatronGodTitles[1], "Бог РАМХАТ (Ра, Рас, Брама, Рамх, Рама)");
}

} // namespace
