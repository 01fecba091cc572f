// Feeds arbitrary bytes to the holiday file reader through a real file, as
// the program reads it, and checks what must hold for any input.
#include "Holiday.h"
#include "HolidayLoader.h"
#include "StringFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

struct RecordingReporter final : HolidayReporter {
    int warnings = 0;
    int errors = 0;
    // The first split as it happens, then at most one summary of the rest.
    void Warning(const QString& text, const QString& caption) override {
        const bool first = warnings == 0 && text.startsWith(QLatin1String("m_pBuffer overflow in line "));
        const bool summary = warnings == 1 && text.startsWith(QStringLiteral("Ещё разрезано строк"));
        if (caption != QLatin1String("Warning !") || !(first || summary))
            std::abort();
        ++warnings;
    }
    void Error(const QString&) override { ++errors; }
};

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

const QString& InputPath() {
    static const QString path =
        QDir::temp().filePath(QStringLiteral("zorevik-fuzz-%1.xml").arg(static_cast<qint64>(getpid())));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString& path = InputPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    // The line reader delivers every byte but the line breaks, in pieces of
    // at most 2047 bytes; it warns of the first split and counts the others.
    qsizetype breakBytes = 0;
    for (std::size_t i = 0; i < size; ++i)
        breakBytes += data[i] == '\r' || data[i] == '\n';
    {
        RecordingReporter reporter;
        CStringFile reader(2048, &reporter);
        Check(reader.Open(path) != 0, "open");
        Check(reader.GetFileSize() == static_cast<qint64>(size), "file size");
        QString line;
        qsizetype delivered = 0;
        std::size_t lines = 0;
        while (reader.ReadLine(line) != 0) {
            Check(!line.isEmpty() && line.size() <= 2047, "line length");
            Check(!line.contains(u'\r') && !line.contains(u'\n') && !line.contains(QChar(u'\0')),
                  "line content");
            delivered += line.size();
            Check(++lines <= size, "more lines than bytes");
        }
        Check(line.isEmpty(), "empty at the end");
        Check(delivered == static_cast<qsizetype>(size) - breakBytes, "bytes lost or invented");
        Check(reporter.errors == 0, "reader error");
        Check(reporter.warnings <= 1, "one warning from the reader");
        Check((reader.GetFurtherOverflows() > 0) == (reader.GetFirstFurtherOverflowLine() > 0),
              "split count");
    }

    RecordingReporter reporter;
    HolidayDatabase db;
    QString info;
    const int result = LoadHolidayFile(path, db, info, reporter);
    Check(result == 1 && reporter.errors == 0, "a readable file always loads");
    Check(info.isEmpty() || info.startsWith(QStringLiteral("Автор базы: ")), "info line");
    for (int i = 0; i < db.GetSize(); ++i) {
        const CHoliday* h = db.GetAt(i);
        Check(h != nullptr, "null record");
        Check(!h->m_strName.isEmpty() && !h->m_strName.contains(u'"'), "name");
        Check(!h->m_strDescription.contains(QLatin1String("[n]")) &&
                  !h->m_strDescription.contains(QLatin1String("[t]")),
              "markers replaced");
        // The lookup returns the first record of its day.
        const CHoliday* first = FindHoliday(db, h->m_nDay, h->m_nMonth);
        Check(first != nullptr && first->m_nDay == h->m_nDay && first->m_nMonth == h->m_nMonth, "lookup");
    }
    return 0;
}
