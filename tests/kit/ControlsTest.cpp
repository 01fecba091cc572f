#include "CButtonST.h"
#include "CLabel.h"
#include "ZvHooks.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

TEST(CLabel, LinkModeReportsClicksWithItsIdAndShowsTheLinkCursor) {
    QWidget parent;
    CLabel* label = CLabel::Create(QStringLiteral("12"), QRect(0, 0, 40, 20), 112, &parent);
    QSignalSpy spy(label, &CLabel::clicked);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0) << "not a link yet";

    label->SetLink(true).SetLinkCursor(ZvCursor(136));
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 112);
    EXPECT_EQ(label->objectName(), QStringLiteral("id112"));

    label->SetLink(false);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_NE(label->cursor().shape(), Qt::PointingHandCursor);
}

TEST(CLabel, EachFontCallKeepsTheOthers) {
    QWidget parent;
    CLabel label(QStringLiteral("x"), &parent);
    label.SetFontBold(true).SetFontName(QStringLiteral("Tahoma")).SetFontSize(12).SetFontUnderline(true);
    EXPECT_TRUE(label.font().bold());
    EXPECT_TRUE(label.font().underline());
    EXPECT_EQ(label.font().pixelSize(), 12);
    EXPECT_EQ(label.font().family(), QStringLiteral("Tahoma"));
    label.SetFontBold(false);
    EXPECT_EQ(label.font().pixelSize(), 12);
    EXPECT_EQ(label.font().family(), QStringLiteral("Tahoma"));
}

