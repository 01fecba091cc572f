#include "AppFixture.h"
#include "TestTimeZone.h"
#include "TodayLine.h"

#include <QFile>
#include <QPlainTextEdit>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
struct TimeZone {
    explicit TimeZone(const char* tz) { SetTestTimeZone(tz); }
    ~TimeZone() { ClearTestTimeZone(); }
};

QStringList TodayLines(CZvDlg& w) {
    auto* edit = FindControl<QPlainTextEdit>(&w, 1031);
    return edit ? edit->toPlainText().split('\n') : QStringList();
}
} // namespace

TEST(Startup, MissingHolidayFileIsReportedOnceAndTheWindowStillOpens) {
    QTemporaryDir dir;
    AppRun run(dir.filePath("zorevik.ini"), dir.path());
    ASSERT_EQ(run.messages.size(), 1u);
    const RecordedMessage& m = run.messages[0];
    EXPECT_EQ(m.text, QString::fromUtf8("Невозможно загрузить базу данных праздников (\"Prazdniki.xml\").\n"
                                        "Файл повреждён или отсутствует."));
    EXPECT_EQ(m.caption, QString::fromUtf8("Зоревик"));
    EXPECT_EQ(m.icon, QMessageBox::Critical);
    EXPECT_EQ(m.owner, nullptr) << "shown before the main window is on screen";
    EXPECT_EQ(run.app->m_pHolidays->GetSize(), 0);
    run.Show();
    EXPECT_TRUE(run.Window().isVisible());
    EXPECT_EQ(run.messages.size(), 1u);
}

TEST(Startup, TodayLineShowsBothReckonings) {
    TimeZone utc("UTC0");
    struct Case {
        std::int64_t now;
        const char* slavic;
        const char* gregorian;
    } cases[] = {
        {946728000, "20 Бейлетъ, Лето 7508 от С.М.З.Х., Пятница", "1 января 2000 года от Р.Х., Суббота"},
        // After 19:00 the evening moves the Slavic day on, not the Gregorian one.
        {1199736000, "29 Бейлетъ, Лето 7516 от С.М.З.Х., Неделя", "7 января 2008 года от Р.Х., Понедельник"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        AppRun run(dir.filePath("zorevik.ini"), dir.path(), c.now);
        run.Show();
        EXPECT_EQ(TodayLines(run.Window()),
                  QStringList({QString::fromUtf8(c.slavic), QString::fromUtf8(c.gregorian)}));
        EXPECT_EQ(FormatTodayLine(run.app->m_today),
                  QString::fromUtf8(c.slavic) + "\r\n" + QString::fromUtf8(c.gregorian));
    }
}

TEST(Startup, UnreadableClockShowsANoticeInsteadOfADate) {
    QTemporaryDir dir;
    AppRun run(dir.filePath("zorevik.ini"), dir.path(), std::nullopt);
    EXPECT_EQ(run.app->m_today.gregorian.weekday, -1);
    EXPECT_EQ(run.app->m_today.slavic.year, 0);
    run.Show();
    EXPECT_EQ(TodayLines(run.Window()),
              QStringList(QString::fromUtf8("Не удалось прочитать системные часы")));
}

TEST(Startup, TranslatedStandardButtons) {
    QTemporaryDir dir;
    AppRun run(dir.filePath("zorevik.ini"), dir.path());
    QMessageBox box(QMessageBox::Question, "t", "t",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), QString::fromUtf8("Да"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), QString::fromUtf8("Нет"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), QString::fromUtf8("Отмена"));
}

TEST(Startup, HostileHolidayFilesGiveAtMostTwoWarningsOrTheLoadFailure) {
    struct Case {
        const char* name;
        bool sparse; // else a FIFO
        std::vector<QMessageBox::Icon> icons;
    } cases[] = {
        {"a 100 MB line", true, {QMessageBox::Warning, QMessageBox::Warning}},
        {"a FIFO", false, {QMessageBox::Critical}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Prazdniki.xml"));
        if (c.sparse) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<?xml?>\r\n<Prazdniki>\r\n");
            file.seek(100LL * 1024 * 1024); // one line of zero bytes, left as a hole
            file.write("\r\n");
        } else {
#ifdef Q_OS_UNIX
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#else
            continue;
#endif
        }
        AppRun run(dir.filePath("zorevik.ini"), dir.path());
        ASSERT_EQ(run.messages.size(), c.icons.size()) << c.name;
        for (std::size_t i = 0; i < c.icons.size(); ++i) {
            EXPECT_EQ(run.messages[i].icon, c.icons[i]) << c.name;
            EXPECT_EQ(run.messages[i].owner, nullptr) << c.name;
        }
        if (c.sparse) {
            EXPECT_EQ(run.messages[0].caption, QStringLiteral("Warning !"));
            EXPECT_EQ(run.messages[0].text,
                      QStringLiteral("m_pBuffer overflow in line 3 (line length over 2048 chars)"));
            EXPECT_TRUE(run.messages[1].text.startsWith(QStringLiteral("Ещё разрезано строк"))) << c.name;
        }
    }
}
