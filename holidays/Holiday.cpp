#include "Holiday.h"

void HolidayDatabase::Append(std::unique_ptr<CHoliday> holiday) {
    m_holidays.push_back(std::move(holiday));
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
}

const CHoliday* FindHoliday(const HolidayDatabase& db, int day, int month1to9) {
    // A plain scan: the database holds a few hundred records at most, and the
    // first one in file order must win when several share a day.
    const int size = db.GetSize();
    for (int i = 0; i < size; ++i) {
        const CHoliday* holiday = db.GetAt(i);
        if (holiday == nullptr)
            continue;
        if (holiday->m_nDay == day && holiday->m_nMonth == month1to9)
            return holiday;
    }
    return nullptr;
}
