// Every year description tells of the people born in that year once, with the
// year's name in the genitive after «Лето»: «Рождённые в Лето Черного Коня»,
// «Дети Лета Черного Коня», «Те, кто родился в Лето Черного Коня,» or
// «Родившиеся в Лето Черного Коня». Not «Рождённые Черным Конем» (born of), not
// «в Огненного Феникса», not «под …»; and no one of the ways serves more than a
// third of the years, so that the table does not read as one formula.
#include "Texts.h"
#include "Vocabulary.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The ways of naming the people of a year; each ends where the year's name begins.
constexpr std::string_view kPeople[] = {"Рождённые в Лето ", "Дети Лета ", "Те, кто родился в Лето ",
                                        "Родившиеся в Лето "};

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The genitive of a year's name: its main part (before the parenthesis), with
// "Год" dropped, since «Лето» already says it. The nouns of the names are few
// and listed; adjectives decline by their ending; a word already in the
// genitive (Моря, Луны, Бога Морей) stays.
std::string Genitive(std::string_view name) {
    static const std::map<std::string_view, std::string_view> kNouns = {
        {"Путь", "Пути"},
        {"Жрец", "Жреца"},
        {"Дева", "Девы"},
        {"Мир", "Мира"},
        {"Свиток", "Свитка"},
        {"Феникс", "Феникса"},
        {"Лис", "Лиса"},
        {"Дракон", "Дракона"},
        {"Змей", "Змея"},
        {"Орел", "Орла"},
        {"Дельфин", "Дельфина"},
        {"Конь", "Коня"},
        {"Пес", "Пса"},
        {"Тур", "Тура"},
        {"Дом", "Дома"},
        {"Храм", "Храма"},
        {"Странник", "Странника"},
        {"Жрица", "Жрицы"},
        {"Явь", "Яви"},
        {"Навь", "Нави"},
        {"Песец", "Песца"},
        {"Друидесса", "Друидессы"},
    };
    static const std::pair<std::string_view, std::string_view> kAdjectiveEndings[] = {
        {"жий", "жьего"}, {"ний", "него"}, {"ый", "ого"}, {"ой", "ого"}, {"ая", "ой"}, {"ия", "ией"},
    };
    std::string_view main = name.substr(0, name.find(" ("));
    if (main.substr(0, std::string_view("Год ").size()) == "Год ")
        main.remove_prefix(std::string_view("Год ").size());
    std::istringstream words{std::string(main)};
    std::string out;
    bool nounDone = false;
    for (std::string word; words >> word;) {
        std::string declined = word;
        const auto noun = kNouns.find(word);
        if (!nounDone && noun != kNouns.end()) {
            declined = std::string(noun->second);
            nounDone = true;
        } else {
            for (const auto& [ending, genitive] : kAdjectiveEndings)
                if (EndsWith(word, ending)) {
                    declined = word.substr(0, word.size() - ending.size()) + std::string(genitive);
                    break;
                }
        }
        out += (out.empty() ? "" : " ") + declined;
    }
    return out;
}

std::size_t Count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Hand-declined names, the ones whose form is least obvious.
TEST(YearDescriptionForm, TheNamesAreDeclinedAsRussianDeclinesThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"Черный Конь", "Черного Коня"},
        {"Лесной Орел", "Лесного Орла"},
        {"Морской Пес", "Морского Пса"},
        {"Звездная Дева", "Звездной Девы"},
        {"Синий Свиток", "Синего Свитка"},
        {"Сварожий Путь (Свага)", "Сварожьего Пути"},
        {"Божий Дом (Хоромы Богов)", "Божьего Дома"},
        {"Явь Божия (Белый Мир)", "Яви Божией"},
        {"Феникс Небесный", "Феникса Небесного"},
        {"Жрица Луны", "Жрицы Луны"},
        {"Храм Бога Морей (Храм Ния)", "Храма Бога Морей"},
        {"Год Спирали (Храм в Лесу)", "Спирали"},
        {"Друидесса (Жрица Леса)", "Друидессы"},
        {"Лунная Навь (Лунный Лис)", "Лунной Нави"},
        {"Песец (Небесный Пес)", "Песца"},
    };
    for (const auto& [name, genitive] : cases)
        EXPECT_EQ(Genitive(name), genitive) << name;
}

TEST(YearDescriptionForm, EveryYearTellsOfItsPeopleOnceAndNoWayServesMoreThanAThird) {
    std::map<std::string_view, std::size_t> uses;
    for (std::size_t i = 0; i < kYearDescriptions.size(); ++i) {
        const std::string_view text = kYearDescriptions[i];
        const std::string name = Genitive(kYearNames[i]);
        std::size_t found = 0;
        for (const std::string_view people : kPeople) {
            const std::string expected = std::string(people) + name;
            const std::size_t at = text.find(expected);
            if (at == std::string_view::npos)
                continue;
            ++found;
            ++uses[people];
            const char after = text[at + expected.size()];
            // «Те, кто родился в Лето …» is a clause: a comma closes it.
            if (people.substr(0, 4) == "Те, ")
                EXPECT_TRUE(after == ',' || after == ';') << "year " << i + 1;
            else
                EXPECT_TRUE(after == ' ' || after == ',' || after == ';') << "year " << i + 1;
        }
        EXPECT_EQ(found, 1u) << "year " << i + 1 << " names its people " << found << " times as «… " << name
                             << "»";
        for (const char* wrong : {"Рождённые под", "Рождённые в это", "рождённые в это", "Люди, рождённые",
                                  "Кто родился", "Родившимся", "родившихся"})
            EXPECT_EQ(text.find(wrong), std::string_view::npos)
                << "year " << i + 1 << " says «" << wrong << "»";
        EXPECT_LE(Count(text, "Рождённые") + Count(text, "Родившиеся"), 1u) << "year " << i + 1;
    }
    for (const auto& [people, n] : uses)
        EXPECT_LE(n * 3, kYearDescriptions.size()) << "«" << people << "» in " << n << " years";
}

} // namespace
