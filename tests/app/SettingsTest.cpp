#include "AppFixture.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#endif

namespace {
AppSettings Defaults() {
    return AppSettings{};
}
} // namespace

TEST(AppSettings, FirstRunReadsTheDefaultsAndWritesNothing) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("zorevik.ini");
    {
        AppRun run(ini, dir.path());
        const AppSettings& s = run.app->m_settings;
        EXPECT_EQ(std::vector<int>({s.HilightHolidays, s.MarkFavoriteHolidays, s.ShowPosts, s.UseColoredPosts,
                                    s.ShowAncestorDays, s.ShowParentDays, s.CheckVersionOnStartup}),
                  std::vector<int>({0, 1, 1, 1, 1, 1, 0}));
        run.Show();
        run.Window().accept();
    }
    EXPECT_FALSE(QFile::exists(ini)) << "nothing is stored until the options are confirmed";
}

TEST(AppSettings, SavedValuesReadBackUnderTheirNames) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("zorevik.ini");
    AppSettings s;
    s.HilightHolidays = 1;
    s.MarkFavoriteHolidays = 0;
    s.ShowPosts = 0;
    s.UseColoredPosts = 0;
    s.ShowAncestorDays = 0;
    s.ShowParentDays = 0;
    s.CheckVersionOnStartup = 1;
    s.ShowTrayIcon = 1;
    s.RemindHolidays = 1;
    {
        QSettings store(ini, QSettings::IniFormat);
        EXPECT_TRUE(s.SaveSettings(store));
    }
    QSettings store(ini, QSettings::IniFormat);
    EXPECT_EQ(store.value("Settings/HilightHolidays").toInt(), 1);
    EXPECT_EQ(store.value("Settings/CheckVersionOnStartup").toInt(), 1);
    EXPECT_EQ(store.value("Settings/MarkFavoriteHolidays").toInt(), 0);
    EXPECT_EQ(store.value("Settings/ShowTrayIcon").toInt(), 1);
    EXPECT_EQ(store.value("Settings/RemindHolidays").toInt(), 1);
    AppSettings read;
    read.LoadSettings(store);
    EXPECT_EQ(read, s);
}

TEST(AppSettings, BrokenValuesAndStoresReadAsDefaults) {
    struct Case {
        const char* name;
        QByteArray content;
        AppSettings expected;
    };
    AppSettings oneGood = Defaults();
    oneGood.ShowPosts = 0;
    const Case cases[] = {
        {"binary garbage", QByteArray("\x00\xff\xfe[[[\x01=\x02\n\xff", 12), Defaults()},
        {"values of other types",
         "[Settings]\nHilightHolidays=abc\nMarkFavoriteHolidays=1.5\nShowPosts=true\nUseColoredPosts="
         "99999999999\n"
         "ShowAncestorDays=\nShowParentDays=@ByteArray(x)\n",
         Defaults()},
        {"one readable value among broken ones", "[Settings]\nShowPosts=0\nHilightHolidays=zz\n", oneGood},
        {"values outside the group", "[Other]\nShowPosts=0\n", Defaults()},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString ini = dir.filePath("zorevik.ini");
        {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        AppRun run(ini, dir.path());
        EXPECT_EQ(run.app->m_settings, c.expected) << c.name;
        EXPECT_TRUE(run.messages.size() <= 1) << "no message about the settings: " << c.name;
    }
}

TEST(AppSettings, AnOlderStoreWithoutTheNotificationAreaReadsItAsOff) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("zorevik.ini");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Settings]\nHilightHolidays=1\nMarkFavoriteHolidays=0\nShowPosts=0\nUseColoredPosts=0\n"
                "ShowAncestorDays=0\nShowParentDays=0\nCheckVersionOnStartup=1\n");
    }
    AppRun run(ini, dir.path());
    const AppSettings& s = run.app->m_settings;
    EXPECT_EQ(std::vector<int>({s.HilightHolidays, s.MarkFavoriteHolidays, s.ShowPosts, s.UseColoredPosts,
                                s.ShowAncestorDays, s.ShowParentDays, s.CheckVersionOnStartup, s.ShowTrayIcon,
                                s.RemindHolidays}),
              std::vector<int>({1, 0, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(run.app->Desk(), nullptr) << "no icon, timer or socket with the option off";
}

#ifdef Q_OS_UNIX
namespace {
// Opens the FIFO for writing once `seconds` have passed while nothing else
// did, so that a reader stuck on it sees its end instead of waiting for good.
class FifoWatchdog {
public:
    FifoWatchdog(QString path, int seconds) : m_path(std::move(path)) {
        m_thread = std::thread([this, seconds] {
            for (int i = 0; i < seconds * 20 && !m_stop; ++i)
                ::usleep(50000);
            if (m_stop)
                return;
            const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_released = true;
                ::close(fd);
            }
        });
    }
    ~FifoWatchdog() {
        m_stop = true;
        m_thread.join();
    }
    // Whether a reader was stuck and had to be let go.
    bool Released() const { return m_released; }

private:
    QString m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

bool IsFifo(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}
} // namespace

TEST(AppSettings, AStoreThatIsNoRegularFileIsToldOnceAndTheDefaultsServe) {
    struct Case {
        const char* what;
        bool link; // the store is a link to the FIFO
    } const cases[] = {{"a FIFO", false}, {"a link to a FIFO", true}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString ini = c.link ? dir.filePath(QStringLiteral("zorevik.ini")) : fifo;
        if (c.link) {
            ASSERT_TRUE(QFile::link(fifo, ini));
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        FifoWatchdog watchdog(fifo, 3);
        {
            AppRun run(ini, QStringLiteral(ZOREVIK_CALENDAR_FIXTURES));
            EXPECT_EQ(run.app->m_settings, Defaults()) << c.what;
            ASSERT_EQ(run.messages.size(), 1u) << c.what;
            EXPECT_EQ(run.messages[0].text, AppSettings::UnreadableStoreText(ini)) << c.what;
            EXPECT_TRUE(run.messages[0].text.contains(ini));
            // Confirmed options and a closed window try the store again: still once.
            run.Show();
            EXPECT_TRUE(run.app->SaveSettings());
            run.Window().accept();
            EXPECT_EQ(run.messages.size(), 1u) << c.what;
        }
        EXPECT_FALSE(watchdog.Released()) << c.what << ": the start waited on the FIFO";
        EXPECT_TRUE(IsFifo(fifo)) << c.what;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before)
            << c.what;
    }
    // The user's store and its fallbacks, found where the desktop says.
    QTemporaryDir home, system;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Veltrana")));
    const QString fallback = system.filePath(QStringLiteral("Veltrana.conf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fallback).constData(), 0600), 0);
    const QByteArray oldHome = qgetenv("XDG_CONFIG_HOME"), oldDirs = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system.path()));
    const QString found = AppSettings::UnreadableStoreFile(QString());
    const QString user = home.filePath(QStringLiteral("Veltrana/Zorevik.conf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(user).constData(), 0600), 0);
    const QString foundUser = AppSettings::UnreadableStoreFile(QString());
    qputenv("XDG_CONFIG_HOME", oldHome);
    qputenv("XDG_CONFIG_DIRS", oldDirs);
    EXPECT_EQ(found, fallback);
    EXPECT_EQ(foundUser, user);
}
#endif
