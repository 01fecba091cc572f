// Every Russian word of the program is written one way: a word form never
// appears with ё in one text and with е in its place in another. The texts are
// read from where they ship: the string literals of the sources (the vocabulary
// tables, the long texts, the pages' messages), the dialog layouts, the
// packaging files, the holiday file and the help page.
//
// A name keeps the spelling of its table: the tables write «Черный», «Орел»,
// «Звездный», and the prose beside them writes «чёрный», «орёл». So a form
// without ё that occurs only with a capital letter, as a name of a table or
// one of its cases («Черного Коня»), may stand beside the same word with ё.
#include "Vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = ZV_SOURCE_DIR;

// Word forms that are spelt both ways because they are two words, each used
// where it belongs: все (all) and всё (everything), чем and о чём, берег
// (a shore) and берёг (guarded), ремесла (of a craft) and ремёсла (crafts),
// звезды (of a star) and звёзды (stars).
const std::set<std::u32string> kHomographs = {U"все", U"всем", U"чем", U"берег", U"ремесла", U"звезды"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// UTF-8 to code points; a malformed byte becomes a space, which only splits words.
std::u32string FromUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(U' ');
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = ok && (n & 0xC0) == 0x80;
            c = (c << 6) | (n & 0x3F);
        }
        out.push_back(ok ? c : U' ');
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

// The holiday file and the help page are Windows-1251. Only the letters matter
// here; every other byte above 0x7F becomes a space.
std::u32string FromWindows1251(const std::string& text) {
    std::u32string out;
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out.push_back(b);
        else if (b >= 0xC0)
            out.push_back(U'\u0410' + (b - 0xC0));
        else if (b == 0xA8)
            out.push_back(U'Ё');
        else if (b == 0xB8)
            out.push_back(U'ё');
        else if (b == 0xB2)
            out.push_back(U'І');
        else if (b == 0xB3)
            out.push_back(U'і');
        else
            out.push_back(U' ');
    }
    return out;
}

// The contents of the string literals of a C++ source, comments left out.
std::string StringLiterals(const std::string& src) {
    std::string out;
    std::size_t i = 0;
    while (i < src.size()) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i);
            i = i == std::string::npos ? i : i + 2;
        } else if (src.compare(i, 2, "R\"") == 0 &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(src[i - 1])))) {
            const std::size_t open = src.find('(', i);
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = src.find(close, open);
            out += src.substr(open + 1, end - open - 1) + "\n";
            i = end == std::string::npos ? end : end + close.size();
        } else if (src[i] == '"' || src[i] == '\'') {
            const char quote = src[i++];
            while (i < src.size() && src[i] != quote) {
                if (src[i] == '\\')
                    out += ' ', ++i; // an escape such as \n must not glue two words
                else if (quote == '"')
                    out += src[i];
                ++i;
            }
            out += '\n';
            ++i;
        } else {
            ++i;
        }
        if (i == std::string::npos)
            break;
    }
    return out;
}

bool IsCyrillic(char32_t c) {
    return c >= 0x0400 && c <= 0x045F;
}

char32_t Lower(char32_t c) {
    if (c >= 0x0410 && c <= 0x042F)
        return c + 0x20;
    if (c >= 0x0400 && c <= 0x040F)
        return c + 0x50;
    return c;
}

// The words of a text, lower-cased; with capitalised, whether each began
// with a capital letter.
std::vector<std::u32string> Words(const std::u32string& text, std::vector<bool>* capitalised = nullptr) {
    std::vector<std::u32string> words;
    std::u32string word;
    bool capital = false;
    for (const char32_t c : text + U" ") {
        if (IsCyrillic(c)) {
            if (word.empty())
                capital = Lower(c) != c;
            word.push_back(Lower(c));
        } else if (!word.empty()) {
            words.push_back(word);
            if (capitalised)
                capitalised->push_back(capital);
            word.clear();
        }
    }
    return words;
}

std::string ToUtf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u32string WithoutYo(std::u32string word) {
    std::replace(word.begin(), word.end(), U'ё', U'е');
    return word;
}

// Where each word form occurs: word -> the files that hold it; and the forms
// that occur at least once with a small letter.
struct WordPlaces {
    std::map<std::u32string, std::set<std::string>> files;
    std::set<std::u32string> inLowerCase;
};

// The words of the name tables, lower-cased.
std::set<std::u32string> NameWords() {
    std::set<std::u32string> names;
    const auto add = [&names](const auto& table) {
        for (const std::string_view entry : table)
            for (const std::u32string& w : Words(FromUtf8(std::string(entry))))
                names.insert(w);
    };
    add(kYearNames);
    add(kYearImages);
    add(kElements);
    add(kColours);
    add(kChertogNames);
    add(kPatronGodNames);
    add(kSacredTrees);
    add(kPatronGodTitles);
    return names;
}

// Whether a form is a name of a table or one of its cases: it shares with a
// word of the names all but that word's last two letters (its ending).
bool IsFormOfName(const std::u32string& form, const std::set<std::u32string>& names) {
    for (const std::u32string& name : names) {
        const std::size_t stem = name.size() > 5 ? name.size() - 2 : name.size();
        if (form == name || (stem >= 4 && form.size() > stem && form.compare(0, stem, name, 0, stem) == 0))
            return true;
    }
    return false;
}

