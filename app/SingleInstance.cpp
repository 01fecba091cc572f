#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {
const QByteArray kShow = QByteArrayLiteral("show\n");
constexpr int kWaitMs = 1000;
} // namespace

namespace {
// Whether a program listens on the socket: a plain connect where the system
// has them, so that a start with nobody listening (the icon off) sets up no
// more than one system call.
bool SomeoneListens(const QString& name) {
#ifdef Q_OS_UNIX
    const QString path = QDir::isAbsolutePath(name) ? name : QDir::tempPath() + QLatin1Char('/') + name;
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un addr{};
    if (bytes.size() >= qsizetype(sizeof(addr.sun_path))) {
        return true; // too long for the probe; let QLocalSocket decide
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, bytes.constData(), size_t(bytes.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return true;
    }
    const bool listens = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return listens;
#else
    Q_UNUSED(name);
    return true;
#endif
}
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
    if (name.isEmpty() || !SomeoneListens(name)) {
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
