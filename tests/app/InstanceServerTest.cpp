// The single-instance socket: it answers only its own request and cleans up;
// against peers that are no second start, idle connections are closed after
// about a second and only a few are held at once, a listener out of
// descriptors waits instead of spinning, and something of the user's in the
// socket's place is left alone.
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// A private runtime folder, as XDG_RUNTIME_DIR is.
struct Runtime {
    Runtime() {
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString Socket() const { return dir.filePath(QStringLiteral("ru.veltrana.zorevik")); }
    QTemporaryDir dir;
};

// A connection that sends nothing; -1 when the listener's queue is full.
int Idle(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int OpenDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Whether the listener has closed its end: end-of-file here.
bool ClosedByTheListener(int fd) {
    char c = 0;
    return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

// Sends `request` to the socket at `path` from another thread while this one
// serves; returns what came back.
QByteArray Ask(const QString& path, const QByteArray& request) {
    QByteArray answer;
    std::atomic<bool> done{false};
    std::thread client([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
            (void)::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
            pollfd pf{fd, POLLIN, 0};
            char buf[16] = {};
            if (::poll(&pf, 1, 3000) == 1) {
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                answer = QByteArray(buf, n > 0 ? qsizetype(n) : 0);
            }
        }
        ::close(fd);
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    client.join();
    return answer;
}

// single_instance::HandOver from another thread while this one serves.
bool HandOverServed(const QString& path) {
    std::atomic<int> result{-1};
    std::thread client([&] { result = single_instance::HandOver(path) ? 1 : 0; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.load() >= 0; }, 10000));
    client.join();
    return result == 1;
}

// CPU time this thread has used, in milliseconds.
qint64 CpuMs() {
    rusage use{};
    ::getrusage(RUSAGE_THREAD, &use);
    return qint64(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000 +
           (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000;
}

// Runs the event loop for `ms`.
void Serve(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(InstanceServer, AnswersOnlyItsRequestReplacesAStaleSocketAndCleansUp) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("instance"));
    {
        // A socket file left behind by a program that is gone.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
        ASSERT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_FALSE(single_instance::HandOver(path)) << "nobody listens on a stale socket";
    auto server = std::make_unique<CInstanceServer>(path);
    ASSERT_TRUE(server->Listen());
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther |
                                               QFileDevice::ReadGroup | QFileDevice::WriteGroup),
              QFileDevice::Permissions());
    CInstanceServer second(path);
    EXPECT_FALSE(second.Listen()) << "a running program keeps its socket";

    QSignalSpy shows(server.get(), &CInstanceServer::ShowRequested);
    EXPECT_EQ(Ask(path, "hello\n"), QByteArray());
    EXPECT_EQ(Ask(path, QByteArray(200, 'x')), QByteArray());
    EXPECT_EQ(shows.count(), 0);
    EXPECT_EQ(Ask(path, "show\n"), QByteArray("ok\n"));
    EXPECT_EQ(shows.count(), 1);
    EXPECT_TRUE(HandOverServed(path));
    EXPECT_EQ(shows.count(), 2);

    // Someone else's socket of the same name (a shared temporary folder) does
    // not take our starts, even when it answers.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        EXPECT_FALSE(HandOverServed(path));
        EXPECT_EQ(shows.count(), 2);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 0, 0), 0);
    }

    server.reset();
    EXPECT_FALSE(QFileInfo::exists(path)) << "the socket goes with the program";
    EXPECT_FALSE(single_instance::HandOver(path));
}

