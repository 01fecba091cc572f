#include "SingleInstance.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
const QByteArray kShow = QByteArrayLiteral("show\n");
constexpr int kWaitMs = 1000;
} // namespace

namespace single_instance {
QString DefaultName() {
#ifdef Q_OS_UNIX
    // Read directly: QStandardPaths would warn on stderr and make a folder
    // when the variable is missing, and a start with the icon off must do neither.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable()) {
        return runtime + QStringLiteral("/ru.veltrana.zorevik");
    }
#endif
    // QLocalServer puts a bare name in the temporary folder; the user's name keeps it per user.
    return QStringLiteral("ru.veltrana.zorevik-") +
           qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
}

bool HandOver(const QString& name) {
    if (name.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kWaitMs)) {
        return false;
    }
    socket.write(kShow);
    if (!socket.waitForBytesWritten(kWaitMs)) {
        return false;
    }
    // The running program answers once it has taken the request.
    return socket.waitForReadyRead(kWaitMs) && socket.readAll().startsWith("ok");
}
} // namespace single_instance

CInstanceServer::CInstanceServer(QString name, QObject* parent) : QObject(parent), m_name(std::move(name)) {}

CInstanceServer::~CInstanceServer() {
    if (m_server) {
        m_server->close();
    }
}

bool CInstanceServer::Listen() {
    if (m_name.isEmpty()) {
        return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A socket left by a program that crashed: nobody answers on it, so it may go.
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(200)) {
            return false; // another one really runs
        }
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name)) {
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &CInstanceServer::OnConnection);
    return true;
}

void CInstanceServer::OnConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > 64) {
                socket->disconnectFromServer();
                return;
            }
            if (socket->canReadLine() && socket->readLine() == kShow) {
                socket->write("ok\n");
                socket->flush();
                emit ShowRequested();
            }
        });
    }
}
