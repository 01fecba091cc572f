#include "DesktopNotifier.h"

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::OnActionInvoked(uint id, const QString& action) {
    if (id == m_lastId && m_lastId != 0 && action == QLatin1String("default")) {
        emit Clicked();
    }
}

void DesktopNotifier::OnClosed(uint id, uint) {
    if (id == m_lastId) {
        m_lastId = 0;
    }
}
