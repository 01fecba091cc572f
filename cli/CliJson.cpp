#include "CliJson.h"

#include "Holiday.h"
#include "SlavicDay.h"
#include "Texts.h"
#include "Vocabulary.h"

#include <QString>

#include <array>
#include <string_view>
#include <vector>

namespace {

const char kHex[] = "0123456789abcdef";

// An ASCII character as Qt's writer escapes it.
void AppendAscii(std::string& out, unsigned char c) {
    if (c >= 0x20 && c != '"' && c != '\\') {
        out += char(c);
        return;
    }
    out += '\\';
    switch (c) {
    case '"':
        out += '"';
        break;
    case '\\':
        out += '\\';
        break;
    case '\b':
        out += 'b';
        break;
    case '\f':
        out += 'f';
        break;
    case '\n':
        out += 'n';
        break;
    case '\r':
        out += 'r';
        break;
    case '\t':
        out += 't';
        break;
    default:
        out += "u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
}

// A quoted string from UTF-8 that is valid, as the engine's tables are.
std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            AppendAscii(out, byte);
        else
            out += c;
    }
    out += '"';
    return out;
}

// A quoted string from UTF-16; a lone surrogate is written as \uXXXX, as Qt does.
void AppendQuoted(std::string& out, const QString& text) {
    out += '"';
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t u = text.at(i).unicode();
        if (u < 0x80) {
            AppendAscii(out, static_cast<unsigned char>(u));
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(char16_t(u), text.at(i + 1).unicode());
            ++i;
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(u >> shift) & 0xF];
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    out += '"';
}

// A vocabulary table with every entry quoted and escaped once; an index
// outside the table reads as the empty string.
class QuotedTable {
public:
    template <typename Table> explicit QuotedTable(const Table& table) {
        for (const std::string_view entry : table)
            m_entries.push_back(Quoted(entry));
    }
    const std::string& operator[](int index) const {
        static const std::string empty = "\"\"";
        return index >= 0 && index < int(m_entries.size()) ? m_entries[std::size_t(index)] : empty;
    }

private:
    std::vector<std::string> m_entries;
};

struct Tables {
    QuotedTable monthNames{kSlavicMonthNames}, monthMeanings{kSlavicMonthMeanings},
        weekdayNames{kSlavicWeekdayNames}, yearNames{kYearNames}, yearImages{kYearImages},
        elements{kElements}, colours{kColours}, chertogNames{kChertogNames}, patronGods{kPatronGodNames},
        sacredTrees{kSacredTrees}, postNames{kPostNames}, dayTraits{kDayTraits},
        quarterDayTraits{kQuarterDayTraits}, yearDescriptions{kYearDescriptions},
        chertogTraits{kChertogTraits}, patronGodTitles{kPatronGodTitles},
        patronGodDescriptions{kPatronGodDescriptions}, postDescriptions{kPostDescriptions};
};

const Tables& Quoted() {
    static const Tables tables;
    return tables;
}

void AppendInt(std::string& out, int value) {
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", value);
    out.append(digits, std::size_t(length));
}

// `"key":value`, with the comma before every field but the first of its object.
void Field(std::string& out, const char* key, int value) {
    out += key;
    AppendInt(out, value);
}
void Field(std::string& out, const char* key, const std::string& quoted) {
    out += key;
    out += quoted;
}

} // namespace

void AppendDateJson(std::string& out, const GregorianDate& input, const SlavicDate& date,
                    const CHoliday* holiday) {
    const Tables& t = Quoted();
    const bool inCircle = IsInCircle(date);
    const int fast = PostOfDay(date.day, date.month);
    // Keys in the order Qt's writer gives them: sorted.
    Field(out, "{\"ancestor\":", IsAncestorDay(date.day, date.month));
    Field(out, ",\"chertog\":", date.chertog);
    if (inCircle)
        Field(out, ",\"circle\":", CircleOfLife(date));
    Field(out, ",\"colour\":", date.colour);
    Field(out, ",\"day\":", date.day);
    Field(out, ",\"element\":", date.element);
    Field(out, ",\"evening\":", input.evening);
    Field(out, ",\"fullMonth\":", date.fullMonth);
    char gregorian[32];
    std::snprintf(gregorian, sizeof gregorian, "\"%04d-%02d-%02d\"", input.year, input.month, input.day);
    Field(out, ",\"gregorian\":", gregorian);
    out += ",\"holiday\":";
    if (holiday)
        AppendQuoted(out, holiday->m_strName);
    else
        out += "null";
    out += inCircle ? ",\"inCircle\":true" : ",\"inCircle\":false";
    Field(out, ",\"lifeYear\":", date.lifeYear);
    Field(out, ",\"month\":", date.month);
    Field(out, ",\"monthFirstWeekday\":", date.monthFirstWeekday);
    Field(out, ",\"monthStartDay\":", date.monthStartDay);
    Field(out, ",\"monthStartMonth\":", date.monthStartMonth);
    Field(out, ",\"monthStartYear\":", date.monthStartYear);
    if (inCircle) {
        Field(out, ",\"names\":{\"chertog\":", t.chertogNames[date.chertog]);
        Field(out, ",\"colour\":", t.colours[date.colour]);
        Field(out, ",\"element\":", t.elements[date.element]);
        Field(out, ",\"fast\":", t.postNames[fast]);
        Field(out, ",\"month\":", t.monthNames[date.month]);
        Field(out, ",\"monthMeaning\":", t.monthMeanings[date.month]);
        Field(out, ",\"patronGod\":", t.patronGods[date.chertog]);
        Field(out, ",\"sacredTree\":", t.sacredTrees[date.chertog]);
        Field(out, ",\"weekday\":", t.weekdayNames[date.weekday]);
        Field(out, ",\"yearImage\":", t.yearImages[date.yearImage]);
        Field(out, ",\"yearName\":", t.yearNames[date.lifeYear - 1]);
        out += '}';
    }
    Field(out, ",\"parental\":", IsParentalDay(date.day, date.month));
    Field(out, ",\"post\":", fast);
    if (inCircle) {
        int quarter = 0, dayInQuarter = 0;
        SplitDayIntoQuarter(date.day, quarter, dayInQuarter);
        Field(out, ",\"texts\":{\"chertogTrait\":", t.chertogTraits[date.chertog]);
        Field(out, ",\"dayTrait\":", t.dayTraits[date.month * 5 + quarter]);
        Field(out, ",\"fastDescription\":", t.postDescriptions[fast]);
        Field(out, ",\"patronGodDescription\":", t.patronGodDescriptions[date.chertog]);
        Field(out, ",\"patronGodTitle\":", t.patronGodTitles[date.chertog]);
        Field(out, ",\"quarterDayTrait\":", t.quarterDayTraits[dayInQuarter]);
        Field(out, ",\"yearDescription\":", t.yearDescriptions[date.lifeYear - 1]);
        out += '}';
    }
    Field(out, ",\"weekday\":", date.weekday);
    Field(out, ",\"year\":", date.year);
    Field(out, ",\"yearFirstWeekday\":", date.yearFirstWeekday);
    Field(out, ",\"yearImage\":", date.yearImage);
    out += "}\n";
}
