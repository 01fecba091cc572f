#include "HolidayBook.h"

#include <QSet>

#include <algorithm>
#include <iterator>

namespace {
constexpr int kSlavicDays = 9 * 41;
constexpr int kGregorianDays = 12 * 31;
} // namespace

HolidayBook::HolidayBook(const HolidayDatabase* shipped) {
    SetShipped(shipped);
}

void HolidayBook::SetShipped(const HolidayDatabase* shipped) {
    m_shipped = shipped;
    // Indexed by day when a day's whole list is first asked for.
    m_shippedByDay.clear();
    m_shippedIndexed = 0;
    FindHidden();
}

void HolidayBook::SetReferenceYear(int gregorianYear) {
    m_referenceYear = gregorianYear;
    for (auto& own : m_own) {
        Place(*own);
    }
}

void HolidayBook::Adopt(COwnHoliday& holiday) const {
    holiday.m_bOwn = true;
    holiday.m_strFolded = QString(); // its texts are folded by the first search that reaches it
    Place(holiday);
}

void HolidayBook::Place(COwnHoliday& holiday) const {
    if (holiday.m_kind == OwnHolidayKind::Slavic) {
        holiday.m_nMonth = holiday.m_nDateMonth;
        holiday.m_nDay = holiday.m_nDateDay;
        return;
    }
    // Where the date falls in the reference year; a year outside the
    // supported ones files it nowhere.
    const SlavicDate s = ToSlavicDate(OwnHolidayDateIn(holiday, m_referenceYear));
    const bool supported = s.year >= kFirstSupportedYear && s.year <= kLastSupportedYear;
    holiday.m_nMonth = supported ? s.month + 1 : 0;
    holiday.m_nDay = supported ? s.day : 0;
}

const COwnHoliday* HolidayBook::OwnAt(int i) const {
    return i >= 0 && i < OwnCount() ? m_own[std::size_t(i)].get() : nullptr;
}

COwnHoliday* HolidayBook::AddOwn(std::unique_ptr<COwnHoliday> holiday) {
    if (!holiday) {
        return nullptr;
    }
    if (holiday->m_strId.isEmpty()) {
        holiday->m_strId = NewOwnHolidayId();
    }
    Adopt(*holiday);
    m_own.push_back(std::move(holiday));
    Reindex();
    return m_own.back().get();
}

void HolidayBook::AddOwn(std::vector<std::unique_ptr<COwnHoliday>> holidays) {
    QSet<QString> ids;
    for (const auto& own : m_own) {
        ids.insert(own->m_strId);
    }
    for (auto& holiday : holidays) {
        if (!holiday) {
            continue;
        }
        if (holiday->m_strId.isEmpty() || ids.contains(holiday->m_strId)) {
            holiday->m_strId = NewOwnHolidayId();
        }
        ids.insert(holiday->m_strId);
        Adopt(*holiday);
        m_own.push_back(std::move(holiday));
    }
    Reindex();
}

bool HolidayBook::ReplaceOwn(const COwnHoliday& holiday) {
    for (auto& own : m_own) {
        if (own->m_strId == holiday.m_strId) {
            *own = holiday;
            Adopt(*own);
            Reindex();
            return true;
        }
    }
    return false;
}

bool HolidayBook::RemoveOwn(const CHoliday* holiday) {
    const auto it =
        std::find_if(m_own.begin(), m_own.end(),
                     [holiday](const std::unique_ptr<COwnHoliday>& own) { return own.get() == holiday; });
    if (it == m_own.end()) {
        return false;
    }
    m_own.erase(it);
    Reindex();
    return true;
}

const COwnHoliday* HolidayBook::FindOwn(const QString& id) const {
    for (const auto& own : m_own) {
        if (own->m_strId == id) {
            return own.get();
        }
    }
    return nullptr;
}

void HolidayBook::Reindex() {
    m_bySlavicDay.assign(kSlavicDays, {});
    m_byGregorianDate.assign(kGregorianDays, {});
    int order = 0;
    for (const auto& own : m_own) {
        own->m_nOrder = order++;
        const int m = own->m_nDateMonth, d = own->m_nDateDay;
        if (own->m_kind == OwnHolidayKind::Slavic) {
            if (m >= 1 && m <= 9 && d >= 1 && d <= 41) {
                m_bySlavicDay[SlavicSlot(m, d)].push_back(own.get());
            }
        } else if (m >= 1 && m <= 12 && d >= 1 && d <= 31) {
            m_byGregorianDate[GregorianSlot(m, d)].push_back(own.get());
        }
    }
}

bool HolidayBook::IsHidden(const CHoliday* holiday) const {
    return holiday && !m_hidden.empty() && m_hidden.count(holiday) != 0;
}

void HolidayBook::SetHidden(const CHoliday* shipped, bool hidden) {
    if (!shipped || shipped->m_bOwn) {
        return;
    }
    const HiddenHoliday key{shipped->m_nMonth, shipped->m_nDay, shipped->m_strName};
    if (hidden) {
        m_hiddenKeys.insert(key);
    } else {
        m_hiddenKeys.erase(key);
    }
    FindHidden();
}

void HolidayBook::SetHiddenKeys(std::set<HiddenHoliday> keys) {
    m_hiddenKeys = std::move(keys);
    FindHidden();
}

void HolidayBook::FindHidden() {
    m_hidden.clear();
    if (!m_shipped || m_hiddenKeys.empty()) {
        return;
    }
    for (int i = 0; i < m_shipped->GetSize(); ++i) {
        const CHoliday* h = m_shipped->GetAt(i);
        if (h && m_hiddenKeys.count(HiddenHoliday{h->m_nMonth, h->m_nDay, h->m_strName}) != 0) {
            m_hidden.insert(h);
        }
    }
}

