// Desktop notifications through the desktop's own service
// (org.freedesktop.Notifications on the session bus). Made only when a
// reminder is due, so nothing of D-Bus is touched before.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifier(QObject* parent = nullptr);
    ~DesktopNotifier() override;

    // True where the platform has such a service at all (Linux and the other
    // freedesktop systems); elsewhere the caller shows the tray's own message.
    static bool Supported();
    // Sends one notification with a default action, without waiting for the
    // service: Failed follows when it does not take it (none running, an error).
    // False when there is no session bus at all.
    bool Notify(const QString& title, const QString& body);

signals:
    // The user clicked the last notification sent.
    void Clicked();
    // The service did not take the notification.
    void Failed();

private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnClosed(uint id, uint reason);

private:
    void Send(const QString& title, const QString& body);

    uint m_lastId = 0;
    bool m_connected = false;
    int m_markup = -1; // whether the service reads markup in the body; -1 = not asked yet
};
