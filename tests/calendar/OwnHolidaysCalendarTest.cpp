// The user's own holidays in the whole program: read at start, on the grid,
// in the popup with the day's other holidays, on the conversion page and in
// the reminder; and with none of them the calendar looks as it always has.
#include "CHolidayDlg.h"
#include "CPage3Perevod.h"
#include "CalendarFixture.h"

#include <CZvDesk.h>
#include <HolidayBook.h>
#include <OwnHolidays.h>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Today is 20.12.2026, 11 Бейлетъ 7535; 12 Бейлетъ is 21.12.2026. The fixture
// has two shipped holidays on 5 Бейлетъ and one on 12.
const QByteArray kOwn = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<MoiPrazdniki format=\"1\">\n"
    "  <Prazdnik id=\"c0000000-0000-4000-8000-000000000001\" kind=\"slavic\" month=\"3\" day=\"6\" "
    "favorite=\"1\" firstYear=\"7500\"><Name>Свой славянский</Name></Prazdnik>\n"
    "  <Prazdnik id=\"c0000000-0000-4000-8000-000000000002\" kind=\"gregorian\" month=\"12\" day=\"21\" "
    "firstYear=\"1990\"><Name>Свой григорианский</Name><Description>По паспорту.</Description></Prazdnik>\n"
    "</MoiPrazdniki>\n");

class OwnProgram {
public:
    explicit OwnProgram(const QByteArray& own) {
        if (!own.isNull()) {
            QFile f(m_dir.filePath(QStringLiteral("MoiPrazdniki.xml")));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(own);
        }
        app = std::make_unique<CZvApp>(RecordingSeams(messages, LocalNoon(20, 12, 2026),
                                                      m_dir.filePath(QStringLiteral("settings.ini")),
                                                      QStringLiteral(ZOREVIK_CALENDAR_FIXTURES)));
        app->Start();
        app->MainWindow()->show();
        (void)QTest::qWaitForWindowExposed(app->MainWindow());
        app->MainWindow()->SetActivePage(CZvDlg::kCalendar);
        page = qobject_cast<CPage1Kalendar*>(app->MainWindow()->PageWidget(CZvDlg::kCalendar));
        QApplication::processEvents();
    }
    ~OwnProgram() { app->CloseMainWindow(); }
    void ClickDay(int day) {
        QTest::mouseClick(page->DayLabel(day - 1), Qt::LeftButton);
        QApplication::processEvents();
    }

    QTemporaryDir m_dir;
    std::vector<RecordedMessage> messages;
    std::unique_ptr<CZvApp> app;
    CPage1Kalendar* page = nullptr;
};

} // namespace

