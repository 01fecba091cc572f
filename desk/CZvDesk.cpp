#include "CZvDesk.h"

#include <HolidayBook.h>

#include "CTodayWatch.h"
#include "DesktopNotifier.h"
#include "PageContext.h"
#include "SingleInstance.h"
#include "TodayLine.h"
#include "TrayIconArt.h"
#include "ZvStrings.h"

#include <Holiday.h>
#include <QDateTime>
#include <QGuiApplication>
#include <QMenu>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTimer>
#include <SlavicDay.h>
#include <Vocabulary.h>
#include <cstdio>

#include <algorithm>

namespace {
constexpr int kDockingWaitMs = 1500;
constexpr const char* kLastRemindedKey = "Settings/LastReminded";

// Today lies in the Circles the program knows: only then has it a Slavic day
// to show on the icon and to remind of.
bool InTheCircles(const Today& today) {
    return IsInCircle(today.slavic);
}

// The fast of the day before `day` of month `month0` (the month before, for a first day).
int PostOfDayBefore(int day, int month0) {
    if (day > 1) {
        return PostOfDay(day - 1, month0);
    }
    if (month0 == 0) {
        return 0; // the last month of the year before holds no fast
    }
    const int last = PostOfDay(41, month0 - 1);
    return last ? last : PostOfDay(40, month0 - 1);
}
} // namespace

QString ReminderText(const SlavicDate& today, const HolidayDatabase* holidays) {
    const HolidayBook book(holidays);
    return ReminderText(today, &book);
}

QString ReminderText(const SlavicDate& today, const HolidayBook* holidays) {
    if (today.day < 1 || today.day > 41 || today.month < 0 || today.month > 8) {
        return {};
    }
    QStringList items;
    if (holidays) {
        for (const CHoliday* h : holidays->DayHolidays(today)) {
            if (!h->m_strName.trimmed().isEmpty()) {
                items << h->m_strName.trimmed();
            }
        }
    }
    const int fast = PostOfDay(today.day, today.month);
    if (fast > 0 && fast < int(kPostNames.size()) && PostOfDayBefore(today.day, today.month) != fast) {
        const QString name = ZvText(kPostNames[size_t(fast)]);
        // A holiday of the day such as «Начало Святого ПОСТа» has named the fast already.
        const QString stem = name.left(name.size() - 2); // Свят-ый, Свят-ого
        const bool named = std::any_of(items.cbegin(), items.cend(), [&stem](const QString& item) {
            return item.contains(QStringLiteral("ПОСТ"), Qt::CaseInsensitive) &&
                   item.contains(stem, Qt::CaseInsensitive);
        });
        if (!named) {
            items << QStringLiteral("начинается %1 ПОСТ").arg(name);
        }
    }
    if (IsAncestorDay(today.day, today.month)) {
        items << QStringLiteral("День Памяти и Почитания Предков");
    }
    if (IsParentalDay(today.day, today.month)) {
        items << QStringLiteral("Родительский День");
    }
    if (items.isEmpty()) {
        return {};
    }
    return QStringLiteral("Сегодня, %1 %2: %3")
        .arg(today.day)
        .arg(ZvText(kSlavicMonthNames[size_t(today.month)]), items.join(QStringLiteral("; ")));
}

std::int64_t ReminderDayKey(const SlavicDate& day) {
    return std::int64_t(day.year) * 10000 + (day.month + 1) * 100 + day.day;
}

CZvDesk::CZvDesk(DeskContext context)
    : QObject(nullptr), m_ctx(std::move(context)), m_menu(std::make_unique<QMenu>()) {
    auto open = [this](int page) { return [this, page] { emit ShowRequested(page); }; };
    connect(m_menu->addAction(QStringLiteral("Открыть")), &QAction::triggered, this, open(kNoPage));
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("Календарь")), &QAction::triggered, this, open(kPageCalendar));
    connect(m_menu->addAction(QStringLiteral("Праздники")), &QAction::triggered, this, open(kPageHolidays));
    connect(m_menu->addAction(QStringLiteral("Перевод")), &QAction::triggered, this, open(kPageConversion));
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("Выход")), &QAction::triggered, this,
            [this] { emit QuitRequested(); });

    m_tray = new QSystemTrayIcon(this);
    m_tray->setContextMenu(m_menu.get());
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
            emit ShowRequested(kNoPage);
        }
    });
    // Elsewhere than on a freedesktop, the reminder is the tray's own message.
    connect(m_tray, &QSystemTrayIcon::messageClicked, this, &CZvDesk::OnReminderClicked);

    m_watch = new CTodayWatch(m_ctx.wallClock, this);
    connect(m_watch, &CTodayWatch::Due, this, &CZvDesk::TodayMayHaveMoved);
    // Where the timer cannot follow the wall clock through a suspend, the
    // program looks again whenever it is brought to the front.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            emit TodayMayHaveMoved();
        }
    });

    m_server = new CInstanceServer(m_ctx.instanceName, this);
    if (!m_server->Listen() && !m_server->Problem().isEmpty()) {
        // Once a run: this program then takes no second start's request.
        std::fprintf(stderr, "Zorevik: %s\n", qUtf8Printable(m_server->Problem()));
    }
    connect(m_server, &CInstanceServer::ShowRequested, this, [this] { emit ShowRequested(kNoPage); });

    // Shown before the first reminder, so that its message has an icon to point at.
    m_iconDay = InTheCircles(m_ctx.today) ? m_ctx.today.slavic.day : 0;
    m_tray->setIcon(TrayIcon(m_iconDay));
    m_tray->show();
    Update();
}

