// The program in the notification area: the icon and its menu, closing to the
// icon, a today that moves on, the reminders, autostart, one program per user,
// and settings that cannot be saved.
#include "AppFixture.h"
#include "Autostart.h"
#include "CHolidayDlg.h"
#include "CLabel.h"
#include "CMyListCtrl.h"
#include "COptionsDlg.h"
#include "CPage1Kalendar.h"
#include "CPage2Prazdniki.h"
#include "CTodayWatch.h"
#include "CZvDesk.h"
#include "SingleInstance.h"
#include "SmallDisk.h"
#include "TestTimeZone.h"
#include "TrayIconArt.h"

#include <Holiday.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimeZone>
#include <QTimer>
#include <SlavicDay.h>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#ifdef Q_OS_UNIX
#include <atomic>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#endif

// Readable failures for the Russian texts.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Moments in UTC, the zone these tests run in.
constexpr std::int64_t k9Dec1900 = 1796842800; // 19:00: 1 Бейлетъ begins, and the Даждьбожий fast
constexpr std::int64_t k13Dec1800 = 1797184800; // 4 Бейлетъ
constexpr std::int64_t k13Dec1900 = 1797188400; // 5 Бейлетъ begins: two holidays in the fixture
constexpr std::int64_t k15Dec1900 = 1797361200; // 7 Бейлетъ begins: a day of the ancestors
constexpr std::int64_t k19Dec1859 = 1797706799; // 10 Бейлетъ, the last second before the evening
constexpr std::int64_t k19Dec1900 = 1797706800; // 11 Бейлетъ begins
constexpr std::int64_t k20Dec0000 = 1797724800; // midnight: the Gregorian line moves on
constexpr std::int64_t k20Dec1200 = 1797768000;
constexpr std::int64_t k23Dec1000 = 1798020000; // 14 Бейлетъ, three days on

const QString kFixtures = QStringLiteral(ZOREVIK_CALENDAR_FIXTURES);

// A month chosen from the calendar page's list, as a user chooses it.
void CalendarPick(CPage1Kalendar* calendar, int month0) {
    calendar->MonthCombo()->setCurrentIndex(month0);
    emit calendar->MonthCombo()->activated(month0);
}

QString FirstLine(const QString& s) {
    return s.section(QLatin1Char('\n'), 0, 0);
}

// UTC for every test here, the caller's zone back afterwards.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            m_savedTz = tz;
        }
        SetTestTimeZone("UTC");
        ASSERT_TRUE(m_dir.isValid());
        ini = m_dir.filePath(QStringLiteral("zorevik.ini"));
    }
    void TearDown() override {
        app.reset();
        if (m_savedTz) {
            SetTestTimeZone(m_savedTz->c_str());
        } else {
            ClearTestTimeZone();
        }
    }

    void WriteSettings(const QByteArray& text) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Settings]\n" + text);
    }

    // Starts the program on the test's clock, store and holiday file; a new
    // start after `app.reset()` is a restart on the same store.
    void Start(std::int64_t at) {
        now = at;
        ZvAppSeams seams = RecordingSeams(messages, std::nullopt, ini, kFixtures);
        seams.clock = [this] { return std::optional<std::int64_t>(now); };
        seams.trayAvailable = [this] { return trayAvailable; };
        seams.notify = [this](const QString&, const QString& body) { notes.push_back(body); };
        seams.autostartDir = m_dir.filePath(QStringLiteral("autostart"));
        seams.instanceName = m_dir.filePath(QStringLiteral("instance"));
        app = std::make_unique<CZvApp>(seams);
        app->Start();
    }
    CZvDlg& Window() { return *app->MainWindow(); }
    void Show() {
        Window().show();
        QApplication::setActiveWindow(&Window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    }
    // The clock moves on and the timer fires.
    void MoveClockTo(std::int64_t at) {
        now = at;
        app->CheckToday();
    }
    QString TodayLine() { return FindControl<QPlainTextEdit>(&Window(), 1031)->toPlainText(); }
    QAction* MenuAction(const QString& text) {
        for (QAction* a : app->Desk()->Menu()->actions()) {
            if (a->text() == text) {
                return a;
            }
        }
        return nullptr;
    }
    CPage1Kalendar* Calendar() {
        return qobject_cast<CPage1Kalendar*>(Window().PageWidget(CZvDlg::kCalendar));
    }
    QString Dir() const { return m_dir.path(); }

    QString ini;
    std::int64_t now = 0;
    bool trayAvailable = true;
    std::vector<RecordedMessage> messages;
    std::vector<QString> notes;
    std::unique_ptr<CZvApp> app;

private:
    QTemporaryDir m_dir;
    std::optional<std::string> m_savedTz;
};

