// Windows has no freedesktop notification service: the reminder is the
// tray icon's own message (see CZvDesk).
#include "DesktopNotifier.h"

bool DesktopNotifier::Supported() {
    return false;
}

bool DesktopNotifier::Notify(const QString& title, const QString& body) {
    Q_UNUSED(title);
    Q_UNUSED(body);
    return false;
}

void DesktopNotifier::Send(const QString& title, const QString& body) {
    Q_UNUSED(title);
    Q_UNUSED(body);
}
