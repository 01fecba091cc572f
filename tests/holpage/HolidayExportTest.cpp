// The holidays page's "Экспорт…": the range of years asked for, the save
// dialog answered through its hook, and the calendar written, which is the
// one zorevik-cal --ics writes for the same days.
#include "CHolidayExport.h"
#include "CPage2Prazdniki.h"

#include "PageWorld.h"
#include <Holiday.h>
#include <IcsExport.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <SmallDisk.h>
#include <ZvHooks.h>
#include <ZvVersion.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Recorded {
    QStringList saveCaptions, suggested, filters;
    QStringList messages;
};

// Replaces the save dialog and the message box for one test.
class Hooks {
public:
    Hooks(Recorded& recorded, QString answer) {
        m_save =
            SetZvSaveFileDialogHook([&recorded, answer](QWidget*, const QString& caption,
                                                        const QString& suggested, const QString& filter) {
                recorded.saveCaptions << caption;
                recorded.suggested << suggested;
                recorded.filters << filter;
                return answer;
            });
        m_box = SetZvMessageBoxHook([&recorded](QWidget*, const QString& text, const QString&,
                                                QMessageBox::Icon, QMessageBox::StandardButtons) {
            recorded.messages << text;
            return int(QMessageBox::Ok);
        });
    }
    ~Hooks() {
        SetZvSaveFileDialogHook(m_save);
        SetZvMessageBoxHook(m_box);
    }

private:
    SaveFileDialogHook m_save;
    MessageBoxHook m_box;
};

class ExportRun {
public:
    ExportRun() {
        m_world.today.gregorian = GregorianDate(20, 12, 2026, 0);
        m_world.today.slavic.day = 11;
        m_world.today.slavic.month = 2;
        Add(3, 11, QStringLiteral("Карачун"), QStringLiteral("Первая строка\r\nвторая"), 1);
        Add(3, 11, QStringLiteral("Второй того же дня"), {}, 0);
        Add(1, 1, QStringLiteral("Новолетие"), {}, 0);
        m_page = std::make_unique<CPage2Prazdniki>(m_world.Context());
        m_page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
    }
    ~ExportRun() { m_page.reset(); }
    void Add(int month, int day, const QString& name, const QString& description, int favourite) {
        m_world.Add(month, day, name, description, favourite);
    }
    QPushButton* Button() { return m_page->findChild<QPushButton*>(QStringLiteral("exportButton")); }
    // Presses the button as a user does and returns the dialog it opened.
    CHolidayExportDlg* Press() {
        QPushButton* button = Button();
        EXPECT_TRUE(button && button->isVisible());
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        return m_page->findChild<CHolidayExportDlg*>(QStringLiteral("holidayExportDialog"));
    }
    const HolidayDatabase& Holidays() { return m_world.holidays; }
    CPage2Prazdniki& Page() { return *m_page; }

private:
    PageWorld m_world;
    std::unique_ptr<CPage2Prazdniki> m_page;
};

void Choose(CHolidayExportDlg* dialog, int first, int last) {
    auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("fromYear"));
    auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("toYear"));
    ASSERT_TRUE(from && to);
    from->setValue(first);
    to->setValue(last);
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QApplication::processEvents();
}

QByteArray WithoutStamps(QByteArray ics) {
    static const QRegularExpression stamp(QStringLiteral("DTSTAMP:[0-9TZ]+\r\n"));
    return QString::fromUtf8(ics).remove(stamp).toUtf8();
}

