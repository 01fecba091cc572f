#include "OwnHoliday.h"

#include <QUuid>

namespace {

constexpr int kSlavicMonths = 9;
constexpr int kLongestSlavicMonth = 41;
constexpr int kGregorianMonths = 12;
// A leap year, so that 29 February may be chosen.
constexpr int kAnyLeapYear = 2000;
// The Лето is counted from Gregorian year + 5508, one more from its New Year in September.
constexpr int kSlavicYearOffset = 5508;

// The earliest first year the dialog takes, in each reckoning: no family keeps
// a day from before it, and the «N лет» would mean nothing.
constexpr int kEarliestGregorianYear = 1000;
constexpr int kEarliestSlavicYear = kEarliestGregorianYear + kSlavicYearOffset;

int LastGregorianYear() {
    return kLastSupportedYear - kSlavicYearOffset;
}

bool IsSlavicDayInYear(const SlavicDate& s) {
    return s.year >= kFirstSupportedYear && s.year <= kLastSupportedYear;
}

} // namespace

bool SameOwnHoliday(const COwnHoliday& a, const COwnHoliday& b) {
    return a.m_kind == b.m_kind && a.m_nDateMonth == b.m_nDateMonth && a.m_nDateDay == b.m_nDateDay &&
           a.m_nFirstYear == b.m_nFirstYear && a.m_strName == b.m_strName &&
           a.m_strDescription == b.m_strDescription && (a.m_nFavorite != 0) == (b.m_nFavorite != 0);
}

QString NewOwnHolidayId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

GregorianDate OwnHolidayDateIn(const COwnHoliday& holiday, int year) {
    if (holiday.m_kind != OwnHolidayKind::Gregorian || holiday.m_nDateMonth < 1 ||
        holiday.m_nDateMonth > kGregorianMonths || holiday.m_nDateDay < 1 ||
        holiday.m_nDateDay > DaysInGregorianMonth(holiday.m_nDateMonth - 1, kAnyLeapYear)) {
        return GregorianDate();
    }
    if (holiday.m_nDateDay > DaysInGregorianMonth(holiday.m_nDateMonth - 1, year)) {
        return GregorianDate(1, 3, year, 0); // 29 February, kept on 1 March
    }
    return GregorianDate(holiday.m_nDateDay, holiday.m_nDateMonth, year, 0);
}

bool OwnHolidayFallsOn(const COwnHoliday& holiday, const SlavicDate& slavic, const GregorianDate& gregorian) {
    if (holiday.m_kind == OwnHolidayKind::Slavic) {
        return holiday.m_nDateMonth == slavic.month + 1 && holiday.m_nDateDay == slavic.day;
    }
    return SameGregorianDay(OwnHolidayDateIn(holiday, gregorian.year), gregorian);
}

std::vector<SlavicDate> OwnHolidayDaysInLeto(const COwnHoliday& holiday, int slavicYear) {
    std::vector<SlavicDate> days;
    if (slavicYear < kFirstSupportedYear || slavicYear > kLastSupportedYear) {
        return days;
    }
    if (holiday.m_kind == OwnHolidayKind::Slavic) {
        GregorianDate unused;
        if (holiday.m_nDateMonth >= 1 && holiday.m_nDateMonth <= kSlavicMonths &&
            ToGregorianDate(holiday.m_nDateDay, holiday.m_nDateMonth - 1, slavicYear, unused) ==
                SlavicToGregorian::Ok) {
            SlavicDate s;
            s.day = holiday.m_nDateDay;
            s.month = holiday.m_nDateMonth - 1;
            s.year = slavicYear;
            days.push_back(s);
        }
        return days;
    }
    // The Лето begins in September of one Gregorian year and ends in the next.
    const int earlier = slavicYear - kSlavicYearOffset - 1;
    for (int year : {earlier, earlier + 1}) {
        const GregorianDate date = OwnHolidayDateIn(holiday, year);
        if (date.year == 0) {
            continue;
        }
        const SlavicDate s = ToSlavicDate(date);
        if (s.year == slavicYear && IsSlavicDayInYear(s)) {
            days.push_back(s);
        }
    }
    return days;
}

int OwnHolidayYears(const COwnHoliday& holiday, int slavicYear, int gregorianYear) {
    if (holiday.m_nFirstYear <= 0) {
        return 0;
    }
    const int year = holiday.m_kind == OwnHolidayKind::Slavic ? slavicYear : gregorianYear;
    return year > holiday.m_nFirstYear ? year - holiday.m_nFirstYear : 0;
}

QString YearsText(int years) {
    const int lastTwo = years % 100;
    const int last = years % 10;
    const char* word = "лет";
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1) {
            word = "год";
        } else if (last >= 2 && last <= 4) {
            word = "года";
        }
    }
    return QStringLiteral("%1 %2").arg(years).arg(QString::fromUtf8(word));
}

OwnHolidayProblems CheckOwnHoliday(const COwnHoliday& holiday) {
    OwnHolidayProblems problems;
    if (holiday.m_kind == OwnHolidayKind::Slavic) {
        if (holiday.m_nDateMonth < 1 || holiday.m_nDateMonth > kSlavicMonths) {
            problems.date = QStringLiteral("Выберите месяц.");
        } else if (holiday.m_nDateDay < 1 || holiday.m_nDateDay > kLongestSlavicMonth) {
            problems.date = QStringLiteral("Выберите число от 1 до 41.");
        }
    } else {
        if (holiday.m_nDateMonth < 1 || holiday.m_nDateMonth > kGregorianMonths) {
            problems.date = QStringLiteral("Выберите месяц.");
        } else if (holiday.m_nDateDay < 1 ||
                   holiday.m_nDateDay > DaysInGregorianMonth(holiday.m_nDateMonth - 1, kAnyLeapYear)) {
            problems.date = QStringLiteral("В этом месяце нет такого числа.");
        }
    }
    if (holiday.m_nFirstYear != 0) {
        const bool slavic = holiday.m_kind == OwnHolidayKind::Slavic;
        const int first = slavic ? kEarliestSlavicYear : kEarliestGregorianYear;
        const int last = slavic ? kLastSupportedYear : LastGregorianYear();
        if (holiday.m_nFirstYear < first || holiday.m_nFirstYear > last) {
            problems.firstYear = QStringLiteral("%1 — от %2 до %3.")
                                     .arg(slavic ? QStringLiteral("Лето") : QStringLiteral("Год"))
                                     .arg(first)
                                     .arg(last);
        }
    }
    if (holiday.m_strName.trimmed().isEmpty()) {
        problems.name = QStringLiteral("Введите название.");
    }
    return problems;
}
