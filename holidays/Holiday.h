// The holiday database: the records read from Prazdniki.xml, kept in file
// order for the whole run, and the lookup the pages use to find a day's holiday.
#pragma once

#include <QString>

#include <memory>
#include <vector>

struct CHoliday {
    int m_nMonth = 0; // 1..9 in a well-formed file; stored as written
    int m_nDay = 0;   // 1..41 in a well-formed file; stored as written
    QString m_strName;
    QString m_strDescription; // line breaks are CR LF
    int m_nFavorite = 0;      // any nonzero value marks a favourite
};

// Owns its records; pages and list rows keep plain pointers to them, which stay
// valid until RemoveAll or the database's destruction.
class HolidayDatabase {
public:
    void Append(std::unique_ptr<CHoliday> holiday);
    int GetSize() const;
    // nullptr for an index outside 0..GetSize()-1.
    const CHoliday* GetAt(int i) const;
    void RemoveAll();

private:
    std::vector<std::unique_ptr<CHoliday>> m_holidays;
};

// The first holiday in file order on that day; month is 1-based (1..9).
const CHoliday* FindHoliday(const HolidayDatabase& db, int day, int month1to9);
