#include "DialogTemplate.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <ZvFonts.h>
#include <gtest/gtest.h>

TEST(DialogUnits, ConvertAtTheClassicBaseUnits) {
    EXPECT_EQ(DluRect(124, 336, 53, 16), QRect(186, 546, 79, 26));
    EXPECT_EQ(DluSize(498, 359), QSize(747, 583));
    EXPECT_EQ(DluSize(494, 334), QSize(741, 542));
}

TEST(DialogTemplate, MainWindowTemplateBuildsNamedControlsInPlace) {
    DialogTemplate t;
    ASSERT_TRUE(LoadDialogTemplate(102, t));
    QDialog dialog;
    BuildDialog(&dialog, t);
    EXPECT_EQ(dialog.size(), QSize(747, 583));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a fixed-size dialog";

    struct Expect {
        int id;
        QRect rect;
        const char* text;
    };
    const Expect buttons[] = {{1012, DluRect(124, 336, 53, 16), "&Настройки"},
                              {1030, DluRect(189, 336, 53, 16), "&Помощь"},
                              {1029, DluRect(248, 336, 53, 16), "&О программе"},
                              {1, DluRect(314, 336, 53, 16), "&Выход"}};
    for (const Expect& e : buttons) {
        auto* b = FindControl<QPushButton>(&dialog, e.id);
        ASSERT_NE(b, nullptr) << e.id;
        EXPECT_EQ(b->geometry(), e.rect) << e.id;
        EXPECT_EQ(b->text(), QString::fromUtf8(e.text));
        EXPECT_EQ(b->isDefault(), e.id == 1) << e.id;
    }
    auto* today = FindControl<QPlainTextEdit>(&dialog, 1031);
    ASSERT_NE(today, nullptr);
    EXPECT_TRUE(today->isReadOnly());
    QWidget* placeholder = FindControl(&dialog, 1026);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isHidden());
    EXPECT_EQ(placeholder->geometry(), DluRect(6, 31, 485, 298));
    auto* label = FindControl<QLabel>(&dialog, 1007);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), today) << "the mnemonic moves the focus to the today line";
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);
}

TEST(DialogTemplate, HelpTemplateIsResizable) {
    DialogTemplate t;
    ASSERT_TRUE(LoadDialogTemplate(160, t));
    EXPECT_TRUE(t.resizable);
    EXPECT_EQ(t.caption, QString::fromUtf8("Помощь"));
    ASSERT_NE(t.Find(1050), nullptr);
    QDialog dialog;
    BuildDialog(&dialog, t);
    EXPECT_EQ(dialog.size(), QSize(741, 542));
    EXPECT_LT(dialog.minimumSize().width(), dialog.maximumSize().width());
}

TEST(DialogTemplate, RejectsMissingAndMalformedTemplates) {
    DialogTemplate t;
    EXPECT_FALSE(LoadDialogTemplate(99999, t));
    const char* bad[] = {"", "{", "[]", R"({"width": 10})",
                         R"({"width": 10, "height": 10, "controls": [{"x": 1}]})"};
    for (const char* json : bad) {
        EXPECT_FALSE(ParseDialogTemplate(QByteArray(json), t)) << json;
    }
}

TEST(DialogTemplate, FactoryReplacesAControlButKeepsPlaceAndName) {
    DialogTemplate t;
    ASSERT_TRUE(ParseDialogTemplate(
        R"({"width": 100, "height": 50, "controls": [
            {"id": 7, "kind": "text", "text": "a", "x": 2, "y": 4, "w": 20, "h": 8, "flags": ["hidden"]},
            {"id": 8, "kind": "edit", "text": "b", "x": 2, "y": 16, "w": 20, "h": 12, "flags": ["readonly", "disabled"]}]})",
        t));
    QWidget w;
    BuildDialog(&w, t, [](const DialogControl& c, QWidget* parent) -> QWidget* {
        return c.id == 7 ? new QLineEdit(QStringLiteral("made"), parent) : nullptr;
    });
    auto* made = FindControl<QLineEdit>(&w, 7);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->text(), QStringLiteral("made"));
    EXPECT_EQ(made->geometry(), DluRect(2, 4, 20, 8));
    EXPECT_TRUE(made->isHidden());
    auto* edit = FindControl<QLineEdit>(&w, 8);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(edit->isEnabled());
}