void HolidayBook::IndexShipped() const {
    m_shippedByDay.assign(kSlavicDays, {});
    m_shippedIndexed = m_shipped ? m_shipped->GetSize() : 0;
    for (int i = 0; i < m_shippedIndexed; ++i) {
        const CHoliday* h = m_shipped->GetAt(i);
        if (h && h->m_nMonth >= 1 && h->m_nMonth <= 9 && h->m_nDay >= 1 && h->m_nDay <= 41) {
            m_shippedByDay[SlavicSlot(h->m_nMonth, h->m_nDay)].push_back(h);
        }
    }
}

void HolidayBook::DayHolidays(const SlavicDate& slavic, const GregorianDate& gregorian,
                              std::vector<const CHoliday*>& out) const {
    out.clear();
    const int month = slavic.month + 1;
    if (month < 1 || month > 9 || slavic.day < 1 || slavic.day > 41) {
        return;
    }
    if (m_shipped) {
        if (m_shippedIndexed != m_shipped->GetSize() || m_shippedByDay.empty()) {
            IndexShipped(); // the database was filled after it was handed over
        }
        for (const CHoliday* h : m_shippedByDay[SlavicSlot(month, slavic.day)]) {
            if (!IsHidden(h)) {
                out.push_back(h);
            }
        }
    }
    if (m_own.empty()) {
        return;
    }
    for (const COwnHoliday* own : m_bySlavicDay[SlavicSlot(month, slavic.day)]) {
        out.push_back(own);
    }
    if (gregorian.month < 1 || gregorian.month > 12 || gregorian.day < 1 || gregorian.day > 31) {
        return;
    }
    const auto& onDate = m_byGregorianDate[GregorianSlot(gregorian.month, gregorian.day)];
    if (gregorian.month == 3 && gregorian.day == 1 && DaysInGregorianMonth(1, gregorian.year) == 28) {
        // 29 February is kept on 1 March in a year without it; the two lists
        // merge in the order of adding.
        const auto& leapDay = m_byGregorianDate[GregorianSlot(2, 29)];
        std::merge(onDate.begin(), onDate.end(), leapDay.begin(), leapDay.end(), std::back_inserter(out),
                   [](const COwnHoliday* a, const COwnHoliday* b) { return a->m_nOrder < b->m_nOrder; });
        return;
    }
    out.insert(out.end(), onDate.begin(), onDate.end());
}

const CHoliday* HolidayBook::FirstOfDay(const SlavicDate& slavic, const GregorianDate& gregorian) const {
    if (!HasOwnOrHidden()) {
        return m_shipped ? m_shipped->Find(slavic.day, slavic.month + 1) : nullptr;
    }
    std::vector<const CHoliday*> all;
    DayHolidays(slavic, gregorian, all);
    return all.empty() ? nullptr : all.front();
}

bool HolidayBook::DayHasFavourite(const SlavicDate& slavic, const GregorianDate& gregorian) const {
    if (!HasOwnOrHidden()) {
        const CHoliday* first = m_shipped ? m_shipped->Find(slavic.day, slavic.month + 1) : nullptr;
        return first && first->m_nFavorite != 0;
    }
    std::vector<const CHoliday*> all;
    DayHolidays(slavic, gregorian, all);
    bool firstShipped = true;
    for (const CHoliday* h : all) {
        if (h->m_bOwn || firstShipped) {
            if (h->m_nFavorite != 0) {
                return true;
            }
            firstShipped = firstShipped && h->m_bOwn;
        }
    }
    return false;
}

std::vector<const CHoliday*> HolidayBook::DayHolidays(const SlavicDate& slavic) const {
    std::vector<const CHoliday*> out;
    GregorianDate gregorian;
    ToGregorianDate(slavic.day, slavic.month, slavic.year, gregorian);
    DayHolidays(slavic, gregorian, out);
    return out;
}

QString HolidayBook::DayNamesLine(const SlavicDate& slavic, const GregorianDate& gregorian) const {
    std::vector<const CHoliday*> all;
    DayHolidays(slavic, gregorian, all);
    QStringList names;
    bool firstShipped = true;
    for (const CHoliday* h : all) {
        if (h->m_bOwn || firstShipped) {
            names << h->m_strName;
            firstShipped = firstShipped && h->m_bOwn;
        }
    }
    return names.join(QStringLiteral("; "));
}

std::vector<const CHoliday*> HolidayBook::MonthHolidays(int month1to9, bool withHidden) const {
    std::vector<const CHoliday*> own;
    for (const auto& h : m_own) {
        if (h->m_nMonth == month1to9) {
            own.push_back(h.get());
        }
    }
    std::stable_sort(own.begin(), own.end(),
                     [](const CHoliday* a, const CHoliday* b) { return a->m_nDay < b->m_nDay; });
    // Each own one comes after the shipped ones of its day: before the first
    // shipped holiday of a later day, as the file lists its days in order.
    std::vector<const CHoliday*> out;
    std::size_t next = 0;
    if (m_shipped) {
        for (int i = 0; i < m_shipped->GetSize(); ++i) {
            const CHoliday* h = m_shipped->GetAt(i);
            if (!h || h->m_nMonth != month1to9 || (!withHidden && IsHidden(h))) {
                continue;
            }
            while (next < own.size() && own[next]->m_nDay < h->m_nDay) {
                out.push_back(own[next++]);
            }
            out.push_back(h);
        }
    }
    out.insert(out.end(), own.begin() + std::ptrdiff_t(next), own.end());
    return out;
}
