#include "SimpleBrowser.h"

#include "Cp1251.h"
#include "DialogTemplate.h"
#include "ZvHooks.h"

#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
QByteArray Utf16Le(const QString& s, bool bom) {
    QStringEncoder enc(QStringEncoder::Utf16LE,
                       bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return enc(s);
}
QByteArray Cp1251(const QString& s) {
    return EncodeCp1251(s);
}
} // namespace

TEST(SimpleBrowser, DecodesResourcesByTheirMarks) {
    const QString html = QString::fromUtf8("<html><body>Лето 7516</body></html>");
    const QString upper = QString::fromUtf8("<HTML>Чертог</HTML>");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"windows-1251", Cp1251(html), html},
        {"UTF-16 with a byte order mark", Utf16Le(html, true), html},
        {"UTF-16 without a mark, lower-case tag", Utf16Le(html, false), html},
        {"UTF-16 without a mark, upper-case tag", Utf16Le(upper, false), upper},
        {"one byte is empty", QByteArray("<"), QString()},
        {"nothing is empty", QByteArray(), QString()},
        // Nine bytes are too few to show "<HTML" in UTF-16: read as single bytes.
        {"short text", QByteArray("<HTML>abc"), QStringLiteral("<HTML>abc")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SimpleBrowser::DecodeHtmlResource(c.bytes), c.expected) << c.name;
    }
}

TEST(SimpleBrowser, ResolvesPictureAddressesForAnyExecutableName) {
    const std::pair<const char*, int> cases[] = {
        {"res://Zorevik.exe/#2/#164", 164}, {"res://zorevik.exe/#2/#165", 165},
        {"RES://Other.EXE/#2/#7", 7},       {"res://Zorevik.exe/#3/#164", -1},
        {"http://Zorevik.exe/#2/#164", -1}, {"res://Zorevik.exe/#2/#", -1},
        {"res://Zorevik.exe/#2/#12a", -1},
    };
    for (const auto& [url, id] : cases) {
        EXPECT_EQ(SimpleBrowser::BitmapIdOfUrl(QUrl(QString::fromLatin1(url))), id) << url;
    }
}

TEST(SimpleBrowser, ShowsAWindows1251PageWithItsPictures) {
    SimpleBrowser view;
    view.resize(400, 300);
    view.ShowHtmlResource(9161);
    const QString text = view.toPlainText();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Славяно-Арийский календарь: Лето и Чертоги.")))
        << text.toStdString();
    EXPECT_EQ(view.documentTitle(), QString::fromUtf8("Календарь"));
    const QImage a = view.document()
                         ->resource(QTextDocument::ImageResource, QUrl("res://Zorevik.exe/#2/#9164"))
                         .value<QImage>();
    const QImage b = view.document()
                         ->resource(QTextDocument::ImageResource, QUrl("res://Zorevik.exe/#2/#9165"))
                         .value<QImage>();
    EXPECT_EQ(a.size(), QSize(12, 20));
    EXPECT_EQ(b.size(), QSize(30, 10));
}

