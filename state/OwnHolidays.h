// The user's own holidays as the program keeps them: the holiday book the
// pages read, and the file every change is written to at once. A change that
// could not be written stays in force, marked unsaved, and goes to the file
// with the next change or when the program ends.
#pragma once

#include <HolidayBook.h>
#include <OwnHolidayStore.h>

#include <QObject>
#include <QString>

#include <memory>

class OwnHolidays : public QObject {
    Q_OBJECT
public:
    // `path` is the own-holiday file; `referenceYear` the Gregorian year in
    // whose Лето the list files the Gregorian ones (today's).
    OwnHolidays(const HolidayDatabase* shipped, QString path, int referenceYear);

    const HolidayBook& Book() const { return m_book; }
    const QString& Path() const { return m_store.Path(); }

    // Reads the file, once (a change reads it first if it has not been);
    // what the user must be told about it (a damaged file moved aside), given
    // once, or nothing.
    QString Load();

    // Each change is written at once; the cause of a failed write is
    // returned (the change stays), nothing when it was written.
    QString Add(std::unique_ptr<COwnHoliday> holiday);
    QString Replace(const COwnHoliday& holiday);
    QString Remove(const CHoliday* holiday);
    QString SetHidden(const CHoliday* shipped, bool hidden);
    // Whether some change is not in the file yet.
    bool Unsaved() const { return m_store.Unsaved(); }
    // Writes what is unsaved; the cause when that failed again.
    QString SaveIfUnsaved();

    // Reads another own-holiday file and adds what this one lacks; `added`
    // gets their number. The cause when the file could not be read or the
    // change not be written.
    QString Import(const QString& path, int& added);
    // The Gregorian year whose Лето files the Gregorian ones in the list.
    void SetReferenceYear(int gregorianYear);
    // Writes the own holidays to another file (for another machine).
    QString Export(const QString& path) const;

signals:
    // The book changed: what shows its holidays shows them anew.
    void Changed();

private:
    QString Written(bool changed);

    HolidayBook m_book;
    COwnHolidayStore m_store;
    void Ready();

    bool m_loaded = false;
    QString m_note;
};