// A label with its own font and colours draws its one-line text exactly as
// QLabel draws it: with and without underline and the other lines,
// bold or not, Latin and Cyrillic, at each device pixel ratio.
TEST(CLabel, DrawsItsTextAsQLabelDoes) {
    struct Case {
        const char* text;
        bool bold, underline, strike;
        int pixelSize; // 0 = the dialog font's
        const char* face;
    };
    const Case cases[] = {
        {"12", true, false, false, 0, "Tahoma"},
        {"12", true, true, false, 0, "Tahoma"},
        {"7", true, true, false, 0, "Tahoma"},
        {"Гэйлетъ - Месяц Вьюг", true, false, false, 12, "Tahoma"},
        {"Рождество Даждьбога", false, true, false, 0, nullptr},
        {"http://example.org/", false, true, false, 0, nullptr},
        {"Ясна 9", false, false, true, 13, "Verdana"},
    };
    const QColor ink(0xcc, 0x00, 0x00);
    for (const Case& c : cases) {
        for (const qreal dpr : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(QStringLiteral("%1 (bold %2, underline %3, strike %4) at %5")
                             .arg(QString::fromUtf8(c.text))
                             .arg(c.bold)
                             .arg(c.underline)
                             .arg(c.strike)
                             .arg(dpr)
                             .toStdString());
            QWidget parent;
            CLabel* label = CLabel::Create(QStringLiteral("x"), QRect(0, 0, 240, 24), 101, &parent);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->SetFontBold(c.bold).SetFontUnderline(c.underline).SetTextColor(ink);
            if (c.face) {
                label->SetFontName(QString::fromUtf8(c.face));
            }
            if (c.pixelSize) {
                label->SetFontSize(c.pixelSize);
            }
            QFont f = label->font();
            f.setStrikeOut(c.strike);
            label->setFont(f);

            QLabel plain(QString::fromUtf8(c.text), &parent);
            plain.setTextFormat(Qt::PlainText);
            plain.setAlignment(Qt::AlignLeft | Qt::AlignTop);
            plain.setGeometry(label->geometry());
            plain.setFont(f);
            QPalette p = plain.palette();
            p.setColor(QPalette::WindowText, ink);
            plain.setPalette(p);

            const auto draw = [&](QWidget& w) {
                QImage image((QSizeF(w.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(dpr);
                image.fill(Qt::white);
                w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
                return image;
            };
            const QImage theirs = draw(plain);
            QImage blank(theirs.size(), theirs.format());
            blank.setDevicePixelRatio(dpr);
            blank.fill(Qt::white);
            ASSERT_NE(theirs, blank) << "nothing drawn";
            const auto differing = [&theirs](const QImage& mine) {
                int n = 0;
                for (int y = 0; y < mine.height(); ++y) {
                    for (int x = 0; x < mine.width(); ++x) {
                        n += mine.pixel(x, y) != theirs.pixel(x, y);
                    }
                }
                return n;
            };
            draw(*label); // another text first
            label->setText(QString::fromUtf8(c.text));
            EXPECT_EQ(differing(draw(*label)), 0);
            // Drawn once with the underline switched, as a day's label is
            // from month to month, and back: the text is still its own.
            QFont switched = f;
            switched.setUnderline(!f.underline());
            label->setFont(switched);
            draw(*label);
            label->setFont(f);
            EXPECT_EQ(differing(draw(*label)), 0) << "after the underline was switched and back";
        }
    }
}

// Texts that are not one line at the top left must look exactly as QLabel
// draws them too: for each alignment, over two lines, too wide for the label,
// and again when a text comes back.
TEST(CLabel, DrawsOtherTextsAsQLabelDoes) {
    struct Case {
        const char* text;
        Qt::Alignment align;
        QSize size;
        bool bold, underline;
        int pixelSize;
    };
    const Case cases[] = {
        {"Бейлетъ - Месяц Белого Сияния и Покоя Мира\nЛето 7535 от С.М.З.Х.", Qt::AlignCenter, QSize(501, 29),
         true, false, 12},
        {"Гэйлетъ - Месяц Вьюг\nЛето 7533 от С.М.З.Х.", Qt::AlignCenter, QSize(501, 29), true, false, 12},
        {"Выберите месяц и лето для отображения:", Qt::AlignHCenter | Qt::AlignTop, QSize(300, 16), false,
         false, 0},
        {"Месяц:", Qt::AlignRight | Qt::AlignVCenter, QSize(51, 21), false, false, 0},
        {"Год:", Qt::AlignRight | Qt::AlignTop, QSize(27, 16), false, false, 0},
        {"Год:", Qt::AlignLeft | Qt::AlignBottom, QSize(40, 23), false, true, 0},
        {"Рождество Даждьбога\nи Коляда", Qt::AlignRight | Qt::AlignBottom, QSize(61, 20), true, true, 13},
    };
    const QColor ink(0x00, 0x80, 0x00);
    for (const Case& c : cases) {
        for (const qreal dpr : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromUtf8(c.text)).arg(dpr).toStdString());
            QWidget parent;
            parent.resize(c.size + QSize(9, 7));
            CLabel* label =
                CLabel::Create(QString::fromUtf8(c.text), QRect(QPoint(5, 3), c.size), 101, &parent);
            label->setAlignment(c.align);
            label->SetFontBold(c.bold).SetFontUnderline(c.underline).SetFontName(QStringLiteral("Tahoma"));
            if (c.pixelSize) {
                label->SetFontSize(c.pixelSize);
            }
            label->SetTextColor(ink);
            QLabel plain(QString::fromUtf8(c.text), &parent);
            plain.setTextFormat(Qt::PlainText);
            plain.setAlignment(c.align);
            plain.setGeometry(label->geometry());
            plain.setFont(label->font());
            plain.setPalette(label->palette());
            // A field's label, as a dialog's prompts are, draws the same.
            QLineEdit field(&parent);
            label->setBuddy(&field);
            plain.setBuddy(&field);
            const auto draw = [&](QWidget& w) {
                QImage image((QSizeF(parent.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(dpr);
                image.fill(Qt::white);
                w.render(&image, w.pos(), QRegion(), QWidget::DrawChildren);
                return image;
            };
            const QImage theirs = draw(plain);
            EXPECT_EQ(draw(*label), theirs);
            // Another text and back: the first is drawn as it was.
            label->setText(QStringLiteral("x"));
            draw(*label);
            label->setText(QString::fromUtf8(c.text));
            EXPECT_EQ(draw(*label), theirs) << "when the text came back";
        }
    }
}

TEST(CLabel, ColoursAndPlainText) {
    CLabel label(QStringLiteral("<b>not markup</b>"), nullptr);
    label.SetBkColor(QColor(215, 237, 253)).SetTextColor(QColor(0, 128, 0));
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(215, 237, 253));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    // The background colour covers the whole label, over a parent of another colour too.
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette dark = parent.palette();
    dark.setColor(QPalette::Window, Qt::black);
    parent.setPalette(dark);
    parent.resize(60, 40);
    label.setParent(&parent);
    label.setGeometry(10, 10, 30, 15);
    const QImage shot = parent.grab().toImage();
    for (const QPoint& p : {QPoint(10, 10), QPoint(39, 10), QPoint(10, 24), QPoint(39, 24)}) {
        EXPECT_EQ(shot.pixelColor(p), QColor(215, 237, 253)) << p.x() << "," << p.y();
    }
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::black));
    label.setParent(nullptr);
}

TEST(CLabel, OpensOnlyWebAddressesOfItsOwnText) {
    std::vector<QUrl> opened;
    const OpenUrlHook previous = SetZvOpenUrlHook([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    const std::pair<const char*, bool> cases[] = {{"https://zorevik.veltrana.ru/", true},
                                                  {"http://example.org/", true},
                                                  {"file:///etc/passwd", false},
                                                  {"not an address", false}};
    for (const auto& [text, opens] : cases) {
        opened.clear();
        CLabel label(QString::fromUtf8(text), nullptr);
        label.resize(100, 20);
        label.SetLink(true).SetOpenTextOnClick(true);
        QTest::mouseClick(&label, Qt::LeftButton);
        EXPECT_EQ(opened.size(), opens ? 1u : 0u) << text;
    }
    SetZvOpenUrlHook(previous);
}

TEST(CButtonST, SetUpAsAnInformationButton) {
    QWidget parent;
    CButtonST* b = CButtonST::Create(QRect(0, 0, 20, 18), 1052, &parent);
    QPixmap pm(16, 16);
    pm.fill(Qt::blue);
    b->SetIcon(QIcon(pm));
    b->DrawBorder(false);
    b->DrawTransparent(true);
    b->EnableBalloonTooltip();
    b->SetBtnCursor(136);
    b->SetTooltipText(QStringLiteral("Характеристика Лета"));
    EXPECT_EQ(b->iconSize(), QSize(16, 16));
    EXPECT_FALSE(b->HasBorder());
    EXPECT_TRUE(b->autoRaise());
    EXPECT_TRUE(b->IsTransparent());
    EXPECT_FALSE(b->autoFillBackground());
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(b->toolTip(), QStringLiteral("Характеристика Лета"));
    b->ActivateTooltip(false);
    EXPECT_TRUE(b->toolTip().isEmpty());
    b->ActivateTooltip(true);
    EXPECT_EQ(b->toolTip(), QStringLiteral("Характеристика Лета"));

    QSignalSpy spy(b, &CButtonST::idClicked);
    QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1052);
}

TEST(CButtonST, FlatButtonShowsAFocusFrameWhenTabbedTo) {
    QWidget parent;
    parent.resize(120, 40);
    auto* before = new QLineEdit(&parent);
    before->setGeometry(0, 0, 60, 20);
    CButtonST* b = CButtonST::Create(QRect(70, 2, 20, 18), 1052, &parent);
    QPixmap pm(16, 16);
    pm.fill(Qt::blue);
    b->SetIcon(QIcon(pm));
    b->DrawBorder(false);
    b->DrawTransparent(true);
    EXPECT_TRUE(b->styleSheet().isEmpty()) << "drawn by the button itself";
    parent.show();
    QApplication::setActiveWindow(&parent);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    before->setFocus();

    // What the user sees there, the parent's background included.
    const auto edgeInk = [&parent, b] {
        const QImage shot = parent.grab(b->geometry()).toImage();
        int dark = 0;
        for (int x = 0; x < shot.width(); ++x) {
            dark += qGray(shot.pixel(x, 0)) < 128;
            dark += qGray(shot.pixel(x, shot.height() - 1)) < 128;
        }
        return dark;
    };
    EXPECT_EQ(edgeInk(), 0) << "no frame without the focus";
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(b->hasFocus());
    EXPECT_GT(edgeInk(), 8) << "a dotted frame along the edges";
    // The icon is drawn whole in the middle either way.
    EXPECT_EQ(parent.grab(b->geometry()).toImage().pixelColor(10, 9), QColor(Qt::blue));
}
