// The program on the desktop, made only while "Показывать значок в области
// уведомлений" is on: the icon with today's day and hour, its menu, the one
// timer that moves today on, the reminders of marked days, and the socket
// that lets a second start show this program's window.
#pragma once

#include <Calendar.h>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class CInstanceServer;
class CTodayWatch;
class CZvApp;
class DesktopNotifier;
class HolidayDatabase;
class QMenu;
class QSystemTrayIcon;

// What a reminder says about `today`, or nothing when the day is not marked:
// its holidays, a fast that begins, a day of the ancestors, a parental day.
QString ReminderText(const SlavicDate& today, const HolidayDatabase* holidays);
// The key under which the last day reminded is remembered (year, month, day).
int ReminderDayKey(const SlavicDate& day);

class CZvDesk : public QObject {
    Q_OBJECT
public:
    explicit CZvDesk(CZvApp& app);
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
    // The day drawn on the icon (0 when none).
    int IconDay() const { return m_iconDay; }
    // A click on the last reminder: the holidays page on its day.
    void OnReminderClicked();

private:
    void RemindIfDue();
    void ShowTrayMessage(const QString& text);

    CZvApp& m_app;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon* m_tray = nullptr;
    CTodayWatch* m_watch = nullptr;
    CInstanceServer* m_server = nullptr;
    DesktopNotifier* m_notifier = nullptr;
    int m_iconDay = -1;
    // The day the last reminder was about, for its click.
    SlavicDate m_remindedDay;
    QString m_lastReminder;
};
