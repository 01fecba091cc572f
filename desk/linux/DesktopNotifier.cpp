#include "DesktopNotifier.h"

#include "ZvStrings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// How long a service may take to answer before the call counts as failed.
constexpr int kCallTimeoutMs = 3000;
} // namespace

bool DesktopNotifier::Supported() {
    return true;
}

bool DesktopNotifier::Notify(const QString& title, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    if (!m_connected) {
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(OnActionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(OnClosed(uint, uint)));
        m_connected = true;
    }
    if (m_markup >= 0) {
        Send(title, body);
        return true;
    }
    // First ask whether the service reads markup in the body.
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities")),
            kCallTimeoutMs),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, title, body] {
        watcher->deleteLater();
        const QDBusPendingReply<QStringList> caps = *watcher;
        if (caps.isError()) {
            emit Failed();
            return;
        }
        m_markup = caps.value().contains(QStringLiteral("body-markup")) ? 1 : 0;
        Send(title, body);
    });
    return true;
}

void DesktopNotifier::Send(const QString& title, const QString& body) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("ru.veltrana.zorevik"));
    // Names from the holiday file are plain text: a server that reads markup gets them escaped.
    const QString text = m_markup == 1 ? body.toHtmlEscaped() : body;
    call << LoadZvString(102) << uint(0) << QStringLiteral("ru.veltrana.zorevik") << title << text
         << QStringList{QStringLiteral("default"), QStringLiteral("Открыть")} << hints << int(-1);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            emit Failed();
            return;
        }
        m_lastId = reply.value();
    });
}
