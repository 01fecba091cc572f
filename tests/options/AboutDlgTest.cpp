// The About box: its texts, the version line from the version it is given,
// the link and the read-only feedback address.
#include "CAboutDlg.h"
#include "CLabel.h"
#include "DialogTemplate.h"
#include "TestSupport.h"
#include "ZvStrings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString Text(const QWidget* dialog, int id) {
    if (auto* label = FindControl<QLabel>(dialog, id)) {
        return label->text();
    }
    if (auto* edit = FindControl<QLineEdit>(dialog, id)) {
        return edit->text();
    }
    return QStringLiteral("<missing>");
}

TEST(AboutBox, VersionLineFollowsTheVersionGiven) {
    struct Case {
        const char* version;
        const char* line;
    } cases[] = {
        {"3.0.1.7", "Версия 3.0.1.7"},
        {ZOREVIK_VERSION_STRING, "Версия 2.1.0.33"},
        {"", "<Version>"},
        {"3.0.1", "<Version>"},
    };
    for (const Case& c : cases) {
        CAboutDlg dialog(nullptr, QString::fromUtf8(c.version));
        EXPECT_EQ(Text(&dialog, 1041), QString::fromUtf8(c.line)) << c.version;
    }
    CAboutDlg byDefault;
    EXPECT_EQ(Text(&byDefault, 1041), QStringLiteral("Версия 2.1.0.33"));
}

TEST(AboutBox, ShowsTheStringsAndOpensTheLink) {
    HookRecorder hooks;
    CAboutDlg dialog(nullptr, QStringLiteral("3.0.1.7"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    SaveShot(&dialog, QStringLiteral("about"));

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("О программе..."));
    EXPECT_EQ(Text(&dialog, 1002), QStringLiteral("Зоревик."));
    EXPECT_EQ(Text(&dialog, 1003), LoadZvString(106));
    EXPECT_EQ(Text(&dialog, 1040), LoadZvString(104));
    EXPECT_EQ(Text(&dialog, 1042), LoadZvString(107));
    EXPECT_EQ(Text(&dialog, 1006), LoadZvString(110));
    EXPECT_FALSE(LoadZvString(106).isEmpty());

    auto* name = FindControl<CLabel>(&dialog, 1002);
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->font().bold());
    EXPECT_EQ(name->font().family(), QStringLiteral("Tahoma"));

    auto* link = FindControl<CLabel>(&dialog, 1042);
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->IsLink());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, link->height() / 2));
    ASSERT_EQ(hooks.opened.size(), 1u);
    EXPECT_EQ(hooks.opened.front(), QUrl(LoadZvString(107)));

    // The address can be selected and copied, not edited.
    auto* mail = FindControl<QLineEdit>(&dialog, 1006);
    ASSERT_TRUE(mail);
    EXPECT_TRUE(mail->isReadOnly());
    mail->setFocus();
    mail->selectAll();
    EXPECT_EQ(mail->selectedText(), LoadZvString(110));
    QTest::keyClicks(mail, QStringLiteral("x"));
    EXPECT_EQ(mail->text(), LoadZvString(110));

    auto* close = FindControl<QPushButton>(&dialog, 1);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->text(), QStringLiteral("&Закрыть"));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(hooks.messages.empty());
}

TEST(AboutBox, EscapeClosesIt) {
    CAboutDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
