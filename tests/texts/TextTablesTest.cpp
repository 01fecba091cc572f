// Checks the shape of the long-text tables: their sizes, lengths, markup and
// the facts the fast texts must state, without repeating the texts themselves.
#include "Texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Length in characters: the texts are UTF-8, and a Cyrillic letter is two bytes.
std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (lead < 0x80)
            extra = 0;
        else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2)
            extra = 1;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2;
        else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4)
            extra = 3;
        else
            return false;
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

// Returns an empty string when every tag is well formed and every element that
// needs an end tag is closed in order; otherwise a description of the first fault.
// <p>, <br> and <img> may stand alone; </p> is accepted as well.
std::string TagBalanceFault(std::string_view html) {
    static const std::set<std::string> kVoid = {"br", "img", "p"};
    std::vector<std::string> open;
    std::size_t pos = 0;
    while (true) {
        const std::size_t lt = html.find('<', pos);
        const std::size_t gtBefore = html.find('>', pos);
        if (gtBefore != std::string_view::npos && (lt == std::string_view::npos || gtBefore < lt))
            return "stray '>' at " + std::to_string(gtBefore);
        if (lt == std::string_view::npos)
            break;
        const std::size_t gt = html.find('>', lt);
        if (gt == std::string_view::npos)
            return "unterminated tag at " + std::to_string(lt);
        std::string_view tag = html.substr(lt + 1, gt - lt - 1);
        if (tag.find('<') != std::string_view::npos)
            return "'<' inside a tag at " + std::to_string(lt);
        if (std::count(tag.begin(), tag.end(), '"') % 2 != 0)
            return "unbalanced quotes in <" + std::string(tag) + ">";
        const bool closing = !tag.empty() && tag.front() == '/';
        if (closing)
            tag.remove_prefix(1);
        const bool selfClosed = !tag.empty() && tag.back() == '/';
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && tag[nameEnd] >= 'a' && tag[nameEnd] <= 'z')
            ++nameEnd;
        const std::string name(tag.substr(0, nameEnd));
        if (name.empty() || (nameEnd < tag.size() && tag[nameEnd] != ' ' && tag[nameEnd] != '/'))
            return "malformed tag <" + std::string(html.substr(lt + 1, gt - lt - 1)) + ">";
        pos = gt + 1;
        if (kVoid.count(name) != 0) {
            if (closing && name != "p")
                return "end tag for void element </" + name + ">";
            continue;
        }
        if (selfClosed)
            continue;
        if (!closing) {
            open.push_back(name);
        } else if (open.empty() || open.back() != name) {
            return "</" + name + "> does not close " + (open.empty() ? "anything" : "<" + open.back() + ">");
        } else {
            open.pop_back();
        }
    }
    if (!open.empty())
        return "<" + open.back() + "> is never closed";
    return {};
}

template <std::size_t N>
void ExpectAllDistinct(const std::array<std::string_view, N>& table, const char* name) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            EXPECT_NE(table[i], table[j]) << name << " entries " << i << " and " << j << " are equal";
}

template <std::size_t N>
void ExpectLengths(const std::array<std::string_view, N>& table, const char* name, std::size_t first,
                   std::size_t last, std::size_t minChars, std::size_t maxChars) {
    for (std::size_t i = first; i <= last; ++i) {
        const std::size_t length = CodePoints(table[i]);
        EXPECT_GE(length, minChars) << name << "[" << i << "] is too short";
        EXPECT_LE(length, maxChars) << name << "[" << i << "] is too long";
    }
}

// A plain text goes into an HTML panel as it is and through the print
// conversion, so markup in it would be rendered or printed wrongly.
template <std::size_t N>
void ExpectPlain(const std::array<std::string_view, N>& table, const char* name, std::size_t last) {
    for (std::size_t i = 0; i <= last; ++i) {
        EXPECT_EQ(table[i].find_first_of("<>"), std::string_view::npos) << name << "[" << i << "] has markup";
        EXPECT_EQ(table[i].find_first_of("\r\n\t"), std::string_view::npos)
            << name << "[" << i << "] has a line break";
        EXPECT_TRUE(IsValidUtf8(table[i])) << name << "[" << i << "] is not UTF-8";
    }
}