TEST_F(Desktop, TheIconShowsTodayAndTheHourAndItsMenuOpensThePages) {
    WriteSettings("ShowTrayIcon=1\n");
    Start(k20Dec1200);
    ASSERT_NE(app->Desk(), nullptr);
    QSystemTrayIcon* tray = app->Desk()->Tray();
    EXPECT_TRUE(tray->isVisible());
    EXPECT_EQ(app->Desk()->IconDay(), 11);
    EXPECT_EQ(app->Desk()->ToolTip(), QStringLiteral("11 Бейлетъ, Лето 7535 от С.М.З.Х., Неделя\n"
                                                     "20 декабря 2026 года от Р.Х., Воскресенье\n"
                                                     "Час: 12-й, Обестина"));
    EXPECT_EQ(tray->toolTip(), app->Desk()->ToolTip());
    QStringList items;
    for (QAction* a : app->Desk()->Menu()->actions()) {
        if (!a->isSeparator()) {
            items << a->text();
        }
    }
    EXPECT_EQ(items, QStringList({"Открыть", "Календарь", "Праздники", "Перевод", "Выход"}));

    // Each page item opens the window on its page; "Открыть" keeps the page.
    const std::pair<const char*, int> opens[] = {{"Перевод", CZvDlg::kConversion},
                                                 {"Праздники", CZvDlg::kHolidays},
                                                 {"Открыть", CZvDlg::kHolidays},
                                                 {"Календарь", CZvDlg::kCalendar}};
    for (const auto& [text, page] : opens) {
        Window().hide();
        MenuAction(QString::fromUtf8(text))->trigger();
        EXPECT_TRUE(Window().isVisible()) << text;
        EXPECT_EQ(Window().Sheet()->currentIndex(), page) << text;
        EXPECT_NE(Window().PageWidget(page), nullptr) << text;
    }
    // A click on the icon opens the window too.
    Window().hide();
    emit tray->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(messages.empty());
}

TEST_F(Desktop, TheIconIsSharpAtEveryScale) {
    for (int size : {16, 22, 24, 32, 48, 64, 256}) {
        SCOPED_TRACE(size);
        const QImage direct = DrawTrayIcon(11, size);
        // Asked at a pixel ratio of two, it is drawn at twice the pixels, not blown up.
        const QPixmap doubled = TrayIcon(11).pixmap(QSize(size, size), 2.0);
        EXPECT_EQ(doubled.size(), QSize(2 * size, 2 * size));
        const QImage fresh = DrawTrayIcon(11, 2 * size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(doubled.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), fresh);
        // The number is drawn: the day 11 differs from the day 12 and from none.
        EXPECT_NE(direct, DrawTrayIcon(12, size));
        EXPECT_NE(direct, DrawTrayIcon(0, size));
        // Transparent corners, an opaque middle.
        EXPECT_EQ(qAlpha(direct.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(direct.pixel(size / 2, size / 2)), 255);
    }
}

TEST_F(Desktop, ClosingHidesToTheIconAndOnlyTheMenusExitEnds) {
    WriteSettings("ShowTrayIcon=1\n");
    Start(k20Dec1200);
    CZvDlg& w = Window();
    bool returned = false;
    int step = 0;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [this] {
        ADD_FAILURE() << "the program did not end";
        app->Quit();
    });
    guard.start(20000);
    // Each step runs in whichever loop is running then, as the user's clicks would.
    std::function<void()> next;
    auto later = [&] { QTimer::singleShot(0, &w, [&] { next(); }); };
    next = [&] {
        ++step;
        EXPECT_FALSE(returned) << step;
        switch (step) {
        case 1: // the window runs; F1 opens help, then Esc
            EXPECT_TRUE(w.isVisible());
            QApplication::setActiveWindow(&w);
            QTest::keyClick(&w, Qt::Key_F1);
            EXPECT_TRUE(w.HelpWindow().Window() && w.HelpWindow().Window()->isVisible());
            // A holiday's popup on the calendar page (the fixture's 12 Бейлетъ).
            QTest::mouseClick(Calendar()->DayLabel(11), Qt::LeftButton);
            EXPECT_TRUE(Calendar()->Popup() && Calendar()->Popup()->isVisible());
            QApplication::setActiveWindow(&w);
            QTest::keyClick(&w, Qt::Key_Escape);
            break;
        case 2: // hidden with its help window and the popup, the icon holds the program
            EXPECT_FALSE(w.isVisible());
            EXPECT_FALSE(Calendar()->Popup() && Calendar()->Popup()->isVisible());
            EXPECT_FALSE(w.HelpWindow().Window() && w.HelpWindow().Window()->isVisible());
            EXPECT_TRUE(app->StaysInTray());
            MenuAction(QStringLiteral("Праздники"))->trigger();
            EXPECT_TRUE(w.isVisible());
            w.close(); // the close box
            break;
        case 3:
            EXPECT_FALSE(w.isVisible());
            emit app->Desk()->Tray()->activated(QSystemTrayIcon::Trigger);
            EXPECT_TRUE(w.isVisible());
            QTest::mouseClick(FindControl<QPushButton>(&w, 1), Qt::LeftButton); // "&Выход"
            break;
        case 4:
            EXPECT_FALSE(w.isVisible());
            MenuAction(QStringLiteral("Выход"))->trigger();
            return;
        }
        later();
    };
    later();
    app->Run();
    returned = true;
    EXPECT_EQ(step, 4);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Desktop, WithTheIconOffOrNoTrayClosingEndsTheProgram) {
    struct Case {
        const char* name;
        QByteArray settings;
        bool trayHost;
        bool startHidden;
    };
    const Case cases[] = {
        {"the option off", "RemindHolidays=1\n", true, false},
        {"the option off, started with --tray", "", true, true},
        {"no notification area to hide in", "ShowTrayIcon=1\n", false, false},
        {"no notification area, started with --tray", "ShowTrayIcon=1\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        WriteSettings(c.settings);
        trayAvailable = c.trayHost;
        Start(k20Dec1200);
        app->SetStartHidden(c.startHidden);
        if (!c.settings.contains("ShowTrayIcon")) {
            EXPECT_EQ(app->Desk(), nullptr) << "nothing of the notification area is made";
        }
        bool shown = false;
        bool modal = true;
        QTimer::singleShot(0, &Window(), [&] {
            shown = Window().isVisible();
            // It runs until closed, modal to nothing: the icon and its menu answer.
            modal = Window().isModal() || QApplication::activeModalWidget() != nullptr;
            QTest::keyClick(&Window(), Qt::Key_Escape);
        });
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [this] { app->Quit(); });
        guard.start(20000);
        app->Run();
        EXPECT_TRUE(guard.isActive()) << "ended by the window, not by the guard";
        EXPECT_TRUE(shown) << "the window shows, so the user can reach the program";
        EXPECT_FALSE(modal);
    }
}