TEST(InstanceServerBounds, IdleConnectionsAreClosedWithinASecondAndOnlyAFewHeldAtOnce) {
    Runtime runtime;
    CInstanceServer server(runtime.Socket());
    ASSERT_TRUE(server.Listen());
    QSignalSpy shows(&server, &CInstanceServer::ShowRequested);
    // Both ends of every connection live in this process.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit before = limit;
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 8192);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    const int tries = std::min(2000, int(limit.rlim_cur / 2) - 100);
    if (tries < 100) {
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
        GTEST_SKIP() << "too few descriptors here to flood the socket";
    }

    // The window stays answering: a timer of the event loop keeps firing.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);

    const int baseline = OpenDescriptors();
    std::vector<int> clients;
    int mostHeld = 0;
    auto held = [&] { return OpenDescriptors() - baseline - int(clients.size()); };
    QElapsedTimer flood;
    flood.start();
    for (int i = 0; i < tries; ++i) {
        if (const int fd = Idle(runtime.Socket()); fd >= 0)
            clients.push_back(fd);
        if (i % 10 == 0) {
            QCoreApplication::processEvents();
            mostHeld = std::max(mostHeld, held());
        }
    }
    // The idle ones taken time out, and the next few are taken in their place.
    for (int i = 0; i < 30; ++i) {
        Serve(50);
        mostHeld = std::max(mostHeld, held());
    }
    EXPECT_LE(mostHeld, single_instance::kMaxClients);
    int closed = 0;
    for (int fd : clients)
        closed += ClosedByTheListener(fd) ? 1 : 0;
    EXPECT_GE(closed, single_instance::kMaxClients) << "the first idle clients were closed";
    EXPECT_GE(ticks, 20) << "the event loop kept answering";
    for (int fd : clients)
        ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);

    // A second start is still served.
    EXPECT_TRUE(HandOverServed(runtime.Socket()));
    EXPECT_EQ(shows.count(), 1);
}

TEST(InstanceServerBounds, OutOfDescriptorsTheListenerWaitsInsteadOfSpinning) {
    Runtime runtime;
    CInstanceServer server(runtime.Socket());
    ASSERT_TRUE(server.Listen());
    QSignalSpy shows(&server, &CInstanceServer::ShowRequested);
    // One start served first: what runs while no descriptor is left has run
    // once before (a sanitizer's first look at a call needs descriptors).
    EXPECT_TRUE(HandOverServed(runtime.Socket()));
    Serve(10);
    std::vector<int> clients;
    for (int i = 0; i < 3; ++i)
        clients.push_back(Idle(runtime.Socket()));
    // No descriptor left for the listener to take them with.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit before = limit;
    int top = 0;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System))
        top = std::max(top, name.toInt());
    limit.rlim_cur = rlim_t(top + 1);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    std::vector<int> filler;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        filler.push_back(fd);
    ASSERT_EQ(errno, EMFILE);
    const qint64 cpuBefore = CpuMs();
    Serve(600);
    const qint64 used = CpuMs() - cpuBefore;
    for (int fd : filler)
        ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_LT(used, 300) << "the event loop spun on the listening socket";

    // Descriptors again: the clients are taken after all, and starts served.
    for (int fd : clients)
        ::close(fd);
    EXPECT_TRUE(HandOverServed(runtime.Socket()));
    EXPECT_EQ(shows.count(), 2);
}

TEST(InstanceServerBounds, SomethingOfTheUsersInTheSocketsPlaceIsLeftAlone) {
    struct Case {
        const char* what;
        std::function<void(const QString& path)> make;
        std::function<bool(const QString& path)> intact;
    };
    const Case cases[] = {
        {"a file",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("my notes\n");
         },
         [](const QString& path) {
             QFile f(path);
             return f.open(QIODevice::ReadOnly) && f.readAll() == "my notes\n";
         }},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); },
         [](const QString& path) { return QFileInfo(path).isDir(); }},
        {"a link to a file",
         [](const QString& path) {
             QFile f(path + QStringLiteral(".target"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("kept");
             f.close();
             ASSERT_TRUE(QFile::link(path + QStringLiteral(".target"), path));
         },
         [](const QString& path) {
             QFile f(path);
             return QFileInfo(path).isSymLink() && f.open(QIODevice::ReadOnly) && f.readAll() == "kept";
         }},
    };
    for (const Case& c : cases) {
        Runtime runtime;
        const QString path = runtime.Socket();
        c.make(path);
        CInstanceServer server(path);
        EXPECT_FALSE(server.Listen()) << c.what;
        EXPECT_TRUE(c.intact(path)) << c.what;
        EXPECT_TRUE(server.Problem().contains(path)) << c.what << ": " << server.Problem().toStdString();
        EXPECT_FALSE(single_instance::HandOver(path)) << c.what;
        EXPECT_TRUE(c.intact(path)) << c.what;
    }
}

} // namespace
#endif
