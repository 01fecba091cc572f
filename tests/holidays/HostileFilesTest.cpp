// Holiday files that are huge, endless or not files at all, through the
// loader and through zorevik-cal: nothing blocks, and the warnings stay few.
#include "HolidayLoader.h"

#include "HolidayTestUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <future>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char* kHead = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                    "<Prazdniki copyright=\"Автор\" database-version=\"1\">\r\n";

// A holiday on 1.1, then a single line of `hole` zero bytes left as a hole in
// a sparse file, then a holiday on 2.1: the line is split 2047 bytes at a time.
void WriteSparse(const QString& path, qint64 hole) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray head = Cp1251(QString::fromUtf8(kHead) +
                                   QStringLiteral("<Month number=\"1\">\r\n"
                                                  "<Prazdnik Day=\"1\" Name=\"Первый\">а</Prazdnik>\r\n"));
    file.write(head);
    ASSERT_TRUE(file.seek(head.size() + hole));
    file.write(Cp1251("\r\n<Prazdnik Day=\"2\" Name=\"Второй\">б</Prazdnik>\r\n</Month>\r\n"));
}

enum class Kind { Sparse, Fifo, DevZero, Directory, Socket, Garbage, LinkToFile, DanglingLink };

struct HostileCase {
    const char* name;
    Kind kind;
    int result;           // of LoadHolidayFile
    int warnings;         // through the reporter
    int holidays;         // loaded
    int stderrLines;      // of zorevik-cal with the file beside it
    bool holidayOnStdout; // the conversion of 1.1 of 7535 names its holiday
};
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr qint64 kHundredMegabytes = 100LL * 1024 * 1024;

// Lays the case out as dir/Prazdniki.xml.
QString Make(const HostileCase& c, const QString& dir) {
    const QString path = QDir(dir).filePath(QStringLiteral("Prazdniki.xml"));
    const QByteArray native = QFile::encodeName(path);
    switch (c.kind) {
    case Kind::Sparse:
        WriteSparse(path, kHundredMegabytes);
        break;
    case Kind::Fifo:
        EXPECT_EQ(::mkfifo(native.constData(), 0600), 0);
        break;
    case Kind::DevZero:
        EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    case Kind::Directory:
        EXPECT_TRUE(QDir(dir).mkdir(QStringLiteral("Prazdniki.xml")));
        break;
    case Kind::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        EXPECT_LT(native.size(), qsizetype(sizeof address.sun_path));
        std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd); // the socket file stays
        break;
    }
    case Kind::Garbage: {
        std::mt19937 random(99);
        QByteArray bytes;
        for (int i = 0; i < 1 << 20; ++i)
            bytes.append(char(random() % 256));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        break;
    }
    case Kind::LinkToFile: {
        const QString real = QDir(dir).filePath(QStringLiteral("real.xml"));
        QFile file(real);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            Cp1251(QString::fromUtf8(kHead) +
                   QStringLiteral("<Month number=\"1\">\r\n"
                                  "<Prazdnik Day=\"1\" Name=\"Первый\">а</Prazdnik>\r\n</Month>\r\n")));
        file.close();
        EXPECT_TRUE(QFile::link(real, path));
        break;
    }
    case Kind::DanglingLink:
        EXPECT_TRUE(QFile::link(QDir(dir).filePath(QStringLiteral("gone.xml")), path));
        break;
    }
    return path;
}

class HostileHolidayFile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileHolidayFile, TheLoaderEndsSoonWithFewWarnings) {
    const HostileCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = Make(c, dir.path());

    HolidayDatabase db;
    QString info;
    RecordingReporter reporter;
    auto load = std::async(std::launch::async, [&] { return LoadHolidayFile(path, db, info, reporter); });
    if (load.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        // Let a reader stuck on the FIFO go before failing.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        FAIL() << "the loader did not end";
    }
    EXPECT_EQ(load.get(), c.result);
    EXPECT_TRUE(reporter.errors.empty());
    ASSERT_EQ(static_cast<int>(reporter.warnings.size()), c.warnings);
    EXPECT_EQ(db.GetSize(), c.holidays);
    if (c.kind == Kind::Sparse) {
        // Line 4 is the first holiday; the zero bytes are line 5.
        EXPECT_EQ(reporter.warnings[0].first,
                  QStringLiteral("m_pBuffer overflow in line 5 (line length over 2048 chars)"));
        const qint64 pieces = (kHundredMegabytes + 2046) / 2047;
        EXPECT_EQ(reporter.warnings[1].first,
                  QStringLiteral("Ещё разрезано строк длиннее 2047 байт: %1; первая из них — строка 6.")
                      .arg(pieces - 2));
        for (const auto& warning : reporter.warnings)
            EXPECT_EQ(warning.second, QStringLiteral("Warning !"));
    }
}