TEST_F(Desktop, StartedForTheTrayTheWindowWaitsForTheIcon) {
    WriteSettings("ShowTrayIcon=1\n");
    Start(k20Dec1200);
    app->SetStartHidden(true);
    bool hiddenAtFirst = false, openedByIcon = false;
    QTimer::singleShot(0, &Window(), [&] {
        hiddenAtFirst = !Window().isVisible();
        MenuAction(QStringLiteral("Открыть"))->trigger();
        openedByIcon = Window().isVisible();
        MenuAction(QStringLiteral("Выход"))->trigger();
    });
    app->Run();
    EXPECT_TRUE(hiddenAtFirst);
    EXPECT_TRUE(openedByIcon);
}

TEST_F(Desktop, TodayMovesOnAtTheEveningAtMidnightAndAfterAJump) {
    WriteSettings("ShowTrayIcon=1\n");
    Start(k19Dec1859);
    Show();
    CPage1Kalendar* calendar = Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(FirstLine(TodayLine()), QStringLiteral("10 Бейлетъ, Лето 7535 от С.М.З.Х., Осьмица"));
    EXPECT_EQ(calendar->DayLabel(9)->palette().color(QPalette::Window), QColor(245, 198, 255));
    // The one timer waits for the evening.
    EXPECT_EQ(app->Desk()->Watch()->ArmedAt(), k19Dec1900);

    // The conversion page's lists show today until the user picks another date.
    Window().SetActivePage(CZvDlg::kConversion);
    QWidget* conversion = Window().PageWidget(CZvDlg::kConversion);
    ASSERT_NE(conversion, nullptr);
    QComboBox* dayList = FindControl<QComboBox>(conversion, 1020);
    QCheckBox* evening = FindControl<QCheckBox>(conversion, 1025);
    EXPECT_EQ(dayList->currentText(), QStringLiteral("19"));
    EXPECT_TRUE(evening->isChecked()); // after 18:00
    Window().SetActivePage(CZvDlg::kCalendar);

    MoveClockTo(k19Dec1900);
    EXPECT_EQ(TodayLine(), QStringLiteral("11 Бейлетъ, Лето 7535 от С.М.З.Х., Неделя\n"
                                          "19 декабря 2026 года от Р.Х., Суббота"));
    EXPECT_EQ(calendar->DayLabel(9)->palette().color(QPalette::Window), QColor(215, 237, 253));
    EXPECT_EQ(calendar->DayLabel(10)->palette().color(QPalette::Window), QColor(245, 198, 255));
    EXPECT_EQ(app->Desk()->IconDay(), 11);
    EXPECT_TRUE(app->Desk()->ToolTip().endsWith(QStringLiteral("Час: 1-й, Паобедъ")));
    EXPECT_EQ(app->Desk()->Watch()->ArmedAt(), k19Dec1900 + 90 * 60) << "the next hour";

    // The user picks another month; it stays through the changes that follow.
    CalendarPick(calendar, 4);
    const QString chosen = calendar->MonthCombo()->currentText();
    MoveClockTo(k20Dec0000);
    EXPECT_EQ(TodayLine(), QStringLiteral("11 Бейлетъ, Лето 7535 от С.М.З.Х., Неделя\n"
                                          "20 декабря 2026 года от Р.Х., Воскресенье"));
    EXPECT_EQ(calendar->MonthCombo()->currentText(), chosen);
    EXPECT_EQ(dayList->currentText(), QStringLiteral("20"));
    EXPECT_FALSE(evening->isChecked());

    // A machine that slept for days catches up at once on its first reading.
    dayList->setCurrentIndex(0); // now the user's own date
    MoveClockTo(k23Dec1000);
    EXPECT_EQ(FirstLine(TodayLine()), QStringLiteral("14 Бейлетъ, Лето 7535 от С.М.З.Х., Тритейникъ"));
    EXPECT_EQ(calendar->MonthCombo()->currentText(), chosen);
    EXPECT_EQ(dayList->currentText(), QStringLiteral("1")) << "the user's choice stays";
    EXPECT_EQ(app->Desk()->IconDay(), 14);
    EXPECT_TRUE(app->Desk()->ToolTip().startsWith(QStringLiteral("14 Бейлетъ")));
    EXPECT_TRUE(app->Desk()->ToolTip().endsWith(QStringLiteral("Час: 11-й, Поутрось")));
    EXPECT_EQ(app->Desk()->Watch()->ArmedAt(), k23Dec1000 + 90 * 60);

    // Brought to the front after a sleep the timer could not follow, it looks again.
    now = k23Dec1000 + 86400;
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(FirstLine(TodayLine()), QStringLiteral("15 Бейлетъ, Лето 7535 от С.М.З.Х., Четвергъ"));
}

