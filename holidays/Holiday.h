// The holiday database: the records read from Prazdniki.xml, kept in file
// order for the whole run, and the lookup the pages use to find a day's holiday.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct CHoliday {
    int m_nMonth = 0; // 1..9 in a well-formed file; stored as written
    int m_nDay = 0;   // 1..41 in a well-formed file; stored as written
    QString m_strName;
    QString m_strDescription; // line breaks are CR LF
    int m_nFavorite = 0;      // any nonzero value marks a favourite
    // Set for one of the user's own holidays (a COwnHoliday, OwnHoliday.h).
    bool m_bOwn = false;
    // The name and description as the search compares them, made once, when
    // first needed; an edit clears them, to be made anew.
    mutable QString m_strFolded;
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

    // Indexes the records by month and day (the loader calls it when it has
    // read the file), so that a lookup no longer scans the whole list. Any
    // later Append drops the index until it is built again.
    void BuildIndex();
    // The first record in file order on that day; a plain scan while no index
    // is built.
    const CHoliday* Find(int day, int month1to9) const;

private:
    static constexpr int kMonths = 9;
    static constexpr int kDays = 41;

    std::vector<std::unique_ptr<CHoliday>> m_holidays;
    bool m_indexed = false;
    // First record of each day of months 1..9, days 1..41.
    std::vector<const CHoliday*> m_byDay;
    // Records stored with another month or day, in file order.
    std::vector<const CHoliday*> m_odd;
};

// The words of a holiday search, folded for comparison (lower case, ё as е),
// and whether a holiday's name or description holds every one of them: the one
// rule of the holidays page's search and of the terminal's.
QStringList HolidaySearchWords(const QString& query);
bool HolidayMatches(const CHoliday& holiday, const QStringList& words);

// The first holiday in file order on that day; month is 1-based (1..9).
const CHoliday* FindHoliday(const HolidayDatabase& db, int day, int month1to9);
