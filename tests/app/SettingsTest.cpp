#include "AppFixture.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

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