TEST_F(Desktop, ThePageOnTodaysMonthFollowsTodayIntoTheNextMonth) {
    const auto utc = [](int d, int m, int y, int h) {
        return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone::utc()).toSecsSinceEpoch();
    };
    WriteSettings("ShowTrayIcon=1\n");
    Start(utc(19, 1, 2027, 18)); // 41 Бейлетъ 7535, a month that began in December
    Show();
    CPage1Kalendar* calendar = Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->MonthCombo()->currentIndex(), 2);
    EXPECT_EQ(calendar->YearCombo()->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(calendar->DayLabel(40)->palette().color(QPalette::Window), QColor(245, 198, 255));

    MoveClockTo(utc(19, 1, 2027, 19)); // the evening: 1 Гэйлетъ
    EXPECT_EQ(calendar->MonthCombo()->currentIndex(), 3);
    EXPECT_EQ(calendar->YearCombo()->currentText(), QStringLiteral("2027"));
    ASSERT_TRUE(calendar->MonthFilled());
    EXPECT_EQ(calendar->Month()->year, 7535);
    EXPECT_EQ(calendar->DayLabel(0)->palette().color(QPalette::Window), QColor(245, 198, 255));

    // A month the user chose stays when today moves on out of it.
    CalendarPick(calendar, 5);
    MoveClockTo(utc(1, 3, 2027, 12)); // Дайлетъ
    EXPECT_EQ(calendar->MonthCombo()->currentIndex(), 5);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Desktop, WithTheIconOffTodayStaysAsTheWindowOpened) {
    Start(k19Dec1859);
    Show();
    EXPECT_EQ(app->Desk(), nullptr);
    now = k19Dec1900 + 60; // the evening passes while the window is open
    QTest::qWait(50);
    EXPECT_EQ(FirstLine(TodayLine()), QStringLiteral("10 Бейлетъ, Лето 7535 от С.М.З.Х., Осьмица"))
        << "written once, as without the notification area";
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(FirstLine(TodayLine()), QStringLiteral("10 Бейлетъ, Лето 7535 от С.М.З.Х., Осьмица"));
}

TEST(Reminder, NamesTheDaysHolidaysAFastThatBeginsAndTheDaysOfTheAncestors) {
    HolidayDatabase db;
    auto add = [&db](int month, int day, const char* name) {
        auto h = std::make_unique<CHoliday>();
        h->m_nMonth = month;
        h->m_nDay = day;
        h->m_strName = QString::fromUtf8(name);
        db.Append(std::move(h));
    };
    add(3, 11, "Карачун");
    add(3, 11, "Второй");
    add(1, 24, "  ");
    add(3, 7, "<b>Разметка</b>");
    add(5, 23, "Начало Великого ПОСТа"); // names the fast itself
    add(4, 23, "Начало святого поста");
    add(7, 33, "Начало Святого ПОСТа"); // another fast: the day's own is still named
    struct Case {
        int day, month0;
        const char* text;
    };
    const Case cases[] = {
        {11, 2, "Сегодня, 11 Бейлетъ: Карачун; Второй"},
        {1, 2, "Сегодня, 1 Бейлетъ: начинается Даждьбожий ПОСТ"},
        {2, 2, ""}, // the fast goes on, it does not begin
        {23, 0, "Сегодня, 23 Рамхатъ: начинается Святый ПОСТ"},
        {25, 0, ""},
        {1, 7, ""}, // the Светлый fast runs on from the month before
        {33, 6, "Сегодня, 33 Вэйлетъ: Начало Святого ПОСТа; начинается Светлый ПОСТ"},
        {23, 4, "Сегодня, 23 Дайлетъ: Начало Великого ПОСТа"},
        {23, 3, "Сегодня, 23 Гэйлетъ: Начало святого поста; начинается Чистый ПОСТ"},
        {7, 2, "Сегодня, 7 Бейлетъ: <b>Разметка</b>; День Памяти и Почитания Предков"},
        {24, 1, ""}, // a holiday without a name says nothing
        {0, 2, ""},
        {42, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month0));
        EXPECT_EQ(ReminderText(SlavicDate{c.day, c.month0}, &db), QString::fromUtf8(c.text));
    }
    // A parental day is named too, wherever the engine has one.
    bool parental = false;
    for (int m = 0; m < 9 && !parental; ++m) {
        for (int d = 1; d <= 41 && !parental; ++d) {
            if (IsParentalDay(d, m) && !IsAncestorDay(d, m)) {
                parental = true;
                EXPECT_TRUE(ReminderText(SlavicDate{d, m}, static_cast<const HolidayDatabase*>(nullptr))
                                .endsWith(QStringLiteral(": Родительский День")));
            }
        }
    }
    EXPECT_TRUE(parental);
}