TEST(SimpleBrowser, TheProgramsHelpPageWithItsTwoPictures) {
    QFile page(QStringLiteral(":/html/161.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = SimpleBrowser::DecodeHtmlResource(page.readAll());
    EXPECT_TRUE(text.contains(QString::fromUtf8("<title>Календарь</title>")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Круг Жизни")));
    EXPECT_FALSE(text.contains(QChar(0xFFFD))) << "no undecodable bytes";
    SimpleBrowser view;
    view.ShowHtmlResource(161);
    EXPECT_EQ(view.documentTitle(), QString::fromUtf8("Календарь"));
    const std::pair<int, QSize> pictures[] = {{164, QSize(564, 849)}, {165, QSize(678, 676)}};
    for (const auto& [id, size] : pictures) {
        EXPECT_TRUE(text.contains(QStringLiteral("res://Zorevik.exe/#2/#%1").arg(id)));
        const QVariant image = view.document()->resource(
            QTextDocument::ImageResource, QUrl(QStringLiteral("res://Zorevik.exe/#2/#%1").arg(id)));
        EXPECT_EQ(image.value<QImage>().size(), size) << id;
    }
}

TEST(SimpleBrowser, ClearAndWriteReplaceTheDocument) {
    SimpleBrowser view;
    view.Write(QStringLiteral("<p>one</p>"));
    view.Write(QStringLiteral("<p>two</p>"));
    EXPECT_TRUE(view.toPlainText().contains("one"));
    EXPECT_TRUE(view.toPlainText().contains("two"));
    view.Clear();
    view.Write(QStringLiteral("<p>three</p>"));
    EXPECT_EQ(view.toPlainText().trimmed(), QStringLiteral("three"));
    view.ShowHtmlResource(987654);
    EXPECT_TRUE(view.toPlainText().trimmed().isEmpty()) << "a missing resource shows an empty page";
}

TEST(SimpleBrowser, TakesThePlaceholdersPlaceAndNeverNavigates) {
    QWidget dialog;
    auto* placeholder = new QWidget(&dialog);
    placeholder->setObjectName(ControlName(1050));
    placeholder->setGeometry(4, 5, 300, 200);
    placeholder->hide();
    SimpleBrowser* view = SimpleBrowser::CreateFromControl(&dialog, 1050);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), QRect(4, 5, 300, 200));
    EXPECT_EQ(FindControl<SimpleBrowser>(&dialog, 1050), view);
    EXPECT_EQ(dialog.findChildren<QWidget*>(ControlName(1050)).size(), 1);
    EXPECT_FALSE(view->openLinks());
    EXPECT_FALSE(view->openExternalLinks());
    EXPECT_EQ(SimpleBrowser::CreateFromControl(&dialog, 4242), nullptr);

    // An external link goes to the user's browser, a local one nowhere.
    std::vector<QUrl> opened;
    const OpenUrlHook previous = SetZvOpenUrlHook([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    emit view->anchorClicked(QUrl("https://zorevik.veltrana.ru/"));
    emit view->anchorClicked(QUrl("file:///etc/passwd"));
    SetZvOpenUrlHook(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("https://zorevik.veltrana.ru/"));
    EXPECT_TRUE(view->source().isEmpty());
}

namespace {
// The point size the view draws the first run of `text` in.
qreal PointSizeOf(const SimpleBrowser& view, const QString& text) {
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(text)) {
                return it.fragment().charFormat().font().pointSizeF();
            }
        }
    }
    return -1;
}
} // namespace

TEST(SimpleBrowser, HtmlFontSizesAreTheWindowsBrowsersPoints) {
    const std::pair<const char*, qreal> cases[] = {
        {"<font size=1>x1</font>", 7.5},  {"<font size=\"2\">x2</font>", 10}, {"<font size=3>x3</font>", 12},
        {"<font size=4>x4</font>", 13.5}, {"<font size=5>x5</font>", 18},     {"<font size=6>x6</font>", 24},
        {"<font size=7>x7</font>", 36},   {"<font size=+1>x8</font>", 13.5},  {"<font size=-1>x9</font>", 10},
    };
    for (const auto& [html, points] : cases) {
        SimpleBrowser view;
        view.Write(QString::fromUtf8(html));
        const QString probe = QString::fromUtf8(html).section('>', 1).section('<', 0, 0);
        EXPECT_DOUBLE_EQ(PointSizeOf(view, probe), points) << html;
    }
    // Sizes set in points are kept.
    SimpleBrowser view;
    view.Write(QStringLiteral("<p style=\"font-size: 11pt\">kept</p>"));
    EXPECT_DOUBLE_EQ(PointSizeOf(view, QStringLiteral("kept")), 11);
}

TEST(SimpleBrowser, PanelTextIsAtLeastAsLargeAsTheHelpPages) {
    SimpleBrowser help;
    help.ShowHtmlResource(161);
    const qreal helpBody = PointSizeOf(help, QString::fromUtf8("Зоревик переводит даты"));
    ASSERT_GT(helpBody, 0);
    // The panels' body text is written as <font face="Verdana" size="2">.
    SimpleBrowser panel;
    panel.Write(QString::fromUtf8("<html><body bgcolor=\"#F7F6F0\"><p><font face=\"Verdana\" size=\"2\" "
                                  "color=\"#0000FF\"><b>Святый ПОСТ</b></font></p><font face=\"Verdana\" "
                                  "size=\"2\" color=\"#000000\">Текст панели</font></body></html>"));
    EXPECT_GE(PointSizeOf(panel, QString::fromUtf8("Текст панели")), helpBody);
    EXPECT_GE(PointSizeOf(panel, QString::fromUtf8("Святый ПОСТ")), helpBody);
}

TEST(SimpleBrowser, InPageLinksScrollToTheirAnchor) {
    std::vector<QUrl> opened;
    const OpenUrlHook previous = SetZvOpenUrlHook([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    SimpleBrowser view;
    view.resize(500, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.ShowHtmlResource(161);
    const QString page = view.DocumentHtml();
    ASSERT_TRUE(page.contains(QStringLiteral("href=\"#ponjatija\""))) << "the contents link their sections";
    ASSERT_EQ(view.verticalScrollBar()->value(), 0);

    // The contents entry is clicked where it is drawn.
    QTextCursor found = view.document()->find(QString::fromUtf8("Основные понятия календаря"));
    ASSERT_FALSE(found.isNull());
    const QRect where = view.cursorRect(QTextCursor(view.document()->findBlock(found.selectionStart())));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, where.center() + QPoint(20, 0));
    EXPECT_GT(view.verticalScrollBar()->value(), 0) << "the page scrolled";
    // The section's heading is now at the top of the view.
    QTextCursor heading = view.document()->find(QString::fromUtf8("Основные понятия календаря"), found);
    ASSERT_FALSE(heading.isNull());
    const QRect headingRect = view.cursorRect(heading);
    EXPECT_GE(headingRect.top(), -2);
    EXPECT_LT(headingRect.top(), view.viewport()->height() / 3);
    EXPECT_EQ(view.DocumentHtml(), page) << "still the same page";
    EXPECT_TRUE(opened.empty()) << "nothing went to the browser";

    // Another page's anchor, or any other address, opens nothing here.
    emit view.anchorClicked(QUrl("other.htm#ponjatija"));
    emit view.anchorClicked(QUrl("file:///etc/passwd#x"));
    EXPECT_EQ(view.DocumentHtml(), page);
    EXPECT_TRUE(opened.empty());
    SetZvOpenUrlHook(previous);
}
