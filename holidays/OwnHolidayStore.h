// The file of the user's own holidays, "MoiPrazdniki.xml" in the user's data
// folder: UTF-8 XML a person can read and copy to another machine.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <MoiPrazdniki format="1">
//     <Prazdnik id="…" kind="slavic" month="3" day="12" firstYear="7498" favorite="1">
//       <Name>Именины</Name>
//       <Description>Первая строка.
//   Вторая строка.</Description>
//     </Prazdnik>
//     <Prazdnik id="…" kind="gregorian" month="5" day="14" firstYear="1990">
//       <Name>День рождения</Name>
//     </Prazdnik>
//     <Hidden month="1" day="3" name="Название скрытого праздника"/>
//   </MoiPrazdniki>
//
// kind="slavic": month 1..9 and day 1..41 of the Slavic reckoning, every Лето;
// kind="gregorian": month 1..12 and day 1..31, every year (29 February on
// 1 March in a year without it). firstYear (a Лето or a Gregorian year),
// favorite and Description may be left out. <Hidden> names a shipped holiday
// this user hid. Elements and attributes this version does not know are kept
// as they are when the file is written again.
#pragma once

#include "HolidayBook.h"
#include "OwnHoliday.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <set>
#include <vector>

// What the file holds.
struct OwnHolidayFile {
    std::vector<std::unique_ptr<COwnHoliday>> holidays;
    std::set<HiddenHoliday> hidden;
    // The format number the file gave (a newer version's stays), and what
    // else its root carried.
    int format = 1;
    QList<QPair<QString, QString>> keptAttributes;
    std::vector<KeptXml> keptElements;
};

// Reads the text of the file into `file`. False when it is not a whole,
// well-formed file of own holidays; `file` then holds what could be read
// before the fault and `error` says where it lies.
bool ParseOwnHolidays(const QByteArray& bytes, OwnHolidayFile& file, QString* error = nullptr);
bool ParseOwnHolidays(QIODevice* device, OwnHolidayFile& file, QString* error = nullptr);
QByteArray SerializeOwnHolidays(const OwnHolidayFile& file);

// The book's own holidays and hidden ones, as the file keeps them.
QByteArray SerializeOwnHolidays(const HolidayBook& book, const OwnHolidayFile& kept);

// "MoiPrazdniki.xml" in the folder.
QString OwnHolidayFileIn(const QString& folder);
// The file in the program's data folder (QStandardPaths::AppDataLocation of
// Veltrana/Zorevik), the same for the program and for zorevik-cal.
QString DefaultOwnHolidayFile();

// Adds to the book every holiday of `imported` that it does not hold already
// (SameOwnHoliday), with a new id if the id is taken; returns how many.
int MergeOwnHolidays(HolidayBook& book, OwnHolidayFile& imported);

// Writes the file whole or not at all (CSafeFile), locked against another copy
// of the program for the time (waiting up to lockWaitMs), the file as it was
// kept as path + ".bak". Empty on success, else the cause as a sentence.
QString WriteWithBackup(const QString& path, const QByteArray& bytes, int lockWaitMs = 3000);

// Keeps the book and the file in step: the file is read once, and written
// whole after every change, atomically with the previous one kept as a backup.
class COwnHolidayStore {
public:
    explicit COwnHolidayStore(QString path);

    const QString& Path() const { return m_path; }

    // Reads the file into the book (its own holidays and hidden ones). A
    // missing file is an empty list. A damaged or unreadable one is moved
    // aside under a new name (never overwritten) and what could be read of it
    // is kept; the returned text tells the user so, once. Empty when all went
    // well.
    QString Load(HolidayBook& book);

    // Writes the book. On failure the cause is returned and the change stays
    // unsaved, to be written at the next Save.
    QString Save(const HolidayBook& book);
    bool Unsaved() const { return m_unsaved; }

    // Where a damaged file was put, after Load.
    const QString& MovedAside() const { return m_movedAside; }

private:
    QString m_path;
    OwnHolidayFile m_kept; // what the file held beyond the book's part
    bool m_unsaved = false;
    // A damaged file that could not be moved aside is not written over.
    bool m_blocked = false;
    QString m_movedAside;
};
