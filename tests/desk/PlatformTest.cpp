// The desktop presence where Linux and Windows differ, driven without a
// window: the single instance's name and a second start handed over to the
// first (and never to a second listener), idle clients closed, the Run key's
// autostart value on Windows, and the folder of the user's own holidays.
#include "Autostart.h"
#include "OwnHolidayStore.h"
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// A name of the test's own, where no running program listens.
QString TestInstanceName(const QTemporaryDir& dir) {
#ifdef Q_OS_WIN
    Q_UNUSED(dir);
    return QStringLiteral("ru.veltrana.zorevik-test-%1").arg(QCoreApplication::applicationPid());
#else
    return dir.filePath(QStringLiteral("instance"));
#endif
}

// A second start's hand-over, from another thread while this one serves the
// listener; true when the listener took it.
bool HandOverWhileServing(const QString& name) {
    std::atomic<int> taken{-1};
    std::thread start([&] { taken = single_instance::HandOver(name) ? 1 : 0; });
    QElapsedTimer clock;
    clock.start();
    while (taken == -1 && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    start.join();
    QCoreApplication::processEvents();
    return taken == 1;
}

TEST(InstanceName, IsTheUsersOwn) {
    const QString name = single_instance::DefaultName();
#ifdef Q_OS_WIN
    // The user's security identifier: no other account shares it.
    EXPECT_TRUE(name.startsWith(QStringLiteral("ru.veltrana.zorevik-S-1-"))) << name.toStdString();
#else
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    EXPECT_TRUE(name == runtime + QStringLiteral("/ru.veltrana.zorevik") ||
                name == QStringLiteral("ru.veltrana.zorevik-%1").arg(::getuid()))
        << name.toStdString();
#endif
    EXPECT_EQ(single_instance::DefaultName(), name);
}

TEST(Instance, ASecondStartHandsOverToTheFirstAndOnlyTheFirstListens) {
    QTemporaryDir dir;
    const QString name = TestInstanceName(dir);
    EXPECT_FALSE(single_instance::HandOver(name)) << "nobody listens yet";
    CInstanceServer first(name);
    ASSERT_TRUE(first.Listen());
    CInstanceServer second(name);
    EXPECT_FALSE(second.Listen()) << "a second program must not listen beside the first";
    int shown = 0;
    QObject::connect(&first, &CInstanceServer::ShowRequested, [&] { ++shown; });
    for (int start = 1; start <= 3; ++start) {
        EXPECT_TRUE(HandOverWhileServing(name)) << "start " << start;
        EXPECT_EQ(shown, start);
    }
}

TEST(Instance, AListenerThatEndedTakesNoMoreStarts) {
    QTemporaryDir dir;
    const QString name = TestInstanceName(dir);
    {
        CInstanceServer server(name);
        ASSERT_TRUE(server.Listen());
    }
    EXPECT_FALSE(single_instance::HandOver(name));
    CInstanceServer again(name);
    EXPECT_TRUE(again.Listen()) << "the name is free again";
}

#ifdef Q_OS_WIN
void Serve(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// A client that connects and says nothing, as a stuck or hostile one would.
HANDLE IdleClient(const QString& name) {
    const std::wstring pipe = L"\\\\.\\pipe\\" + name.toStdWString();
    return CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST(Instance, IdleClientsAreClosedAfterASecondAndHoldUpNoStart) {
    QTemporaryDir dir;
    const QString name = TestInstanceName(dir);
    CInstanceServer server(name);
    ASSERT_TRUE(server.Listen());
    std::vector<HANDLE> idle;
    for (int i = 0; i < single_instance::kMaxClients; ++i) {
        Serve(20); // each taken before the next comes
        const HANDLE h = IdleClient(name);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << "client " << i;
        idle.push_back(h);
    }
    Serve(single_instance::kRequestWaitMs + 500);
    for (HANDLE h : idle) {
        char byte = 0;
        DWORD read = 0;
        EXPECT_FALSE(ReadFile(h, &byte, 1, &read, nullptr)) << "an idle client is closed";
        CloseHandle(h);
    }
    EXPECT_TRUE(HandOverWhileServing(name));
}

TEST(AutostartRunKey, TheValueStartsTheQuotedProgramForTheTrayAndGoesWhenTurnedOff) {
    const struct {
        const char* program;
        const char* value;
    } cases[] = {
        {"C:/Program Files/Zorevik/Zorevik.exe", "\"C:\\Program Files\\Zorevik\\Zorevik.exe\" --tray"},
        {"C:/Users/Вася/AppData/Local/Programs/Zorevik/Zorevik.exe",
         "\"C:\\Users\\Вася\\AppData\\Local\\Programs\\Zorevik\\Zorevik.exe\" --tray"},
    };
    const QString runKey =
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    for (const auto& c : cases) {
        const QString program = QString::fromUtf8(c.program);
        EXPECT_EQ(Autostart::Command(program), QString::fromUtf8(c.value));
        const Autostart autostart({}, program);
        QString error;
        ASSERT_TRUE(autostart.Set(true, &error)) << error.toStdString();
        EXPECT_TRUE(autostart.Exists());
        EXPECT_EQ(QSettings(runKey, QSettings::NativeFormat).value(QStringLiteral("Zorevik")).toString(),
                  QString::fromUtf8(c.value));
        ASSERT_TRUE(autostart.Set(false, &error)) << error.toStdString();
        EXPECT_FALSE(autostart.Exists());
        EXPECT_FALSE(QSettings(runKey, QSettings::NativeFormat).contains(QStringLiteral("Zorevik")));
    }
}
#endif

TEST(OwnHolidayFile, LiesInTheUsersProfileNeverBesideTheProgram) {
#ifdef Q_OS_WIN
    const QString data = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
#else
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    const QString data = home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home;
#endif
    ASSERT_FALSE(data.isEmpty());
    const QString file = DefaultOwnHolidayFile();
    EXPECT_EQ(QDir::cleanPath(file),
              QDir::cleanPath(data + QStringLiteral("/Veltrana/Zorevik/MoiPrazdniki.xml")));
    EXPECT_FALSE(file.startsWith(QCoreApplication::applicationDirPath()));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
