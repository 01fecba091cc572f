// The printed month: the heading's text, and its size on paper.
#include "CalendarFixture.h"

#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <Vocabulary.h>

namespace {

QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(CalendarPrint, PrintsTheMonthAtScreenSizeOnPaper) {
    CalendarRun run;
    const QString pdf = run.m_dir.filePath(QStringLiteral("month.pdf"));
    QString docName;
    int dialogs = 0;
    const auto previous = SetZvPrintDialogHook([&](QWidget*, QPrinter& printer) {
        ++dialogs;
        docName = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        return true;
    });
    QTest::mouseClick(FindControl<QPushButton>(run.page, CPage1Kalendar::kIdPrint), Qt::LeftButton);
    SetZvPrintDialogHook(previous);
    ASSERT_EQ(dialogs, 1);
    EXPECT_EQ(docName, QStringLiteral("Зоревик"));
    ASSERT_TRUE(QFile::exists(pdf));

    const QString text =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Зоревик"))) << text.toStdString();
    const QString meaning =
        QString::fromUtf8(kSlavicMonthMeanings[2].data(), qsizetype(kSlavicMonthMeanings[2].size()));
    EXPECT_TRUE(text.contains(QStringLiteral("Бейлетъ (декабрь-январь) - ") + meaning)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Лето 7535 от С.М.З.Х., 2026 год от Р.Х.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Пн")));
    EXPECT_TRUE(text.contains(QStringLiteral("-----")));
    EXPECT_TRUE(text.contains(LoadZvString(107))) << text.toStdString();
    // Printed day numbers replace the labels; the caption does not appear.
    EXPECT_TRUE(text.contains(QStringLiteral("41")));
    EXPECT_FALSE(text.contains(QStringLiteral("---------------------------------")));

    // At 96 dots per inch one pixel is one layout unit: the grid's frame must
    // stand from 94 to 598 across and from 194 down to 489.
    const QString base = run.m_dir.filePath(QStringLiteral("month"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, base});
    const QImage page(base + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    QDir().mkpath(QStringLiteral(ZOREVIK_ARTIFACTS_DIR));
    page.save(QStringLiteral(ZOREVIK_ARTIFACTS_DIR "/calendar_print.png"));

    auto isFrame = [](QColor c) {
        return qAbs(c.red() - 49) < 40 && qAbs(c.green() - 106) < 40 && qAbs(c.blue() - 197) < 40;
    };
    int left = -1, right = -1, top = -1, bottom = -1;
    const int midY = 194 + 150;
    for (int x = 0; x < page.width(); ++x) {
        if (isFrame(page.pixelColor(x, midY))) {
            right = x;
            if (left < 0) {
                left = x;
            }
        }
    }
    const int midX = 94 + 30;
    for (int y = 0; y < page.height(); ++y) {
        if (isFrame(page.pixelColor(midX, y))) {
            bottom = y;
            if (top < 0) {
                top = y;
            }
        }
    }
    EXPECT_NEAR(left, 94, 2);
    EXPECT_NEAR(right, 94 + 504, 2);
    EXPECT_NEAR(top, 194, 2);
    EXPECT_NEAR(bottom, 194 + 295, 2);

    // Below the heading everything lies inside about 6 1/4 by 7 inches from
    // the corner.
    int inkRight = 0, inkBottom = 0;
    for (int y = 190; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixelColor(x, y).lightness() < 235) {
                inkRight = qMax(inkRight, x);
                inkBottom = qMax(inkBottom, y);
            }
        }
    }
    EXPECT_LE(inkRight, 600 + 2);
    EXPECT_GT(inkBottom, 560);
    EXPECT_LE(inkBottom, 7 * 96);
}

TEST(CalendarPrint, CancelledDialogPrintsNothing) {
    CalendarRun run;
    const QString pdf = run.m_dir.filePath(QStringLiteral("never.pdf"));
    const auto previous = SetZvPrintDialogHook([&](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return false;
    });
    run.page->PrintMonth();
    SetZvPrintDialogHook(previous);
    EXPECT_FALSE(QFile::exists(pdf));
}

// On paper the marks are shapes, drawn at the printer's resolution: a 600-dpi
// page holds no pictures at all, least of all the 7-pixel bitmaps enlarged.
TEST(CalendarPrint, MarksPrintAsShapesAtThePrintersResolution) {
    CalendarRun run;
    run.ShowEveryMark();
    const QString pdf = run.m_dir.filePath(QStringLiteral("month600.pdf"));
    const auto previous = SetZvPrintDialogHook([&](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        return true;
    });
    QTest::mouseClick(FindControl<QPushButton>(run.page, CPage1Kalendar::kIdPrint), Qt::LeftButton);
    SetZvPrintDialogHook(previous);
    ASSERT_TRUE(QFile::exists(pdf));

    const QString images = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (images.isEmpty()) {
        GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    }
    // Two heading lines, then one line per picture.
    EXPECT_EQ(images.trimmed().split(QLatin1Char('\n')).size(), 2) << images.toStdString();

    // The marks are there, in their colours: the fasts' dots of Бейлетъ
    // (Даждьбожий, yellow) and the parental days' "Р" (blue).
    const QString base = run.m_dir.filePath(QStringLiteral("month600"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, base});
    const QImage page(base + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    page.copy(QRect(94 * 300 / 96, 194 * 300 / 96, 506 * 300 / 96, 380 * 300 / 96))
        .save(QStringLiteral(ZOREVIK_ARTIFACTS_DIR "/calendar_print_300dpi.png"));
    int yellow = 0, blue = 0;
    for (int y = 0; y < page.height(); y += 2) {
        for (int x = 0; x < page.width(); x += 2) {
            const QColor c = page.pixelColor(x, y);
            yellow += c.red() > 200 && c.green() > 170 && c.blue() < 60 ? 1 : 0;
            blue += c.red() < 30 && c.green() < 70 && c.blue() > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 100);
    EXPECT_GT(blue, 20);
}
