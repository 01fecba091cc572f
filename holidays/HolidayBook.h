// All the holidays a person sees: the shipped database (read-only, as the
// file gave it) less the ones this user hid, and the user's own holidays. The
// pages, the reminders, the export and zorevik-cal ask it for a day's holidays.
#pragma once

#include "Holiday.h"
#include "OwnHoliday.h"

#include <Calendar.h>

#include <QString>

#include <memory>
#include <set>
#include <tuple>
#include <vector>

// A shipped holiday the user hid, by what the file says of it, so that it
// stays hidden when the file is replaced by one with more holidays.
struct HiddenHoliday {
    int month = 0; // 1..9
    int day = 0;
    QString name;
    bool operator<(const HiddenHoliday& other) const {
        return std::tie(month, day, name) < std::tie(other.month, other.day, other.name);
    }
    bool operator==(const HiddenHoliday& other) const {
        return month == other.month && day == other.day && name == other.name;
    }
};

class HolidayBook {
public:
    explicit HolidayBook(const HolidayDatabase* shipped = nullptr);
    HolidayBook(const HolidayBook&) = delete;
    HolidayBook& operator=(const HolidayBook&) = delete;

    void SetShipped(const HolidayDatabase* shipped);
    const HolidayDatabase* Shipped() const { return m_shipped; }

    // The Gregorian year whose Лето files the Gregorian own holidays in the
    // list (their CHoliday month and day); today's year in the program.
    void SetReferenceYear(int gregorianYear);

    // The own holidays, in the order they were added.
    int OwnCount() const { return int(m_own.size()); }
    const COwnHoliday* OwnAt(int i) const;
    COwnHoliday* AddOwn(std::unique_ptr<COwnHoliday> holiday);
    // Adds them all at once (as a file is read): an entry without an id, or
    // with one already taken, gets a new one.
    void AddOwn(std::vector<std::unique_ptr<COwnHoliday>> holidays);
    // Replaces the entry of holiday's id with it; false if there is none.
    bool ReplaceOwn(const COwnHoliday& holiday);
    // Takes the entry out; false if it is not one of this book's.
    bool RemoveOwn(const CHoliday* holiday);
    // The entry with that id, or null.
    const COwnHoliday* FindOwn(const QString& id) const;

    // Shipped holidays this user hid, and whether one is.
    bool IsHidden(const CHoliday* holiday) const;
    void SetHidden(const CHoliday* shipped, bool hidden);
    const std::set<HiddenHoliday>& HiddenKeys() const { return m_hiddenKeys; }
    void SetHiddenKeys(std::set<HiddenHoliday> keys);

    // The holidays of the Slavic day `slavic` (day, month index, year) whose
    // daytime is the Gregorian day `gregorian`: the shipped ones in file order,
    // then the own ones in the order they were added. Hidden ones are left out.
    void DayHolidays(const SlavicDate& slavic, const GregorianDate& gregorian,
                     std::vector<const CHoliday*>& out) const;
    // The first of them, or null: for a day with no own holiday and none
    // hidden, FindHoliday's answer.
    const CHoliday* FirstOfDay(const SlavicDate& slavic, const GregorianDate& gregorian) const;
    // Whether any of them is a favourite the grid marks: the first shipped one
    // of the day, as FindHoliday gives it, or any own one.
    bool DayHasFavourite(const SlavicDate& slavic, const GregorianDate& gregorian) const;
    // The same days by the Slavic date alone (day, month index, year).
    std::vector<const CHoliday*> DayHolidays(const SlavicDate& slavic) const;
    // The names a one-line «Праздник:» field shows: the day's first shipped
    // holiday, as FindHoliday gives it, then each own one, joined by "; ".
    QString DayNamesLine(const SlavicDate& slavic, const GregorianDate& gregorian) const;

    // Every holiday the list shows under Slavic month `month1to9`: the shipped
    // ones in file order (the hidden ones only with `withHidden`), then the own
    // ones filed there, in the order they were added.
    std::vector<const CHoliday*> MonthHolidays(int month1to9, bool withHidden = false) const;

    // Whether the pages need anything beyond the shipped database's own answers.
    bool HasOwnOrHidden() const { return !m_own.empty() || !m_hidden.empty(); }

private:
    void Reindex();
    void IndexShipped() const;
    // Marks a holiday taken in as one of the book's own and files it.
    void Adopt(COwnHoliday& holiday) const;
    void Place(COwnHoliday& holiday) const;
    // The shipped holidays the hidden keys name.
    void FindHidden();
    static std::size_t SlavicSlot(int month1to9, int day) {
        return std::size_t((month1to9 - 1) * 41 + day - 1);
    }
    static std::size_t GregorianSlot(int month1to12, int day) {
        return std::size_t((month1to12 - 1) * 31 + day - 1);
    }

    const HolidayDatabase* m_shipped = nullptr;
    int m_referenceYear = 0;
    std::vector<std::unique_ptr<COwnHoliday>> m_own;
    // The own holidays of each Slavic day (Slavic kind) and of each Gregorian
    // date (Gregorian kind), in the order they were added.
    std::vector<std::vector<const COwnHoliday*>> m_bySlavicDay;
    std::vector<std::vector<const COwnHoliday*>> m_byGregorianDate;
    // The shipped holidays of each Slavic day, in file order.
    mutable std::vector<std::vector<const CHoliday*>> m_shippedByDay;
    mutable int m_shippedIndexed = 0;
    std::set<HiddenHoliday> m_hiddenKeys;
    std::set<const CHoliday*> m_hidden;
};