TEST(HolidayExport, TheButtonAsksForYearsAndAFileAndWritesTheCalendar) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.ics"));
    Recorded recorded;
    Hooks hooks(recorded, path);
    ExportRun run;
    EXPECT_EQ(run.Button()->text(), QStringLiteral("&Экспорт…"));
    // Below the description, inside the page.
    EXPECT_TRUE(run.Page().rect().contains(run.Button()->geometry()));

    CHolidayExportDlg* dialog = run.Press();
    ASSERT_NE(dialog, nullptr);
    // It looks like the program's other dialogs: their face, text buttons.
    EXPECT_EQ(dialog->font(), run.Page().font());
    for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
        EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
    // This year is offered first.
    EXPECT_EQ(dialog->FirstYear(), 2026);
    EXPECT_EQ(dialog->LastYear(), 2026);
    Choose(dialog, 2026, 2027);
    ASSERT_EQ(recorded.saveCaptions.size(), 1);
    EXPECT_TRUE(recorded.suggested.first().endsWith(QStringLiteral("Зоревик-2026-2027.ics")));
    EXPECT_TRUE(recorded.filters.first().contains(QStringLiteral("*.ics")));
    EXPECT_TRUE(recorded.messages.isEmpty()) << recorded.messages.join(' ').toStdString();

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray ics = written.readAll();
    QByteArray expected;
    IcsCounts counts;
    ASSERT_TRUE(WriteIcsCalendar(
        run.Holidays(), GregorianDate(1, 1, 2026, 0), GregorianDate(31, 12, 2027, 0),
        IcsOptions{false, ZvBuildVersionString(), 0},
        [&expected](std::string_view bytes) {
            expected.append(bytes.data(), qsizetype(bytes.size()));
            return true;
        },
        &counts));
    EXPECT_EQ(WithoutStamps(ics), WithoutStamps(expected));
    // Two years: each holiday twice, both of the shared day.
    EXPECT_EQ(counts.holidays, 6);
    EXPECT_EQ(ics.count("SUMMARY:Второй того же дня\r\n"), 2);
}

TEST(HolidayExport, CancellingWritesNothingAndAFailedWriteIsSaid) {
    QTemporaryDir dir;
    {
        Recorded recorded;
        Hooks hooks(recorded, QString());
        ExportRun run;
        Choose(run.Press(), 2026, 2026);
        EXPECT_EQ(recorded.saveCaptions.size(), 1);
        EXPECT_TRUE(recorded.messages.isEmpty());
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
    {
        const QString path = dir.filePath(QStringLiteral("no-such-folder/out.ics"));
        Recorded recorded;
        Hooks hooks(recorded, path);
        ExportRun run;
        Choose(run.Press(), 2026, 2026);
        ASSERT_EQ(recorded.messages.size(), 1);
        EXPECT_TRUE(recorded.messages.first().contains(path));
        EXPECT_FALSE(QFile::exists(path));
    }
    {
        // The years run no further than the Circles, whatever is typed.
        Recorded recorded;
        const QString path = dir.filePath(QStringLiteral("all.ics"));
        Hooks hooks(recorded, path);
        ExportRun run;
        CHolidayExportDlg* dialog = run.Press();
        Choose(dialog, 1700, 2500);
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray ics = written.readAll();
        EXPECT_TRUE(ics.contains("DTSTART;VALUE=DATE:18680923\r\n"));
        EXPECT_FALSE(ics.contains("DTSTART;VALUE=DATE:18680922\r\n"));
        EXPECT_TRUE(ics.endsWith("END:VCALENDAR\r\n"));
    }
}

TEST(HolidayExport, ADiskThatRunsOutOfRoomKeepsTheOldCalendarAndSaysSo) {
    struct Case {
        const char* what;
        int first, last;
        qint64 room;
    } const cases[] = {
        {"the whole range into a little room", 1868, 2156, 32 * 1024},
        {"one year on a full disk", 2026, 2026, 0},
    };
    for (const Case& c : cases) {
        SmallDisk disk;
        if (!disk.Mounted())
            GTEST_SKIP() << disk.Reason().toStdString();
        const QString path = disk.FilePath(QStringLiteral("Зоревик.ics"));
        const QByteArray old = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n";
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        ASSERT_TRUE(disk.Fill(c.room));
        Recorded recorded;
        Hooks hooks(recorded, path);
        ExportRun run;
        Choose(run.Press(), c.first, c.last);
        ASSERT_EQ(recorded.messages.size(), 1) << c.what;
        EXPECT_EQ(recorded.messages.first(),
                  QStringLiteral("Не удалось записать календарь в файл «%1»:\nНа диске нет места").arg(path))
            << c.what;
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), old) << c.what;
    }
}

} // namespace
