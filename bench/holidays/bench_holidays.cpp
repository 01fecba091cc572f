// Loading speed of the holiday reader on a generated 10 MB file of valid
// holiday lines; the goal is at least 50 MB/s. And the start-up's read of the
// user's own holidays: 1,000 and 10,000 of them, parsed, placed and folded
// for the search.
#include "Cp1251.h"
#include "Holiday.h"
#include "HolidayLoader.h"
#include "OwnHolidayStore.h"
#include "StringFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

struct SilentReporter final : HolidayReporter {
    void Warning(const QString&, const QString&) override {}
    void Error(const QString&) override {}
};

class GeneratedFile {
public:
    GeneratedFile() {
        const auto encoder = [](const QString& text) { return EncodeCp1251(text); };
        QByteArray bytes =
            encoder(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                                   "<Prazdniki copyright=\"Проба\" database-version=\"1.0\">\r\n"));
        const int target = 10 * 1024 * 1024;
        int n = 0;
        while (bytes.size() < target) {
            const int month = n % 9 + 1;
            bytes += encoder(QStringLiteral("  <Month number=\"%1\">\r\n").arg(month));
            for (int day = 1; day <= 40 && bytes.size() < target; ++day, ++n)
                bytes += encoder(
                    QStringLiteral(
                        "    <Prazdnik Day=\"%1\" Name=\"Праздник номер %2\" Favorite=\"%3\">Описание "
                        "праздника.[n][t]Вторая строка описания, подлиннее первой.</Prazdnik>\r\n")
                        .arg(day)
                        .arg(n)
                        .arg(n % 5 == 0 ? 1 : 0));
            bytes += "  </Month>\r\n";
        }
        bytes += "</Prazdniki>\r\n";
        m_path = m_dir.filePath(QStringLiteral("Prazdniki.xml"));
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
        m_size = bytes.size();
    }
    QString m_path;
    qint64 m_size = 0;

private:
    QTemporaryDir m_dir;
};

const GeneratedFile& File() {
    static const GeneratedFile file;
    return file;
}

void BM_LoadHolidayFile(benchmark::State& state) {
    const GeneratedFile& file = File();
    SilentReporter reporter;
    for (auto _ : state) {
        HolidayDatabase db;
        QString info;
        if (LoadHolidayFile(file.m_path, db, info, reporter) != 1 || db.GetSize() == 0)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(db.GetSize());
    }
    state.SetBytesProcessed(state.iterations() * file.m_size);
}
BENCHMARK(BM_LoadHolidayFile)->Unit(benchmark::kMillisecond);

void BM_ReadLines(benchmark::State& state) {
    const GeneratedFile& file = File();
    for (auto _ : state) {
        CStringFile reader;
        reader.Open(file.m_path);
        QString line;
        int lines = 0;
        while (reader.ReadLine(line) != 0)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * file.m_size);
}
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);

// A store file of `count` own holidays, alternately of the two kinds.
QString OwnFile(QTemporaryDir& dir, int count) {
    OwnHolidayFile file;
    for (int i = 0; i < count; ++i) {
        auto h = std::make_unique<COwnHoliday>();
        h->m_kind = i % 2 ? OwnHolidayKind::Gregorian : OwnHolidayKind::Slavic;
        h->m_nDateMonth = 1 + i % 9;
        h->m_nDateDay = 1 + i % 28;
        h->m_nFirstYear = i % 3 ? 0 : 1990;
        h->m_strName = QStringLiteral("Свой праздник номер %1").arg(i);
        h->m_strDescription = QStringLiteral("Описание.\r\nВторая строка.");
        h->m_strId = QStringLiteral("id-%1").arg(i);
        file.holidays.push_back(std::move(h));
    }
    const QString path = OwnHolidayFileIn(dir.path());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(SerializeOwnHolidays(file)) <= 0)
        std::abort();
    return path;
}

void BM_LoadOwnHolidays(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = OwnFile(dir, int(state.range(0)));
    for (auto _ : state) {
        HolidayBook book;
        book.SetReferenceYear(2027);
        COwnHolidayStore store(path);
        if (!store.Load(book).isEmpty() || book.OwnCount() != state.range(0))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(book.OwnCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadOwnHolidays)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