TEST(DialogTemplate, StripMnemonicLikeAStaticText) {
    const std::pair<const char*, const char*> cases[] = {
        {"&Сегодня:", "Сегодня:"}, {"A && B", "A & B"}, {"plain", "plain"}, {"end&", "end&"}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(StripMnemonic(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    }
}

TEST(Fonts, DialogFontIsTahomaOfElevenPixelsOrTheNarrowedDefaultSans) {
    const QFont dlg = ZvDialogFont(QStringLiteral("MS Shell Dlg"), 8);
    if (ZvHasDialogFace()) {
        // 8 pt on the 96-dpi screen of the dialog units, whatever the screen's own dpi.
        EXPECT_EQ(QFontInfo(dlg).family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(dlg.pixelSize(), 11);
        // Tahoma's dialog base unit: the 52 Latin letters average 6 pixels.
        const qreal average = QFontMetricsF(dlg).horizontalAdvance(
                                  QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                              52;
        EXPECT_NEAR(average, 6.0, 0.25);
        // The aliases and the face itself lead to the same file.
        for (const char* alias : {"MS Shell Dlg", "MS Shell Dlg 2", "Tahoma"}) {
            QFont f(QString::fromLatin1(alias));
            f.setPixelSize(11);
            EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Tahoma")) << alias;
        }
    } else {
        EXPECT_EQ(dlg.pointSize(), 8);
        EXPECT_EQ(dlg.family(), QApplication::font().family());
        EXPECT_LE(QFontMetricsF(dlg).averageCharWidth(), 6.5);
    }
    const QFont tahoma = ZvNamedFont(QStringLiteral("Tahoma"), 12, true);
    EXPECT_EQ(tahoma.family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(tahoma.pixelSize(), 12);
    EXPECT_TRUE(tahoma.bold());
}

// The ink a text leaves, in fully black pixels.
double InkOf(const QFont& font, const QString& text) {
    QImage image(400, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(4, 28, text);
    p.end();
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink += (255 - qGray(image.pixel(x, y))) / 255.0;
        }
    }
    return ink;
}

TEST(Fonts, WineTahomaIsRegisteredWhereItLiesAndItsBoldIsBold) {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    EXPECT_TRUE(ZvHasDialogFace());
#else
    EXPECT_EQ(ZvHasDialogFace(), QFile::exists(ZvWineFontsFolder() + QStringLiteral("/tahoma.ttf")));
#endif
    // A second call registers nothing again and gives the same answer.
    EXPECT_EQ(ZvInstallFonts(), ZvHasDialogFace());
    if (!ZvHasDialogFace()) {
        return;
    }
    // The day numbers, the month caption and the program's name are bold
    // Tahoma: their strokes must be heavier than the regular face's, not
    // the regular strokes spread over wider advances.
    const QString text = QStringLiteral("Бейлетъ - Месяц Белого Сияния 7535");
    for (int pixels : {11, 12, 13}) {
        QFont regular(QStringLiteral("Tahoma"));
        regular.setPixelSize(pixels);
        QFont bold = regular;
        bold.setBold(true);
        EXPECT_EQ(QFontInfo(bold).family(), QStringLiteral("Tahoma"));
        EXPECT_GT(InkOf(bold, text), 1.3 * InkOf(regular, text)) << pixels;
    }
}

// A GDI height is a cell height: the em size whose rounded Windows ascent
// plus descent is the largest not above it.
TEST(Fonts, CellHeightsGiveTheEmSizesGdiGives) {
    if (!ZvHasDialogFace()) {
        GTEST_SKIP() << "no Tahoma on this machine";
    }
    struct Case {
        int cell;
        QFont::Weight weight;
        int em;
    };
    // Tahoma (Windows ascent 2049, descent 423 of 2048): "MS Shell Dlg" 8 pt
    // is an em of 11 in a cell of 13.
    const Case cases[] = {{11, QFont::Normal, 9},  {12, QFont::Normal, 10}, {13, QFont::Normal, 11},
                          {14, QFont::Normal, 12}, {16, QFont::Black, 13},  {15, QFont::Bold, 12}};
    for (const Case& c : cases) {
        const QFont f = ZvCellHeightFont(QStringLiteral("Tahoma"), c.cell, c.weight);
        EXPECT_EQ(f.pixelSize(), c.em) << c.cell;
        EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Tahoma")) << c.cell;
        EXPECT_EQ(f.weight(), c.weight) << c.cell;
    }
}

TEST(Fonts, CellHeightFontNamesTheFaceThatIsUsed) {
    // A face the machine may lack is resolved once; the font asks for what stands in.
    const QFont f = ZvCellHeightFont(QStringLiteral("Verdana"), 15, QFont::Bold);
    QFont asked(QStringLiteral("Verdana"));
    asked.setStyleHint(QFont::SansSerif);
    asked.setBold(true);
    EXPECT_EQ(f.family(), QFontInfo(asked).family());
    EXPECT_TRUE(f.bold());
    EXPECT_LE(QFontMetrics(f).height(), 15);
    EXPECT_LT(f.pixelSize(), 15);
    EXPECT_GE(f.pixelSize(), 11);
}
