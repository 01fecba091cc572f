#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr char kShow[] = "show\n";
constexpr char kOk[] = "ok\n";
constexpr int kWaitMs = 1000;
// More than a request ever holds: a peer that sends more is not one of us.
constexpr int kMaxRequest = 64;

QString SocketPath(const QString& name) {
    return QDir::isAbsolutePath(name) ? name : QDir::tempPath() + QLatin1Char('/') + name;
}

bool Address(const QString& name, sockaddr_un& addr) {
    const QByteArray bytes = QFile::encodeName(SocketPath(name));
    addr = sockaddr_un{};
    if (bytes.isEmpty() || bytes.size() >= qsizetype(sizeof(addr.sun_path))) {
        return false;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// A connected socket to the listener, or -1 (nobody there: one failed call).
// Only a socket of this user counts: in a shared temporary folder another
// user's socket of the same name must not take our starts.
int ConnectTo(const QString& name) {
    sockaddr_un addr;
    struct stat st {};
    if (!Address(name, addr) || ::lstat(addr.sun_path, &st) != 0 || !S_ISSOCK(st.st_mode) ||
        st.st_uid != ::geteuid()) {
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

namespace single_instance {
QString DefaultName() {
    // Read directly: QStandardPaths would warn on stderr and make a folder
    // when the variable is missing, and a start with the icon off must do neither.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable()) {
        return runtime + QStringLiteral("/ru.veltrana.zorevik");
    }
    return QStringLiteral("ru.veltrana.zorevik-%1").arg(::getuid());
}

bool HandOver(const QString& name) {
    if (name.isEmpty()) {
        return false;
    }
    const int fd = ConnectTo(name);
    if (fd < 0) {
        return false;
    }
    bool taken = false;
    if (::send(fd, kShow, sizeof kShow - 1, MSG_NOSIGNAL) == ssize_t(sizeof kShow - 1)) {
        // The running program answers once it has taken the request.
        pollfd p{fd, POLLIN, 0};
        char answer[8] = {};
        taken = ::poll(&p, 1, kWaitMs) == 1 && ::recv(fd, answer, sizeof answer - 1, 0) >= 2 &&
                std::strncmp(answer, kOk, 2) == 0;
    }
    ::close(fd);
    return taken;
}
} // namespace single_instance

CInstanceServer::CInstanceServer(QString name, QObject* parent)
    : QObject(parent), m_path(name.isEmpty() ? QString() : SocketPath(name)) {}

CInstanceServer::~CInstanceServer() {
    for (const Client& c : m_clients) {
        delete c.notifier;
        ::close(c.fd);
    }
    if (m_fd >= 0) {
        delete m_notifier;
        ::close(m_fd);
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

bool CInstanceServer::Listen() {
    sockaddr_un addr;
    if (m_path.isEmpty() || !Address(m_path, addr)) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    auto bindIt = [&] { return ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0; };
    bool bound = bindIt();
    if (!bound && errno == EADDRINUSE) {
        // A socket left by a program that ended without removing it: nobody
        // answers on it, so it may go. One that answers belongs to a running program.
        struct stat st {};
        const bool ours = ::lstat(addr.sun_path, &st) == 0 && st.st_uid == ::geteuid();
        const int other = ConnectTo(m_path);
        if (other >= 0) {
            ::close(other);
        } else if (ours) {
            ::unlink(addr.sun_path);
            bound = bindIt();
        }
    }
    if (!bound || ::chmod(addr.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 4) != 0) {
        if (bound) {
            ::unlink(addr.sun_path);
        }
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CInstanceServer::OnConnection);
    return true;
}

void CInstanceServer::OnConnection() {
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            return;
        }
        auto* n = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(n, &QSocketNotifier::activated, this, [this, fd] { OnReadable(fd); });
        m_clients.push_back({fd, n, {}});
    }
}

void CInstanceServer::OnReadable(int fd) {
    auto it = std::find_if(m_clients.begin(), m_clients.end(), [fd](const Client& c) { return c.fd == fd; });
    if (it == m_clients.end()) {
        return;
    }
    char buf[kMaxRequest];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) {
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            Drop(fd);
        }
        return;
    }
    it->data.append(buf, qsizetype(n));
    if (it->data.size() > kMaxRequest) {
        Drop(fd);
        return;
    }
    if (it->data == QByteArray(kShow)) {
        (void)::send(fd, kOk, sizeof kOk - 1, MSG_NOSIGNAL);
        Drop(fd);
        emit ShowRequested();
    } else if (it->data.contains('\n')) {
        Drop(fd);
    }
}

void CInstanceServer::Drop(int fd) {
    auto it = std::find_if(m_clients.begin(), m_clients.end(), [fd](const Client& c) { return c.fd == fd; });
    if (it != m_clients.end()) {
        it->notifier->setEnabled(false);
        it->notifier->deleteLater();
        ::close(fd);
        m_clients.erase(it);
    }
}