template <std::size_t N>
void ExpectWellFormedHtml(const std::array<std::string_view, N>& table, const char* name, std::size_t first) {
    for (std::size_t i = first; i < N; ++i) {
        EXPECT_EQ(TagBalanceFault(table[i]), "") << name << "[" << i << "]";
        EXPECT_TRUE(IsValidUtf8(table[i])) << name << "[" << i << "] is not UTF-8";
    }
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The checker itself must tell a sound fragment from a broken one.
TEST(TagBalanceCheck, AcceptsSoundAndRejectsBrokenMarkup) {
    EXPECT_EQ(TagBalanceFault("a<p>b<br />c<br>d</p><img src=\"x\"><b><i>e</i></b>"), "");
    EXPECT_EQ(TagBalanceFault("<font face=\"Courier New\">x</font><blockquote>y</blockquote>"), "");
    EXPECT_NE(TagBalanceFault("<b>x"), "");
    EXPECT_NE(TagBalanceFault("<b><i>x</b></i>"), "");
    EXPECT_NE(TagBalanceFault("x</b>"), "");
    EXPECT_NE(TagBalanceFault("a <br"), "");
    EXPECT_NE(TagBalanceFault("a > b"), "");
    EXPECT_NE(TagBalanceFault("<font face=\"Verdana>x</font>"), "");
    EXPECT_NE(TagBalanceFault("< p>"), "");
}

// The tables are indexed by calendar fields; their sizes follow from them.
TEST(TextLength, CountsCharactersNotBytes) {
    EXPECT_EQ(CodePoints("Лето"), 4u);
    EXPECT_EQ(CodePoints("a ё-б"), 5u);
}

TEST(PostDescriptions, NoFastHasNoText) {
    EXPECT_TRUE(kPostDescriptions[0].empty());
}

TEST(PostDescriptions, AreWellFormedHtmlWithParagraphsAndBreaks) {
    for (std::size_t n = 1; n < kPostDescriptions.size(); ++n) {
        EXPECT_TRUE(Contains(kPostDescriptions[n], "<p>")) << "fast " << n;
        EXPECT_TRUE(Contains(kPostDescriptions[n], "<br />")) << "fast " << n;
    }
    ExpectWellFormedHtml(kPostDescriptions, "kPostDescriptions", 1);
    ExpectAllDistinct(kPostDescriptions, "kPostDescriptions");
}

// Whether the number stands in the text as a number of its own (not as a part of
// a longer one), followed by the given words.
bool ContainsNumber(std::string_view text, int number, std::string_view after = {}) {
    const std::string digits = std::to_string(number);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t at = text.find(digits); at != std::string_view::npos; at = text.find(digits, at + 1)) {
        const std::size_t end = at + digits.size();
        if (at > 0 && isDigit(text[at - 1]))
            continue;
        if (end < text.size() && isDigit(text[end]))
            continue;
        if (text.substr(end).substr(0, after.size()) == after)
            return true;
    }
    return false;
}

TEST(ContainsNumberCheck, MatchesWholeNumbersOnly) {
    EXPECT_TRUE(ContainsNumber("с 1 по 18", 1));
    EXPECT_FALSE(ContainsNumber("с 11 по 18", 1));
    EXPECT_TRUE(ContainsNumber("длится 9 дней", 9, " дн"));
    EXPECT_FALSE(ContainsNumber("длится 19 дней, 9 раз", 9, " дн"));
}

