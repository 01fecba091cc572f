#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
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
// Between tries to reach a listener whose queue is full.
constexpr int kBusyRetryMs = 20;
using single_instance::kMaxRequest;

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

// A connected socket to the listener, or -1: nobody there, or (`busy`) a
// listener whose queue is full for now. Never blocks. Only a socket of this
// user counts: in a shared temporary folder another user's socket of the same
// name must not take our starts.
int ConnectTo(const QString& name, bool* busy = nullptr) {
    if (busy) {
        *busy = false;
    }
    sockaddr_un addr;
    struct stat st {};
    if (!Address(name, addr) || ::lstat(addr.sun_path, &st) != 0 || !S_ISSOCK(st.st_mode) ||
        st.st_uid != ::geteuid()) {
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        if (busy) {
            *busy = errno == EAGAIN || errno == EWOULDBLOCK;
        }
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether a live listener holds the socket: one that answers, or whose queue is full.
bool SomeoneListens(const QString& name) {
    bool busy = false;
    const int fd = ConnectTo(name, &busy);
    if (fd >= 0) {
        ::close(fd);
    }
    return fd >= 0 || busy;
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
    // A listener busy with other clients takes this one within its wait.
    int fd = -1;
    for (int waited = 0;; waited += kBusyRetryMs) {
        bool busy = false;
        fd = ConnectTo(name, &busy);
        if (fd >= 0 || !busy || waited >= kWaitMs) {
            break;
        }
        ::poll(nullptr, 0, kBusyRetryMs);
    }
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
    : QObject(parent), m_path(name.isEmpty() ? QString() : SocketPath(name)),
      m_waiting([this](qintptr fd) { Drop(int(fd)); }, [this] { ResumeTaking(); }) {}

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
        // Only a socket of ours that nobody answers on, left by a program that
        // ended without removing it, may go. One that answers belongs to a
        // running program; anything else in its place is the user's and stays.
        struct stat st {};
        const bool there = ::lstat(addr.sun_path, &st) == 0;
        if (there && (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())) {
            m_strProblem = QStringLiteral("на месте сокета «%1» лежит %2; он оставлен как есть, и повторный "
                                          "запуск не передаётся этой программе")
                               .arg(QDir::toNativeSeparators(m_path),
                                    S_ISSOCK(st.st_mode) ? QStringLiteral("сокет другого пользователя")
                                                         : QStringLiteral("чужой файл"));
        } else if (there && !SomeoneListens(m_path)) {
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
    // A few clients at a time; the rest wait in the socket's queue until one
    // of these has been answered or has timed out.
    while (m_waiting.HasRoom()) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors or memory: the socket stays readable, so
                // stop listening for a moment instead of trying again at once.
                m_notifier->setEnabled(false);
                QTimer::singleShot(single_instance::kAcceptPauseMs, this, [this] { ResumeTaking(); });
            }
            return;
        }
        auto* n = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(n, &QSocketNotifier::activated, this, [this, fd] { OnReadable(fd); });
        m_clients.push_back({fd, n, {}});
        m_waiting.Add(fd);
    }
    m_notifier->setEnabled(false);
}

void CInstanceServer::ResumeTaking() {
    if (m_notifier && m_waiting.HasRoom()) {
        m_notifier->setEnabled(true);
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
        m_waiting.Remove(fd);
    }
}
