#include "SimpleBrowser.h"
#include "DialogTemplate.h"
#include "ZvHooks.h"

#include <QFile>
#include <QImage>
#include <QStringEncoder>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
QByteArray Utf16Le(const QString& s, bool bom) {
    QStringEncoder enc(QStringEncoder::Utf16LE,
                       bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return enc(s);
}
QByteArray Cp1251(const QString& s) {
    QStringEncoder enc("windows-1251");
    return enc(s);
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