// Each fast's text names the days and months on which it begins and ends, as
// the calendar marks them, and the number of days it lasts.
TEST(PostDescriptions, NameTheirOwnFirstAndLastDays) {
    struct Case {
        int fast;
        int firstDay;
        const char* firstMonth;
        int lastDay;
        const char* lastMonth;
        int days;
    };
    const Case cases[] = {
        {1, 23, "Рамхат", 31, "Рамхат", 9},  {2, 1, "Бейлет", 18, "Бейлет", 18},
        {3, 23, "Гэйлет", 40, "Гэйлет", 18}, {4, 23, "Дайлет", 35, "Дайлет", 13},
        {5, 33, "Вэйлет", 9, "Хейлет", 18},
    };
    for (const Case& c : cases) {
        const std::string_view text = kPostDescriptions[c.fast];
        EXPECT_TRUE(ContainsNumber(text, c.firstDay)) << "fast " << c.fast;
        EXPECT_TRUE(ContainsNumber(text, c.lastDay)) << "fast " << c.fast;
        EXPECT_TRUE(Contains(text, c.firstMonth)) << "fast " << c.fast;
        EXPECT_TRUE(Contains(text, c.lastMonth)) << "fast " << c.fast;
        EXPECT_TRUE(ContainsNumber(text, c.days, " дн")) << "fast " << c.fast << " length";
    }
    // The summer fast crosses into the next month: from the 33rd day to the end
    // of Вэйлетъ, its 41st day, and on through the 9th of Хейлетъ.
    EXPECT_TRUE(ContainsNumber(kPostDescriptions[5], 41));
}

// A fast that lies within one month must not name another month's days.
TEST(PostDescriptions, NameNoMonthOfAnotherFast) {
    const char* const months[] = {"Рамхат", "Айлет",  "Бейлет", "Гэйлет", "Дайлет",
                                  "Элет",   "Вэйлет", "Хейлет", "Тайлет"};
    const std::set<std::string> own[] = {{},         {"Рамхат"}, {"Бейлет"},
                                         {"Гэйлет"}, {"Дайлет"}, {"Вэйлет", "Хейлет"}};
    for (std::size_t n = 1; n < kPostDescriptions.size(); ++n)
        for (const char* month : months) {
            if (own[n].count(month) == 0) {
                EXPECT_FALSE(Contains(kPostDescriptions[n], month)) << "fast " << n << " names " << month;
            }
        }
}

