// The options dialog against a settings store of the test's own: what the boxes
// show, what OK writes, and that Cancel, Esc and the close box write nothing.
#include "AppSettings.h"
#include "COptionsDlg.h"
#include "DialogTemplate.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The boxes in record order with their values' names.
const std::array<std::pair<int, const char*>, 9> kBoxes{{
    {1025, "HilightHolidays"},
    {1030, "MarkFavoriteHolidays"},
    {1026, "ShowPosts"},
    {1028, "UseColoredPosts"},
    {1027, "ShowAncestorDays"},
    {1029, "ShowParentDays"},
    {1054, "CheckVersionOnStartup"},
    {1055, "ShowTrayIcon"},
    {1056, "RemindHolidays"},
}};

class OptionsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("settings.ini"));
    }

    // Opens the dialog on `settings`; OK saves into the test's ini file.
    void Open() {
        m_dialog = std::make_unique<COptionsDlg>(
            settings,
            [this] {
                ++saves;
                autostartAtSave = autostart;
                QSettings store(m_path, QSettings::IniFormat);
                settings.SaveSettings(store);
            },
            nullptr, &autostart);
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

    QCheckBox* Box(int id) const { return FindControl<QCheckBox>(m_dialog->GeneralPage(), id); }
    QPushButton* Button(int id) const { return FindControl<QPushButton>(m_dialog.get(), id); }
    void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }

    // What the store holds: each value's text, or "-" when it is missing.
    QStringList Stored() const {
        QSettings store(m_path, QSettings::IniFormat);
        store.beginGroup(QStringLiteral("Settings"));
        QStringList out;
        for (const auto& [id, name] : kBoxes) {
            out << store.value(QString::fromLatin1(name), QStringLiteral("-")).toString();
        }
        return out;
    }

    QStringList StoredKeys() const { return QSettings(m_path, QSettings::IniFormat).allKeys(); }

    AppSettings settings;
    bool autostart = false;
    bool autostartAtSave = false;
    int saves = 0;
    std::unique_ptr<COptionsDlg> m_dialog;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(OptionsDialog, BoxesShowTheSettingsAndColoredPostsFollowsShowPosts) {
    settings.ShowPosts = 0;
    settings.UseColoredPosts = 1;
    settings.CheckVersionOnStartup = 5; // any non-zero value is on
    Open();
    const bool expected[] = {false, true, false, true, true, true, true, false, false};
    for (size_t i = 0; i < kBoxes.size(); ++i) {
        ASSERT_TRUE(Box(kBoxes[i].first)) << kBoxes[i].first;
        EXPECT_EQ(Box(kBoxes[i].first)->isChecked(), expected[i]) << kBoxes[i].second;
    }
    // Greyed, with its own state kept.
    EXPECT_FALSE(Box(1028)->isEnabled());
    EXPECT_TRUE(Box(1028)->isChecked());
    SaveShot(m_dialog.get(), QStringLiteral("options-greyed"));

    Click(Box(1026));
    EXPECT_TRUE(Box(1026)->isChecked());
    EXPECT_TRUE(Box(1028)->isEnabled());
    EXPECT_TRUE(Box(1028)->isChecked());
    QTest::keyClick(Box(1026), Qt::Key_Space); // the keyboard works the same way
    EXPECT_FALSE(Box(1026)->isChecked());
    EXPECT_FALSE(Box(1028)->isEnabled());
    EXPECT_TRUE(Box(1028)->isChecked());
}

TEST_F(OptionsDialog, OkWritesAllInRecordOrderIncludingTheGreyedBox) {
    Open(); // defaults: 0 1 1 1 1 1 0
    SaveShot(m_dialog.get(), QStringLiteral("options"));
    Click(Box(1025)); // on
    Click(Box(1028)); // off while it can be changed
    Click(Box(1026)); // off: 1028 greyed, still off
    Click(Box(1029)); // off
    Click(Box(1054)); // on
    EXPECT_EQ(Stored(), QStringList(9, QStringLiteral("-")));
    Click(Button(1));
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Stored(), QStringList({"1", "1", "0", "0", "1", "0", "1", "0", "0"}));
    EXPECT_EQ(settings.HilightHolidays, 1);
    EXPECT_EQ(settings.ShowPosts, 0);
    EXPECT_EQ(settings.UseColoredPosts, 0);
    EXPECT_EQ(settings.CheckVersionOnStartup, 1);
}

TEST_F(OptionsDialog, GreyedBoxIsStoredWithItsOwnState) {
    settings.ShowPosts = 0;
    settings.UseColoredPosts = 1;
    Open();
    QTest::keyClick(m_dialog.get(), Qt::Key_Return); // the default button
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Stored(), QStringList({"0", "1", "0", "1", "1", "1", "0", "0", "0"}));
}