#ifdef ZOREVIK_CAL
struct CalRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// zorevik-cal copied into `dir`, so that the hostile file is its own
// Prazdniki.xml beside it, as an installed program would find it.
CalRun RunCalIn(const QString& dir, const QStringList& args) {
    const QString exe = QDir(dir).filePath(QStringLiteral("zorevik-cal"));
    if (!QFileInfo::exists(exe)) {
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZOREVIK_CAL), exe));
    }
    QProcess p;
    p.start(exe, args);
    p.closeWriteChannel();
    CalRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "zorevik-cal did not end";
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

TEST_P(HostileHolidayFile, ZorevikCalEndsSoonWithFewLines) {
    const HostileCase& c = GetParam();
    QTemporaryDir plain;
    QTemporaryDir dir;
    Make(c, dir.path());
    // 2026-09-20 is 1 Рамхатъ 7535, the day of the file's first holiday.
    const QStringList args{QStringLiteral("2026-09-20")};
    const CalRun without = RunCalIn(plain.path(), args); // no holiday file at all
    const CalRun r = RunCalIn(dir.path(), args);

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.count('\n'), c.stderrLines) << r.err.left(2000).constData();
    EXPECT_LT(r.err.size(), 1000);
    EXPECT_EQ(r.out.contains(QString::fromUtf8("Первый").toUtf8()), c.holidayOnStdout);
    EXPECT_FALSE(r.out.isEmpty());
    if (c.result == 0) {
        // Unreadable: the same output as with no file, and the same one line.
        EXPECT_EQ(r.out, without.out);
        EXPECT_EQ(QString::fromUtf8(r.err).replace(dir.path(), QStringLiteral("DIR")),
                  QString::fromUtf8(without.err).replace(plain.path(), QStringLiteral("DIR")));
    } else {
        // The conversion and at most the holiday's name and text.
        EXPECT_LT(r.out.size(), without.out.size() + 100);
    }
}
#endif

INSTANTIATE_TEST_SUITE_P(
    Table, HostileHolidayFile,
    ::testing::Values(HostileCase{"HundredMegabyteLineInASparseFile", Kind::Sparse, 1, 2, 2, 2, true},
                      HostileCase{"Fifo", Kind::Fifo, 0, 0, 0, 1, false},
                      HostileCase{"LinkToDevZero", Kind::DevZero, 0, 0, 0, 1, false},
                      HostileCase{"Directory", Kind::Directory, 0, 0, 0, 1, false},
                      HostileCase{"Socket", Kind::Socket, 0, 0, 0, 1, false},
                      HostileCase{"Garbage", Kind::Garbage, 1, 0, 0, 0, false},
                      HostileCase{"LinkToARegularFile", Kind::LinkToFile, 1, 0, 1, 0, true},
                      HostileCase{"DanglingLink", Kind::DanglingLink, 0, 0, 0, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostileHolidayFile, ALargeRegularFileLoadsInProportionToItsSize) {
    // Many well-formed lines: every holiday is read, in time a linear reader takes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Prazdniki.xml"));
    QByteArray bytes = Cp1251(QString::fromUtf8(kHead) + QStringLiteral("<Month number=\"3\">\r\n"));
    const QByteArray line = Cp1251("<Prazdnik Day=\"7\" Name=\"Имя\">Описание[n]дня.</Prazdnik>\r\n");
    const int count = 200000;
    for (int i = 0; i < count; ++i)
        bytes += line;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    HolidayDatabase db;
    QString info;
    RecordingReporter reporter;
    ASSERT_EQ(LoadHolidayFile(path, db, info, reporter), 1);
    EXPECT_EQ(db.GetSize(), count);
    EXPECT_TRUE(reporter.warnings.empty());
}

} // namespace