// The pairs (form with ё, the same with е) that both occur, homographs and the
// names' own spelling aside, each with the files of the two spellings.
std::vector<std::string> TwoSpellings(const WordPlaces& places, const std::set<std::u32string>& names = {}) {
    std::vector<std::string> faults;
    for (const auto& [word, files] : places.files) {
        const std::u32string plain = WithoutYo(word);
        if (plain == word || kHomographs.count(plain) != 0)
            continue;
        const auto other = places.files.find(plain);
        if (other == places.files.end())
            continue;
        if (places.inLowerCase.count(plain) == 0 && IsFormOfName(plain, names))
            continue;
        std::string where = "«" + ToUtf8(word) + "» in";
        for (const std::string& f : files)
            where += " " + f;
        where += "; «" + ToUtf8(plain) + "» in";
        for (const std::string& f : other->second)
            where += " " + f;
        faults.push_back(where);
    }
    return faults;
}

void Add(WordPlaces& places, const std::u32string& text, const std::string& file) {
    std::vector<bool> capitalised;
    const std::vector<std::u32string> words = Words(text, &capitalised);
    for (std::size_t i = 0; i < words.size(); ++i) {
        places.files[words[i]].insert(file);
        if (!capitalised[i])
            places.inLowerCase.insert(words[i]);
    }
}

// All our texts, by the file they come from.
WordPlaces AllTexts() {
    WordPlaces places;
    for (const char* dir : {"engine", "holidays", "kit", "app", "pages", "cli", "res/tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / dir)) {
            const fs::path& p = entry.path();
            if (p.extension() == ".cpp" || p.extension() == ".h")
                Add(places, FromUtf8(StringLiterals(ReadFile(p))),
                    fs::relative(p, kSourceRoot).generic_string());
        }
    }
    std::vector<fs::path> utf8Files;
    for (const auto& entry : fs::directory_iterator(kSourceRoot / "res" / "dialogs"))
        utf8Files.push_back(entry.path());
    for (const auto& entry : fs::directory_iterator(kSourceRoot / "packaging"))
        if (entry.is_regular_file())
            utf8Files.push_back(entry.path());
    for (const fs::path& p : utf8Files)
        Add(places, FromUtf8(ReadFile(p)), fs::relative(p, kSourceRoot).generic_string());
    for (const char* file : {"res/Prazdniki.xml", "res/help/161.htm"})
        Add(places, FromWindows1251(ReadFile(kSourceRoot / file)), file);
    return places;
}

TEST(OneSpelling, TheCheckerFindsAWordSpeltBothWays) {
    WordPlaces places;
    Add(places, U"Орёл парит, и Лесной Орел вьёт гнездо; всё ещё все здесь.", "a");
    Add(places, U"«Черный» в таблице, чёрный цвет в тексте; о чём и чем.", "b");
    const std::vector<std::string> faults = TwoSpellings(places);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "«орёл» in a; «орел» in a");
    EXPECT_EQ(faults[1], "«чёрный» in b; «черный» in b");
}

// A name keeps its table's spelling in every case, capitalised; the same word
// in prose, or a capitalised word of no table, is one word spelt two ways.
TEST(OneSpelling, ANameKeepsItsTablesSpellingBesideTheProse) {
    WordPlaces places;
    Add(places, U"Лето Черного Коня; чёрного коня и чёрный цвет; Лесной Орел и орёл.", "a");
    Add(places, U"Ещё раз. Еще раз; зелёный луг и Зеленый.", "b");
    const std::set<std::u32string> names = {U"черный", U"орел", U"конь"};
    EXPECT_TRUE(IsFormOfName(U"черного", names));
    EXPECT_FALSE(IsFormOfName(U"чертог", names));
    const std::vector<std::string> faults = TwoSpellings(places, names);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "«ещё» in b; «еще» in b");
    EXPECT_EQ(faults[1], "«зелёный» in b; «зеленый» in b");
}

TEST(OneSpelling, TheReadersSeeTheLettersOfEachEncodingAndOnlyTheLiterals) {
    EXPECT_EQ(Words(FromWindows1251("\xB8\xEB\xEA\xE0 \xA8\xCB\xCA\xC0")),
              (std::vector<std::u32string>{U"ёлка", U"ёлка"}));
    EXPECT_EQ(Words(FromUtf8(StringLiterals("// чёрный\nf(\"Черный\\nконь\", 'x'); /* орёл */ R\"(пёс)\""))),
              (std::vector<std::u32string>{U"черный", U"конь", U"пёс"}));
}

// The help page and the holiday file are read as Windows-1251, as they declare.
TEST(OneSpelling, TheHelpPageAndTheHolidayFileAreWindows1251) {
    EXPECT_NE(ReadFile(kSourceRoot / "res/help/161.htm").find("charset=windows-1251"), std::string::npos);
    EXPECT_NE(ReadFile(kSourceRoot / "res/Prazdniki.xml").find("encoding=\"windows-1251\""),
              std::string::npos);
}

TEST(OneSpelling, NoWordOfOurTextsIsSpeltBothWithYoAndWithYe) {
    const WordPlaces places = AllTexts();
    // The reading must have found the texts: the vocabulary, the messages, the
    // holiday file and the help page.
    ASSERT_TRUE(places.files.count(U"рамхатъ"));
    ASSERT_TRUE(places.files.count(U"выбранном"));
    ASSERT_GT(places.files.size(), 5000u);
    for (const std::string& fault : TwoSpellings(places, NameWords()))
        ADD_FAILURE() << "spelt two ways: " << fault;
}

} // namespace