TEST_F(OptionsDialog, CancelEscAndCloseBoxWriteNothing) {
    const auto cancel = [this] { Click(Button(2)); };
    const auto escape = [this] { QTest::keyClick(Box(1025), Qt::Key_Escape); };
    const auto closeBox = [this] { m_dialog->close(); };
    for (const auto& end :
         {std::function<void()>(cancel), std::function<void()>(escape), std::function<void()>(closeBox)}) {
        settings = AppSettings{};
        Open();
        for (const auto& [id, name] : kBoxes) {
            Click(Box(id));
        }
        end();
        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(settings, AppSettings{});
        EXPECT_EQ(Stored(), QStringList(9, QStringLiteral("-")));
        EXPECT_FALSE(autostart);
    }
}

TEST_F(OptionsDialog, TrayBoxesFollowTheIconBoxAndAutostartIsShownNotStored) {
    struct Case {
        const char* name;
        int tray, remind;
        bool autostartBefore;
        std::vector<int> clicks;
        QStringList stored; // ShowTrayIcon, RemindHolidays
        bool autostartAfter;
    };
    const Case cases[] = {
        {"all off, the icon turned on and the two under it",
         0,
         0,
         false,
         {1055, 1056, 1057},
         {"1", "1"},
         true},
        {"greyed boxes keep their state when the icon goes off", 1, 1, true, {1055}, {"0", "1"}, true},
        {"an existing entry is shown and can be removed", 1, 0, true, {1057}, {"1", "0"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings = AppSettings{};
        settings.ShowTrayIcon = c.tray;
        settings.RemindHolidays = c.remind;
        autostart = c.autostartBefore;
        Open();
        EXPECT_EQ(Box(1055)->isChecked(), c.tray != 0);
        EXPECT_EQ(Box(1056)->isChecked(), c.remind != 0);
        EXPECT_EQ(Box(1057)->isChecked(), c.autostartBefore);
        EXPECT_EQ(Box(1056)->isEnabled(), c.tray != 0);
        EXPECT_EQ(Box(1057)->isEnabled(), c.tray != 0);
        for (int id : c.clicks) {
            Click(Box(id));
            EXPECT_EQ(Box(1056)->isEnabled(), Box(1055)->isChecked());
            EXPECT_EQ(Box(1057)->isEnabled(), Box(1055)->isChecked());
        }
        EXPECT_EQ(autostart, c.autostartBefore) << "nothing changes before OK";
        Click(Button(1));
        EXPECT_EQ(Stored().mid(7), c.stored);
        EXPECT_EQ(autostartAtSave, c.autostartAfter) << "the save sees the box's state";
        EXPECT_FALSE(StoredKeys().join(QLatin1Char(',')).contains(QStringLiteral("utostart")));
    }
}

TEST_F(OptionsDialog, CheckNowRunsTheCheckOwnedByThePageAndTouchesNoSetting) {
    settings.CheckVersionOnStartup = 0; // the button works with the option off too
    Open();
    std::vector<QWidget*> owners;
    m_dialog->GeneralPage()->SetUpdateCheckRunner([&](QWidget* owner) { owners.push_back(owner); });
    Click(Button(1012) ? Button(1012) : FindControl<QPushButton>(m_dialog->GeneralPage(), 1012));
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(owners.front(), m_dialog->GeneralPage());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(settings, AppSettings{});
}

TEST_F(OptionsDialog, SheetSitsSevenPixelsUpAndLeftOfThePlaceholder) {
    Open();
    QWidget* placeholder = FindControl(m_dialog.get(), 1048);
    ASSERT_TRUE(placeholder);
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_EQ(m_dialog->Sheet()->pos(), placeholder->pos() - QPoint(7, 7));
    EXPECT_EQ(m_dialog->Sheet()->count(), 1);
    EXPECT_EQ(m_dialog->Sheet()->tabText(0), QStringLiteral("Основные"));
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Настройки"));
    EXPECT_EQ(m_dialog->size(), DluSize(257, 255));
    // The whole sheet lies inside the dialog, clear of the buttons.
    EXPECT_TRUE(m_dialog->rect().contains(m_dialog->Sheet()->geometry()));
    EXPECT_LT(m_dialog->Sheet()->geometry().bottom(), Button(1)->geometry().top());
    EXPECT_TRUE(Button(1)->isDefault());
    EXPECT_EQ(Button(1)->text(), QStringLiteral("&OK"));
    EXPECT_EQ(Button(2)->text(), QStringLiteral("О&тмена"));
}

} // namespace
