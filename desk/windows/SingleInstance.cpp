// Windows has no hand-over yet: every start runs on its own, and the
// notification area holds one icon a running program.
#include "SingleInstance.h"

namespace single_instance {
QString DefaultName() {
    return {};
}

bool HandOver(const QString& name) {
    Q_UNUSED(name);
    return false;
}
} // namespace single_instance

CInstanceServer::CInstanceServer(QString name, QObject* parent)
    : QObject(parent), m_path(std::move(name)), m_waiting([](qintptr) {}, [] {}) {}

CInstanceServer::~CInstanceServer() = default;

bool CInstanceServer::Listen() {
    return false;
}

void CInstanceServer::OnConnection() {}

void CInstanceServer::OnReadable(int fd) {
    Q_UNUSED(fd);
}

void CInstanceServer::Drop(int fd) {
    Q_UNUSED(fd);
}
