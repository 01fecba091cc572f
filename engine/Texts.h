// The long texts of the calendar's vocabulary: what a reader is told about a
// fast, a year of the Circle of Life, the character of a day, a chertog and its
// patron god. Each table lives in a source file of its own under texts/.
// All strings are UTF-8.
#pragma once

#include <array>
#include <string_view>

// Index: fast number 0..5 (0 = no fast, empty). HTML with <p> and <br />.
extern const std::array<std::string_view, 6> kPostDescriptions;
// Index: lifeYear - 1. Plain text, one paragraph.
extern const std::array<std::string_view, 144> kYearDescriptions;
// Index: 5 * month + quarter (quarter 4 = day 41). Plain text.
extern const std::array<std::string_view, 45> kDayTraits;
// Index: day in the quarter 0..9; entry 10 is the notice for day 41. Plain text.
extern const std::array<std::string_view, 11> kQuarterDayTraits;
// Index: chertog 0..15. Paragraphs separated by <p>.
extern const std::array<std::string_view, 16> kChertogTraits;
// Index: chertog 0..15. HTML.
extern const std::array<std::string_view, 16> kPatronGodDescriptions;
