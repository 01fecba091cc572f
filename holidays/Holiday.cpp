#include "Holiday.h"

#include <QRegularExpression>

void HolidayDatabase::Append(std::unique_ptr<CHoliday> holiday) {
    m_holidays.push_back(std::move(holiday));
    m_indexed = false;
}

int HolidayDatabase::GetSize() const {
    return static_cast<int>(m_holidays.size());
}

const CHoliday* HolidayDatabase::GetAt(int i) const {
    if (i < 0 || i >= GetSize())
        return nullptr;
    return m_holidays[static_cast<std::size_t>(i)].get();
}

void HolidayDatabase::RemoveAll() {
    m_holidays.clear();
    m_indexed = false;
    m_byDay.clear();
    m_odd.clear();
}

void HolidayDatabase::BuildIndex() {
    m_byDay.assign(std::size_t(kMonths * kDays), nullptr);
    m_odd.clear();
    for (const auto& holiday : m_holidays) {
        if (!holiday)
            continue;
        const int m = holiday->m_nMonth, d = holiday->m_nDay;
        if (m >= 1 && m <= kMonths && d >= 1 && d <= kDays) {
            const CHoliday*& slot = m_byDay[std::size_t((m - 1) * kDays + (d - 1))];
            if (slot == nullptr)
                slot = holiday.get(); // the first in file order stays
        } else {
            m_odd.push_back(holiday.get());
        }
    }
    m_indexed = true;
}

const CHoliday* HolidayDatabase::Find(int day, int month1to9) const {
    if (!m_indexed) {
        for (const auto& holiday : m_holidays) {
            if (holiday && holiday->m_nDay == day && holiday->m_nMonth == month1to9)
                return holiday.get();
        }
        return nullptr;
    }
    if (month1to9 >= 1 && month1to9 <= kMonths && day >= 1 && day <= kDays)
        return m_byDay[std::size_t((month1to9 - 1) * kDays + (day - 1))];
    for (const CHoliday* holiday : m_odd) {
        if (holiday->m_nDay == day && holiday->m_nMonth == month1to9)
            return holiday;
    }
    return nullptr;
}

namespace {
QString FoldedForSearch(const QString& text) {
    QString folded = text.toLower();
    folded.replace(QChar(0x0451), QChar(0x0435)); // ё as е
    return folded;
}
} // namespace

QStringList HolidaySearchWords(const QString& query) {
    return FoldedForSearch(query).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

namespace {
void FoldForSearch(const CHoliday& holiday) {
    // The words never hold white space, so a line feed between the two texts
    // keeps a word from matching across them.
    holiday.m_strFolded =
        FoldedForSearch(holiday.m_strName) + QLatin1Char('\n') + FoldedForSearch(holiday.m_strDescription);
}
} // namespace

bool HolidayMatches(const CHoliday& holiday, const QStringList& words) {
    if (holiday.m_strFolded.isNull()) {
        FoldForSearch(holiday);
    }
    for (const QString& word : words) {
        if (!holiday.m_strFolded.contains(word)) {
            return false;
        }
    }
    return true;
}

const CHoliday* FindHoliday(const HolidayDatabase& db, int day, int month1to9) {
    return db.Find(day, month1to9);
}