// The words of a text, Cyrillic only, lower-cased, as UTF-8 strings.
std::vector<std::string> LowerWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const auto b = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        const auto n = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // Cyrillic letters are two bytes, 0xD0 or 0xD1 followed by one.
        if ((b == 0xD0 || b == 0xD1) && (n & 0xC0) == 0x80) {
            char32_t c = char32_t(((b & 0x1F) << 6) | (n & 0x3F));
            if (c >= 0x0410 && c <= 0x042F)
                c += 0x20;
            else if (c >= 0x0400 && c <= 0x040F)
                c += 0x50;
            word += static_cast<char>(0xC0 | (c >> 6));
            word += static_cast<char>(0x80 | (c & 0x3F));
            ++i;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// The phrases of three words that recur in more than a third of a table's
// entries: a table whose entries share one is read as a template.
template <std::size_t N>
std::vector<std::string> FormulaPhrases(const std::array<std::string_view, N>& table) {
    std::map<std::string, std::size_t> entries;
    for (const std::string_view text : table) {
        const std::vector<std::string> w = LowerWords(text);
        std::set<std::string> phrases;
        for (std::size_t i = 0; i + 2 < w.size(); ++i)
            phrases.insert(w[i] + " " + w[i + 1] + " " + w[i + 2]);
        for (const std::string& phrase : phrases)
            ++entries[phrase];
    }
    std::vector<std::string> formulas;
    for (const auto& [phrase, n] : entries)
        if (n * 3 > N)
            formulas.push_back(phrase + " (" + std::to_string(n) + " of " + std::to_string(N) + ")");
    return formulas;
}

// The check itself: capitals and punctuation do not hide a shared phrase, and
// a phrase in only a third of the entries is not a formula.
TEST(FormulaPhraseCheck, FindsAPhraseSharedByMoreThanAThird) {
    const std::array<std::string_view, 3> table = {"Год просит от людей терпения.",
                                                   "ЛЕТО ПРОСИТ ОТ ЛЮДЕЙ, как всегда, смирения.",
                                                   "Лето учит ждать терпения."};
    EXPECT_EQ(FormulaPhrases(table), std::vector<std::string>{"просит от людей (2 of 3)"});
}

TEST(YearDescriptionsAndDayTraits, ShareNoPhraseWithMoreThanAThirdOfTheirTable) {
    for (const std::string& phrase : FormulaPhrases(kYearDescriptions))
        ADD_FAILURE() << "kYearDescriptions: «" << phrase << "»";
    for (const std::string& phrase : FormulaPhrases(kDayTraits))
        ADD_FAILURE() << "kDayTraits: «" << phrase << "»";
}

TEST(YearDescriptions, ArePlainParagraphsOfTheirLength) {
    ExpectLengths(kYearDescriptions, "kYearDescriptions", 0, kYearDescriptions.size() - 1, 250, 950);
    ExpectPlain(kYearDescriptions, "kYearDescriptions", kYearDescriptions.size() - 1);
    ExpectAllDistinct(kYearDescriptions, "kYearDescriptions");
}

TEST(DayTraits, ArePlainTextsOfTheirLength) {
    ExpectLengths(kDayTraits, "kDayTraits", 0, kDayTraits.size() - 1, 230, 830);
    ExpectPlain(kDayTraits, "kDayTraits", kDayTraits.size() - 1);
    for (std::size_t i = 0; i < kDayTraits.size(); ++i)
        EXPECT_EQ(kDayTraits[i].find('"'), std::string_view::npos) << "kDayTraits[" << i << "]";
    ExpectAllDistinct(kDayTraits, "kDayTraits");
}

TEST(QuarterDayTraits, AreOneSentenceEachAndDay41HasItsNotice) {
    ASSERT_EQ(kQuarterDayTraits.size(), 11u);
    EXPECT_EQ(kQuarterDayTraits[10], "<Последний день полного месяца (41-й) не имеет такой информации>");
    ExpectPlain(kQuarterDayTraits, "kQuarterDayTraits", 9);
    for (std::size_t i = 0; i < 10; ++i) {
        const std::string_view text = kQuarterDayTraits[i];
        ASSERT_FALSE(text.empty()) << i;
        EXPECT_NE(text.front(), ' ') << i;
        EXPECT_TRUE(text.back() == '.' || text.back() == '!') << i << " does not end a sentence";
        // Nothing ends a sentence before the last character.
        const std::string_view body = text.substr(0, text.size() - 1);
        EXPECT_EQ(body.find_first_of(".!?"), std::string_view::npos) << i << " holds more than one sentence";
    }
    ExpectAllDistinct(kQuarterDayTraits, "kQuarterDayTraits");
}

TEST(ChertogTraits, AreWellFormedParagraphs) {
    for (std::size_t c = 0; c < kChertogTraits.size(); ++c) {
        EXPECT_TRUE(Contains(kChertogTraits[c], "<p>")) << "chertog " << c;
        EXPECT_FALSE(kChertogTraits[c].empty()) << "chertog " << c;
    }
    ExpectWellFormedHtml(kChertogTraits, "kChertogTraits", 0);
    ExpectAllDistinct(kChertogTraits, "kChertogTraits");
}

TEST(PatronGodDescriptions, AreWellFormedHtmlOfTheirLength) {
    ExpectLengths(kPatronGodDescriptions, "kPatronGodDescriptions", 0, kPatronGodDescriptions.size() - 1, 640,
                  3400);
    for (std::size_t c = 0; c < kPatronGodDescriptions.size(); ++c)
        EXPECT_TRUE(Contains(kPatronGodDescriptions[c], "<")) << "chertog " << c << " has no markup";
    ExpectWellFormedHtml(kPatronGodDescriptions, "kPatronGodDescriptions", 0);
    ExpectAllDistinct(kPatronGodDescriptions, "kPatronGodDescriptions");
}

} // namespace