TEST(OwnHolidaysCalendar, TheGridMarksThemAndThePopupStepsThroughTheDay) {
    OwnProgram run(kOwn);
    ASSERT_NE(run.page, nullptr);
    EXPECT_TRUE(run.messages.empty());
    // 6 Бейлетъ had no holiday: now it is one, underlined and a link.
    EXPECT_TRUE(run.page->DayLabel(5)->font().underline());
    EXPECT_TRUE(run.page->DayLabel(5)->accessibleName().contains(QStringLiteral("Свой славянский")));
    EXPECT_FALSE(run.page->DayLabel(6)->font().underline());

    // A day with its own holiday alone: the popup as ever, no counter.
    run.ClickDay(6);
    ASSERT_NE(run.page->Popup(), nullptr);
    EXPECT_EQ(run.page->Popup()->CounterLabel(), nullptr);
    EXPECT_EQ(run.page->Popup()->NameEdit()->text(), QStringLiteral("Свой славянский — 35 лет"));

    // 12 Бейлетъ: the shipped one first, then the Gregorian own one.
    run.ClickDay(12);
    CHolidayDlg* popup = run.page->Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->CounterLabel(), nullptr);
    EXPECT_EQ(popup->CounterLabel()->text(), QStringLiteral("1 из 2"));
    EXPECT_EQ(popup->NameEdit()->text(), QStringLiteral("Праздник без описания"));
    QTest::keyClick(popup->NameEdit(), Qt::Key_Right);
    EXPECT_EQ(popup->CounterLabel()->text(), QStringLiteral("2 из 2"));
    EXPECT_EQ(popup->NameEdit()->text(), QStringLiteral("Свой григорианский — 36 лет"));
    EXPECT_EQ(popup->DescriptionEdit()->toPlainText(), QStringLiteral("По паспорту."));
    QTest::keyClick(popup->NameEdit(), Qt::Key_Right); // round to the first again
    EXPECT_EQ(popup->CounterLabel()->text(), QStringLiteral("1 из 2"));
    // The shipped day of two holidays steps through both.
    run.ClickDay(5);
    ASSERT_NE(run.page->Popup()->CounterLabel(), nullptr);
    EXPECT_EQ(run.page->Popup()->NameEdit()->text(), QStringLiteral("Любимый праздник Бейлета"));

    // Deleted, the own holiday leaves the grid at once, and its popup goes.
    run.ClickDay(6);
    ASSERT_NE(run.page->Popup(), nullptr);
    OwnHolidays* own = run.app->m_pOwn.get();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Remove(own->Book().OwnAt(0)), QString());
    EXPECT_FALSE(run.page->DayLabel(5)->font().underline());
    EXPECT_EQ(run.page->Popup(), nullptr);
}

TEST(OwnHolidaysCalendar, TheConversionPageAndTheReminderNameThem) {
    OwnProgram run(kOwn);
    run.app->MainWindow()->SetActivePage(CZvDlg::kConversion);
    QApplication::processEvents();
    auto* conversion = qobject_cast<CPage3Perevod*>(run.app->MainWindow()->PageWidget(CZvDlg::kConversion));
    ASSERT_NE(conversion, nullptr);
    const HolidayBook& book = run.app->m_pOwn->Book();
    SlavicDate day = ToSlavicDate(GregorianDate(21, 12, 2026, 0));
    EXPECT_EQ(book.DayNamesLine(day, GregorianDate(21, 12, 2026, 0)),
              QStringLiteral("Праздник без описания; Свой григорианский"));
    EXPECT_FALSE(ReminderText(day, run.app->m_pHolidays.get()).contains(QStringLiteral("Свой")));
    EXPECT_TRUE(ReminderText(day, &book).contains(QStringLiteral("Свой григорианский")));
    EXPECT_TRUE(ReminderText(day, &book).contains(QStringLiteral("Праздник без описания")));
    day.day = 6;
    EXPECT_TRUE(ReminderText(day, &book).contains(QStringLiteral("Свой славянский")));
    EXPECT_TRUE(ReminderText(day, run.app->m_pHolidays.get()).isEmpty());
}

TEST(OwnHolidaysCalendar, WithNoneTheCalendarLooksAsItAlwaysHas) {
    // No own-holiday file, and a file that holds none: the same pixels as the
    // page built without the user's holidays at all.
    QImage without;
    {
        CalendarRun plain;
        plain.page->repaint();
        without = plain.page->grab().toImage();
    }
    for (const QByteArray& own : {QByteArray(), QByteArrayLiteral("<MoiPrazdniki format=\"1\"/>")}) {
        PageWorld world(LocalNoon(20, 12, 2026));
        std::vector<RecordedMessage> messages;
        ASSERT_TRUE(world.LoadHolidays(QStringLiteral(ZOREVIK_CALENDAR_FIXTURES), messages));
        if (!own.isNull()) {
            QFile f(world.OwnFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(own);
        }
        world.Own();
        QWidget host;
        CPage1Kalendar* page = world.BuildIn<CPage1Kalendar>(host);
        (void)QTest::qWaitForWindowExposed(&host);
        page->repaint();
        EXPECT_EQ(page->grab().toImage(), without) << (own.isNull() ? "no file" : "an empty file");
    }
}
