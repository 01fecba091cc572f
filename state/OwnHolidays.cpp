#include "OwnHolidays.h"

#include <QDir>
#include <QFile>

#include <SafeFile.h>
#include <utility>

OwnHolidays::OwnHolidays(const HolidayDatabase* shipped, QString path, int referenceYear)
    : m_book(shipped), m_store(std::move(path)) {
    m_book.SetReferenceYear(referenceYear);
}

void OwnHolidays::Ready() {
    if (m_loaded) {
        return;
    }
    m_loaded = true;
    m_note = m_store.Load(m_book);
    // What could be read of a damaged file goes into a fresh one at once.
    if (m_store.Unsaved()) {
        const QString error = m_store.Save(m_book);
        if (!error.isEmpty()) {
            m_note += QStringLiteral("\n") + error;
        }
    }
    // A file with nothing in it changes nothing the pages show.
    if (m_book.OwnCount() > 0 || !m_book.HiddenKeys().empty()) {
        emit Changed();
    }
}

QString OwnHolidays::Load() {
    Ready();
    return std::exchange(m_note, QString());
}

QString OwnHolidays::Written(bool changed) {
    if (!changed) {
        return QString();
    }
    const QString error = m_store.Save(m_book);
    emit Changed();
    return error;
}

QString OwnHolidays::Add(std::unique_ptr<COwnHoliday> holiday) {
    Ready(); // never a file written before it was read
    return Written(m_book.AddOwn(std::move(holiday)) != nullptr);
}

QString OwnHolidays::Replace(const COwnHoliday& holiday) {
    Ready(); // never a file written before it was read
    return Written(m_book.ReplaceOwn(holiday));
}

QString OwnHolidays::Remove(const CHoliday* holiday) {
    Ready(); // never a file written before it was read
    return Written(m_book.RemoveOwn(holiday));
}

QString OwnHolidays::SetHidden(const CHoliday* shipped, bool hidden) {
    Ready(); // never a file written before it was read
    if (!shipped || shipped->m_bOwn || m_book.IsHidden(shipped) == hidden) {
        return QString();
    }
    m_book.SetHidden(shipped, hidden);
    return Written(true);
}

void OwnHolidays::SetReferenceYear(int gregorianYear) {
    m_book.SetReferenceYear(gregorianYear);
    emit Changed();
}

QString OwnHolidays::SaveIfUnsaved() {
    return m_store.Unsaved() ? m_store.Save(m_book) : QString();
}

QString OwnHolidays::Import(const QString& path, int& added) {
    Ready(); // never a file written before it was read
    added = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("Файл %1 не читается: %2.")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    }
    OwnHolidayFile read;
    QString fault;
    if (!ParseOwnHolidays(file.readAll(), read, &fault) && read.holidays.empty()) {
        return QStringLiteral("В файле %1 нет собственных праздников Зоревика (%2).")
            .arg(QDir::toNativeSeparators(path), fault);
    }
    // Entries that say too little to be kept are left out.
    std::vector<std::unique_ptr<COwnHoliday>> good;
    for (auto& h : read.holidays) {
        if (CheckOwnHoliday(*h).ok()) {
            good.push_back(std::move(h));
        }
    }
    read.holidays = std::move(good);
    added = MergeOwnHolidays(m_book, read);
    return Written(added > 0);
}

QString OwnHolidays::Export(const QString& path) const {
    QString error;
    if (!WriteFileSafely(path, SerializeOwnHolidays(m_book, OwnHolidayFile()), &error)) {
        return error + QLatin1Char('.');
    }
    return QString();
}