TEST_F(Desktop, RemindsOnceOnEachMarkedDayAlsoAfterARestart) {
    WriteSettings("ShowTrayIcon=1\nRemindHolidays=1\n");
    Start(k13Dec1800); // 4 Бейлетъ: not marked
    EXPECT_TRUE(notes.empty());
    MoveClockTo(k13Dec1900); // 5 Бейлетъ: two holidays in the fixture
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0],
              QStringLiteral("Сегодня, 5 Бейлетъ: Любимый праздник Бейлета; Второй праздник того же дня"));
    MoveClockTo(k13Dec1900 + 90 * 60); // the next hour of the same day
    EXPECT_EQ(notes.size(), 1u);

    app.reset(); // a restart on the same day stays quiet
    Start(k13Dec1900 + 3 * 3600);
    EXPECT_EQ(notes.size(), 1u);
    MoveClockTo(k15Dec1900); // 7 Бейлетъ: a day of the ancestors
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1], QStringLiteral("Сегодня, 7 Бейлетъ: День Памяти и Почитания Предков"));

    app.reset();
    Start(k15Dec1900 + 3600);
    EXPECT_EQ(notes.size(), 2u);
    MoveClockTo(k19Dec1859); // 10 Бейлетъ: nothing in the fixture, nothing marked
    EXPECT_EQ(notes.size(), 2u);
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Settings/LastReminded")).toInt(),
              75350307);
}

// A click on the reminder opens the calendar on its day, the day focused, and
// the popup of its holiday when it has one; a day marked only as a day of the
// ancestors opens with nothing more.
TEST_F(Desktop, AClickOnTheReminderOpensTheCalendarOnItsDay) {
    WriteSettings("ShowTrayIcon=1\nRemindHolidays=1\n");
    Start(k13Dec1900); // 5 Бейлетъ: two holidays in the fixture
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_FALSE(Window().isVisible());
    app->Desk()->OnReminderClicked();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Window().Sheet()->currentIndex(), CZvDlg::kCalendar);
    CPage1Kalendar* calendar = Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->MonthCombo()->currentIndex(), 2);
    EXPECT_EQ(calendar->YearCombo()->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(calendar->FocusedDay(), 5);
    EXPECT_EQ(Window().focusWidget(), calendar->DayLayer()) << "the keyboard is on the day";
    ASSERT_NE(calendar->Popup(), nullptr);
    EXPECT_TRUE(calendar->Popup()->isVisible());
    EXPECT_EQ(calendar->Popup()->NameEdit()->text(), QStringLiteral("Любимый праздник Бейлета"));

    // The user goes elsewhere; the next reminder is of a day of the ancestors.
    calendar->MonthCombo()->setCurrentIndex(6);
    emit calendar->MonthCombo()->activated(6);
    QTest::keyClick(&Window(), Qt::Key_Escape);
    MoveClockTo(k15Dec1900); // 7 Бейлетъ
    ASSERT_EQ(notes.size(), 2u);
    app->Desk()->OnReminderClicked();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(calendar->MonthCombo()->currentIndex(), 2);
    EXPECT_EQ(calendar->FocusedDay(), 7);
    EXPECT_EQ(calendar->Popup(), nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Desktop, OutsideTheCirclesTheIconNamesNoSlavicDayAndNothingIsReminded) {
    auto at = [](int year, int month, int day, int hour) {
        return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc()).toSecsSinceEpoch();
    };
    const struct {
        std::int64_t clock;
        bool inside;
        const char* gregorian; // the tooltip's first line outside
    } cases[] = {
        {at(2156, 9, 22, 18), true, ""},
        {at(2156, 9, 22, 19), false, "22 сентября 2156 года от Р.Х., Среда"},
        {at(2200, 1, 5, 12), false, "5 января 2200 года от Р.Х., Воскресенье"},
        {at(1868, 9, 22, 12), false, "22 сентября 1868 года от Р.Х., Вторник"},
        // Far enough for a 32-bit key of the day to overflow.
        {at(300000, 3, 1, 12), false, "1 марта 300000 года от Р.Х., Среда"},
    };
    for (const auto& c : cases) {
        app.reset();
        QFile::remove(ini);
        WriteSettings("ShowTrayIcon=1\nRemindHolidays=1\n");
        notes.clear();
        Start(c.clock);
        ASSERT_NE(app->Desk(), nullptr);
        const QString tip = app->Desk()->ToolTip();
        const bool inside = c.inside;
        SCOPED_TRACE(tip.toStdString());
        EXPECT_EQ(app->Desk()->IconDay() != 0, inside);
        EXPECT_EQ(tip.contains(QStringLiteral("поддерживает только 53-й и 54-й Круги Жизни:\n"
                                              "22.09.1868 (с 18:00) — 22.09.2156 (до 18:00).")),
                  !inside);
        if (!inside) {
            EXPECT_TRUE(notes.empty());
            EXPECT_FALSE(
                QSettings(ini, QSettings::IniFormat).contains(QStringLiteral("Settings/LastReminded")));
            EXPECT_FALSE(tip.contains(QStringLiteral("Лето")));
            EXPECT_EQ(FirstLine(tip), QString::fromUtf8(c.gregorian));
        }
    }
}

