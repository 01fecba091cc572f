// The program on the desktop, made only while "Показывать значок в области
// уведомлений" is on: the icon with today's day and hour, its menu, the one
// timer that moves today on, the reminders of marked days, and the socket
// that lets a second start show this program's window. It reads what it is
// handed and tells the application by signals what the user asked for.
#pragma once

#include "AppSettings.h"
#include "Today.h"

#include <Calendar.h>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class CInstanceServer;
class CTodayWatch;
class DesktopNotifier;
class HolidayBook;
class HolidayDatabase;
class QMenu;
class QSettings;
class QSystemTrayIcon;

// What the desktop presence reads, all owned by the application.
struct DeskContext {
    const Today& today;
    const HolidayDatabase* holidays;
    // The shipped holidays with the user's own ones (null: the shipped alone).
    const HolidayBook* book;
    const AppSettings& settings;
    Clock clock;
    // The clock is the system's, so the today watch may follow it through suspends.
    bool wallClock = true;
    // The local socket a second start hands its request to.
    QString instanceName;
    // Whether a notification area exists (QSystemTrayIcon's answer when empty).
    std::function<bool()> trayAvailable;
    // Takes the reminders instead of the desktop's notification service when set.
    std::function<void(const QString& title, const QString& body)> notify;
    // The settings store, where the last day reminded is kept.
    std::function<std::unique_ptr<QSettings>()> openStore;
};

// What a reminder says about `today`, or nothing when the day is not marked:
// its holidays, a fast that begins, a day of the ancestors, a parental day.
QString ReminderText(const SlavicDate& today, const HolidayDatabase* holidays);
// The same with the user's own holidays after the shipped ones of the day.
QString ReminderText(const SlavicDate& today, const HolidayBook* holidays);
// The key under which the last day reminded is remembered (year, month, day);
// 64-bit, so that no year the engine can reach overflows it.
std::int64_t ReminderDayKey(const SlavicDate& day);

class CZvDesk : public QObject {
    Q_OBJECT
public:
    explicit CZvDesk(DeskContext context);
    ~CZvDesk() override;

    // The icon is in a tray that the user can reach: only then does closing
    // the window leave the program running there.
    bool HoldsTheProgram() const;
    // After today or the hour moved on (or the options changed): the icon, its
    // tooltip, a reminder if one is due, and the timer for the next change.
    void Update();

    QSystemTrayIcon* Tray() const { return m_tray; }
    QMenu* Menu() const { return m_menu.get(); }
    CTodayWatch* Watch() const { return m_watch; }
    QString ToolTip() const;
    // The day drawn on the icon (0 when none, as outside the Circles).
    int IconDay() const { return m_iconDay; }
    // A click on the last reminder: the calendar on its day.
    void OnReminderClicked();
    // The last day a reminder was shown for (ReminderDayKey), kept in the store.
    std::int64_t LastRemindedDay() const;

signals:
    // The window, on `page` (a PageIndex; kNoPage keeps the page it shows).
    void ShowRequested(int page);
    // The calendar page on Slavic day `day` of month `month0` of `year`.
    void DayRequested(int day, int month0, int year);
    // The menu's "Выход".
    void QuitRequested();
    // The clock may have moved today on: read it again, then call Update.
    void TodayMayHaveMoved();

private:
    void RemindIfDue();
    void ShowTrayMessage(const QString& text);
    void SetLastRemindedDay(std::int64_t key);
    bool TrayAvailable() const;

    DeskContext m_ctx;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon* m_tray = nullptr;
    CTodayWatch* m_watch = nullptr;
    CInstanceServer* m_server = nullptr;
    DesktopNotifier* m_notifier = nullptr;
    int m_iconDay = -1;
    // The day the last reminder was about, for its click.
    SlavicDate m_remindedDay;
    std::int64_t m_lastRemindedKey = 0;
    QString m_lastReminder;
};