CZvDesk::~CZvDesk() {
    if (m_tray) {
        m_tray->hide();
    }
}

bool CZvDesk::HoldsTheProgram() const {
    return m_tray && m_tray->isVisible() && TrayAvailable();
}

bool CZvDesk::TrayAvailable() const {
    return m_ctx.trayAvailable ? m_ctx.trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

QString CZvDesk::ToolTip() const {
    QString tip = FormatTodayLine(m_ctx.today);
    if (m_ctx.today.gregorian.day > 0 && !InTheCircles(m_ctx.today)) {
        // No Slavic day outside the Circles: the Gregorian one, and why.
        // The range warning without its "Внимание!".
        tip = tip.section(QStringLiteral("\r\n"), 1) + QLatin1Char('\n') +
              QString::fromUtf8(kRangeWarning).section(QLatin1Char('\n'), 1);
    }
    tip.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (const std::optional<std::int64_t> now = m_ctx.clock()) {
        const QTime time = QDateTime::fromSecsSinceEpoch(*now).time();
        const std::string hour = SlavicHourLine(SlavicHourOf(time.hour(), time.minute()));
        if (!hour.empty()) {
            tip += QLatin1Char('\n') + QString::fromStdString(hour);
        }
    }
    return tip;
}

void CZvDesk::Update() {
    const int day = InTheCircles(m_ctx.today) ? m_ctx.today.slavic.day : 0;
    if (day != m_iconDay) {
        m_iconDay = day;
        m_tray->setIcon(TrayIcon(day));
    }
    m_tray->setToolTip(ToolTip());
    RemindIfDue();
    // One timer, set to the next moment anything shown here changes.
    if (const std::optional<std::int64_t> now = m_ctx.clock()) {
        const std::int64_t next = NextTodayChange(*now, true);
        if (next > *now) {
            m_watch->Arm(next, *now);
            return;
        }
    }
    m_watch->Disarm();
}

void CZvDesk::RemindIfDue() {
    if (!m_ctx.settings.RemindHolidays) {
        return;
    }
    const SlavicDate today = m_ctx.today.slavic;
    if (!InTheCircles(m_ctx.today)) {
        return;
    }
    const std::int64_t key = ReminderDayKey(today);
    // Kept here too, for a store that cannot be read or written.
    if (m_lastRemindedKey == key) {
        return;
    }
    // The day's text first: a day with nothing to remind of needs no store.
    const QString text = m_ctx.book ? ReminderText(today, m_ctx.book) : ReminderText(today, m_ctx.holidays);
    if (text.isEmpty()) {
        return;
    }
    if (LastRemindedDay() == key) {
        m_lastRemindedKey = key; // reminded before a restart: not read again today
        return;
    }
    // Remembered first, so that a restart on the same day stays quiet even
    // when the service is slow to answer.
    SetLastRemindedDay(key);
    m_lastRemindedKey = key;
    m_remindedDay = today;
    const QString title = LoadZvString(102);
    if (m_ctx.notify) {
        m_ctx.notify(title, text);
        return;
    }
    if (DesktopNotifier::Supported()) {
        if (!m_notifier) {
            m_notifier = new DesktopNotifier(this);
            connect(m_notifier, &DesktopNotifier::Clicked, this, &CZvDesk::OnReminderClicked);
            // No service to take it: the tray's own message says it instead.
            connect(m_notifier, &DesktopNotifier::Failed, this, [this] { ShowTrayMessage(m_lastReminder); });
        }
        m_lastReminder = text;
        if (m_notifier->Notify(title, text)) {
            return;
        }
    }
    ShowTrayMessage(text);
}

void CZvDesk::ShowTrayMessage(const QString& text) {
    // A tray host takes a moment to dock a new icon; until then the message
    // would point at the screen's corner instead of the icon.
    const int delay = m_tray->geometry().isEmpty() ? kDockingWaitMs : 0;
    QTimer::singleShot(delay, this, [this, text] {
        m_tray->showMessage(LoadZvString(102), text, QSystemTrayIcon::Information);
    });
}

void CZvDesk::OnReminderClicked() {
    emit DayRequested(m_remindedDay.day, m_remindedDay.month, m_remindedDay.year);
}

std::int64_t CZvDesk::LastRemindedDay() const {
    const std::unique_ptr<QSettings> store = m_ctx.openStore ? m_ctx.openStore() : nullptr;
    return store ? store->value(QLatin1String(kLastRemindedKey)).toLongLong() : 0;
}

void CZvDesk::SetLastRemindedDay(std::int64_t key) {
    if (const std::unique_ptr<QSettings> store = m_ctx.openStore ? m_ctx.openStore() : nullptr) {
        store->setValue(QLatin1String(kLastRemindedKey), qint64(key));
        store->sync();
        if (store->status() != QSettings::NoError) {
            // Not worth a box: at worst the day is reminded once more after a restart.
            std::fprintf(stderr, "Zorevik: %s\n", qUtf8Printable(AppSettings::SaveFailureText(*store)));
        }
    }
}