TEST_F(Desktop, RemindersNeedTheirOptionAndTheIcon) {
    for (const QByteArray& settings : {QByteArray("ShowTrayIcon=1\n"), QByteArray("RemindHolidays=1\n")}) {
        app.reset();
        QFile::remove(ini);
        WriteSettings(settings);
        notes.clear();
        Start(k13Dec1900);
        MoveClockTo(k15Dec1900);
        EXPECT_TRUE(notes.empty()) << settings.constData();
        EXPECT_FALSE(QSettings(ini, QSettings::IniFormat).contains(QStringLiteral("Settings/LastReminded")));
    }
}

TEST_F(Desktop, TheWallClockTimerFiresAtItsMoment) {
    CTodayWatch watch(true);
    QSignalSpy due(&watch, &CTodayWatch::Due);
    const std::int64_t t = std::int64_t(std::time(nullptr));
    watch.Arm(t + 1, t);
    EXPECT_EQ(watch.ArmedAt(), t + 1);
    EXPECT_TRUE(due.wait(5000));
    EXPECT_EQ(due.count(), 1);
    EXPECT_EQ(watch.ArmedAt(), -1);
    EXPECT_GE(QDateTime::currentMSecsSinceEpoch(), (t + 1) * 1000 - 20) << "not before its moment";
    // A new moment replaces the old: one timer only.
    watch.Arm(t + 3600, t);
    watch.Arm(std::int64_t(std::time(nullptr)) + 1, t);
    EXPECT_TRUE(due.wait(5000));
    EXPECT_FALSE(due.wait(1500));
    EXPECT_EQ(due.count(), 2);
}

// Runs the options dialog from the window, clicks `ids` and OK.
void ConfirmOptions(CZvDlg& w, std::vector<int> ids) {
    QTimer::singleShot(0, &w, [ids] {
        auto* dialog = qobject_cast<COptionsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int id : ids) {
            QCheckBox* box = FindControl<QCheckBox>(dialog->GeneralPage(), id);
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        }
        QTest::mouseClick(FindControl<QPushButton>(dialog, 1), Qt::LeftButton);
    });
    w.OnOptions();
}

TEST_F(Desktop, TheOptionsTurnTheIconOnAndOffAndWriteTheAutostartEntry) {
    Start(k20Dec1200);
    Show();
    EXPECT_EQ(app->Desk(), nullptr);
    const QString entry = Dir() + QStringLiteral("/autostart/ru.veltrana.zorevik.desktop");
    ConfirmOptions(Window(), {1055, 1057});
    ASSERT_NE(app->Desk(), nullptr);
    EXPECT_TRUE(app->Desk()->Tray()->isVisible());
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=") +
                              Autostart::Command(QCoreApplication::applicationFilePath()) +
                              QLatin1Char('\n')));
    EXPECT_TRUE(text.contains(QStringLiteral("\" --tray\n")));
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Settings/ShowTrayIcon")).toInt(), 1);

    ConfirmOptions(Window(), {1057}); // the entry goes, the icon stays
    EXPECT_FALSE(QFile::exists(entry));
    ASSERT_NE(app->Desk(), nullptr);
    ConfirmOptions(Window(), {1055});
    EXPECT_EQ(app->Desk(), nullptr);
    EXPECT_TRUE(messages.empty());
}

// What the screen shows of the calendar is what the page paints now: after a
// month is picked in the list (the grid is the new month's, the legend as it
// was) and after the options change what the legend lists.
TEST_F(Desktop, TheScreenShowsTheCalendarAsItIsAfterAMonthAndAfterTheOptions) {
    Start(k20Dec1200);
    Show();
    auto* page = qobject_cast<CPage1Kalendar*>(Window().PageWidget(CZvDlg::kCalendar));
    ASSERT_NE(page, nullptr);
    const auto onScreen = [&](const QRect& r) {
        const QPoint at = page->mapTo(&Window(), r.topLeft());
        return Window()
            .screen()
            ->grabWindow(Window().winId(), at.x(), at.y(), r.width(), r.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // The window painted afresh, parents and all.
    const auto painted = [&](const QRect& r) {
        return Window()
            .grab(QRect(page->mapTo(&Window(), r.topLeft()), r.size()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QRect grid = page->GridRect();
    const QRect legend = page->LegendRect();
    const QImage gridBefore = onScreen(grid);
    ASSERT_EQ(gridBefore, painted(grid));
    const QImage legendBefore = onScreen(legend);

    QComboBox* month = page->MonthCombo();
    const int before = month->currentIndex();
    month->setFocus();
    QTest::keyClick(month, before > 0 ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_NE(month->currentIndex(), before);
    const QImage gridAfter = onScreen(grid);
    EXPECT_NE(gridAfter, gridBefore);
    EXPECT_EQ(gridAfter, painted(grid));
    EXPECT_EQ(onScreen(legend), legendBefore);

    ConfirmOptions(Window(), {1026}); // the fasts go
    ASSERT_FALSE(app->m_settings.ShowPosts);
    QApplication::processEvents(); // the fasts' buttons, hidden, leave their place to be painted
    EXPECT_NE(onScreen(legend), legendBefore);
    EXPECT_EQ(onScreen(legend), painted(legend));
    EXPECT_EQ(onScreen(grid), painted(grid));
}

TEST(AutostartCommand, QuotesThePathAsTheDesktopEntryWants) {
#ifndef Q_OS_WIN
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/Zorevik", R"("/usr/bin/Zorevik" --tray)"},
        {"/opt/my apps/Zorevik", R"("/opt/my apps/Zorevik" --tray)"},
        {"/home/a\"b/$x`y`/Zorevik", R"("/home/a\\"b/\\$x\\`y\\`/Zorevik" --tray)"},
        {"/opt/100%/Zorevik", R"("/opt/100%%/Zorevik" --tray)"},
        {"/opt/back\\slash/Zorevik", R"("/opt/back\\\\slash/Zorevik" --tray)"},
    };
    for (const auto& [path, exec] : cases) {
        EXPECT_EQ(Autostart::Command(QString::fromUtf8(path)), QString::fromUtf8(exec)) << path;
    }
#endif
}

#ifndef Q_OS_WIN
// The program an entry's Exec value starts, read back as desktop files are
// read: the file's string escapes first, then the Exec value's quoting.
QString ExecProgram(const QString& value) {
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == QLatin1Char('n')   ? QChar(u'\n')
                         : next == QLatin1Char('t') ? QChar(u'\t')
                         : next == QLatin1Char('r') ? QChar(u'\r')
                         : next == QLatin1Char('s') ? QChar(u' ')
                                                    : next;
        } else {
            unescaped += value[i];
        }
    }
    QString program;
    if (!unescaped.startsWith(QLatin1Char('"')))
        return {};
    qsizetype i = 1;
    for (; i < unescaped.size() && unescaped[i] != QLatin1Char('"'); ++i) {
        if (unescaped[i] == QLatin1Char('\\') && i + 1 < unescaped.size())
            ++i;
        program += unescaped[i];
    }
    if (unescaped.mid(i) != QStringLiteral("\" --tray"))
        return {};
    return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}
#endif

TEST(AutostartEntry, LineBreaksAndTabsInTheProgramsPathStayInItsOneExecLine) {
#ifndef Q_OS_WIN
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validate.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    const char* const paths[] = {
        "/opt/new\nline/Zorevik",
        "/opt/tab\there/Zorevik",
        "/opt/return\rhere/Zorevik",
        "/opt/all of \"$`\\%\n\t\n/Zorevik",
    };
    for (const char* p : paths) {
        const QString program = QString::fromUtf8(p);
        QTemporaryDir dir;
        const Autostart autostart(dir.path(), program);
        QString error;
        ASSERT_TRUE(autostart.Set(true, &error)) << error.toStdString();
        QFile entry(autostart.EntryPath());
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList execs = lines.filter(QRegularExpression(QStringLiteral("^Exec=")));
        ASSERT_EQ(execs.size(), 1) << p;
        EXPECT_EQ(ExecProgram(execs.first().mid(5)), program) << p;
        for (const QString& line : lines)
            EXPECT_TRUE(line.startsWith(QLatin1Char('[')) || line.contains(QLatin1Char('='))) << p;
        QProcess check;
        check.start(validate, {autostart.EntryPath()});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << p << "\n" << check.readAll().toStdString();
    }
    // A control character with no escape in an entry: no entry, and why.
    QTemporaryDir dir;
    const Autostart bell(dir.path(), QStringLiteral("/opt/bell\x07/Zorevik"));
    QString error;
    EXPECT_FALSE(bell.Set(true, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("управляющие символы"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(bell.EntryPath()));
#else
    GTEST_SKIP() << "the Run key takes the path as it is";
#endif
}

TEST(AutostartEntry, AFullDiskLeavesNoEntryAndSaysWhy) {
#ifndef Q_OS_WIN
    SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason().toStdString();
    const QString folder = disk.FilePath(QStringLiteral("autostart"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(disk.Fill(0));
    const Autostart autostart(folder, QStringLiteral("/usr/bin/Zorevik"));
    QString error;
    EXPECT_FALSE(autostart.Set(true, &error));
    EXPECT_EQ(error, QStringLiteral("Не удалось записать файл автозапуска «%1»: на диске нет места.")
                         .arg(autostart.EntryPath()));
    EXPECT_FALSE(QFileInfo::exists(autostart.EntryPath()));
    EXPECT_TRUE(QDir(folder).isEmpty());
#else
    GTEST_SKIP() << "the Run key is no file";
#endif
}

TEST_F(Desktop, ASecondStartShowsTheRunningProgramsWindow) {
#ifdef Q_OS_UNIX
    // The second program finds the first in its runtime folder.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    WriteSettings("ShowTrayIcon=1\n");
    now = k20Dec1200;
    ZvAppSeams seams = RecordingSeams(messages, now, ini, kFixtures);
    seams.trayAvailable = [] { return true; };
    seams.instanceName = runtime.path() + QStringLiteral("/ru.veltrana.zorevik");
    app = std::make_unique<CZvApp>(seams);
    app->Start();
    EXPECT_FALSE(Window().isVisible());

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(ZOREVIK_BIN), {});
    ASSERT_TRUE(second.waitForStarted(10000));
    const bool ended = QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000);
    if (!ended) {
        second.kill();
        second.waitForFinished(5000);
    }
    EXPECT_TRUE(ended) << "the second start handed over and ended";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(Window().isVisible()) << "the running one shows its window";
#else
    GTEST_SKIP() << "the hand-over is tried on Unix here";
#endif
}

// The store made unwritable, against the options dialog's OK: one box naming
// the file and why, the new options in force for the run.
struct UnwritableStore {
    const char* name;
    const char* why;
    // Makes the store at `ini` (in `dir`) unwritable; false when it cannot be done here.
    std::function<bool(const QString& dir, const QString& ini)> spoil;
};

void CheckUnwritableStore(const UnwritableStore& c) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Veltrana"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString ini = folder + QStringLiteral("/Zorevik.conf");
    {
        QSettings store(ini, QSettings::IniFormat);
        store.setValue(QStringLiteral("Settings/HilightHolidays"), 0);
    }
    if (!c.spoil(folder, ini)) {
        std::printf("[  SKIPPED ROW ] %s: cannot be made here\n", c.name);
        return;
    }
    std::vector<RecordedMessage> messages;
    {
        AppRun run(ini, QStringLiteral(ZOREVIK_CALENDAR_FIXTURES), 1797768000);
        run.Show();
        ConfirmOptions(run.Window(), {1025});
        ASSERT_EQ(run.messages.size(), 1u);
        const RecordedMessage& m = run.messages[0];
        EXPECT_EQ(m.icon, QMessageBox::Warning);
        EXPECT_EQ(m.caption, QStringLiteral("Зоревик"));
        EXPECT_TRUE(m.text.contains(QDir::toNativeSeparators(ini))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.why))) << m.text.toStdString();
        EXPECT_EQ(run.app->m_settings.HilightHolidays, 1) << "the new options hold for this run";
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool ReadOnlyFolder(const QString& folder, const QString&) {
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner) &&
           !QFileInfo(folder).isWritable();
}
bool ReadOnlyFile(const QString&, const QString& ini) {
    return QFile::setPermissions(ini, QFileDevice::ReadOwner) && !QFileInfo(ini).isWritable();
}
bool FolderInPlace(const QString&, const QString& ini) {
    return QFile::remove(ini) && QDir().mkpath(ini);
}

TEST(SettingsSave, ADirectoryInTheFilesPlaceIsReported) {
    CheckUnwritableStore(
        {"a directory in the file's place", "на месте файла находится папка", FolderInPlace});
}

TEST(SettingsSave, AFullDiskIsToldByItsCauseAndTheOldFileStays) {
    SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason().toStdString();
    const QString ini = disk.FilePath(QStringLiteral("Zorevik.conf"));
    {
        QSettings store(ini, QSettings::IniFormat);
        store.setValue(QStringLiteral("Settings/HilightHolidays"), 0);
    }
    const QByteArray before = [&] {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(disk.Fill(0));
    AppRun run(ini, QStringLiteral(ZOREVIK_CALENDAR_FIXTURES), 1797768000);
    run.Show();
    ConfirmOptions(run.Window(), {1025});
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_TRUE(run.messages[0].text.contains(QStringLiteral("на диске нет места")))
        << run.messages[0].text.toStdString();
    QFile kept(ini);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
}

TEST(SettingsSave, AReadOnlyFolderOrFileIsReportedToAnOrdinaryUser) {
#ifdef Q_OS_UNIX
    if (geteuid() == 0) {
        // Permissions do not hold for root: the rows run again as nobody.
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty()) {
            GTEST_SKIP() << "no setpriv to run as an ordinary user";
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), QDir::tempPath());
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            setpriv,
            {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
             QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
             QStringLiteral("--gtest_filter=SettingsSave.AReadOnlyFolderOrFileIsReportedToAnOrdinaryUser")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAll());
        if (out.contains(QStringLiteral("SKIPPED ROW")) &&
            !out.contains(QStringLiteral("[  PASSED  ] 1 test"))) {
            GTEST_SKIP() << out.toStdString();
        }
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
        return;
    }
#endif
    CheckUnwritableStore({"a read-only settings folder", "защищена от записи", ReadOnlyFolder});
    CheckUnwritableStore({"a read-only settings file", "файл защищён от записи", ReadOnlyFile});
}

} // namespace
