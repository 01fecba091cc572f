// The printout of a result: its texts as they land in a PDF, the line rule of
// the character texts, the date read from the lists when printing, and the
// 1/96-inch layout on the sheet.
#include "ConversionPrint.h"
#include "PageFixture.h"

#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <Texts.h>
#include <Vocabulary.h>

namespace {
const std::int64_t kToday = LocalTime(20, 12, 2026, 12, 0);

QString Q(std::string_view sv) {
    return QString::fromUtf8(sv.data(), qsizetype(sv.size()));
}

QString RunTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        return QStringLiteral("<%1 failed>").arg(tool);
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfText(const QString& pdf) {
    return RunTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

// Answers the print dialog with "print to this PDF file", remembering what it saw.
struct PdfDialog {
    QString path;
    int calls = 0;
    QString docName;
    QRectF paintRectPt;
    PrintDialogHook previous;

    explicit PdfDialog(const QString& file) : path(ArtifactPath(file)) {
        QFile::remove(path);
        previous = SetZvPrintDialogHook([this](QWidget*, QPrinter& printer) {
            ++calls;
            docName = printer.docName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            paintRectPt = printer.pageRect(QPrinter::Point);
            return true;
        });
    }
    ~PdfDialog() { SetZvPrintDialogHook(previous); }
};

// Lines between a section's heading and the next blank line.
QStringList Section(const QString& body, const QString& heading) {
    const QStringList lines = body.split('\n');
    QStringList out;
    const int start = int(lines.indexOf(heading));
    for (int i = start + 1; start >= 0 && i < lines.size() && !lines[i].isEmpty(); ++i) {
        out << lines[i];
    }
    return out;
}

// Each line that goes on to the next one ends after the first blank at or past
// its 90th character (index 89); a line that ends a paragraph has no blank so placed.
void ExpectBrokenAfterTheFirstBlankPast90(const QStringList& lines, const char* what) {
    ASSERT_FALSE(lines.isEmpty()) << what;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const bool continues = i + 1 < lines.size() && !lines[i + 1].startsWith(QStringLiteral("   "));
        if (continues) {
            EXPECT_GE(line.size(), 90) << what << ": " << line.toStdString();
            EXPECT_TRUE(line.endsWith(' ')) << what << ": " << line.toStdString();
            EXPECT_EQ(line.indexOf(' ', 89), line.size() - 1) << what << ": " << line.toStdString();
        } else {
            EXPECT_EQ(line.indexOf(' ', 89), -1) << what << ": " << line.toStdString();
        }
    }
}
} // namespace

TEST(ConversionPrintTest, PrintsTheResultWithChertogAndHoliday) {
    PageRun run(kToday);
    run.ComputeDate(22, 9, 1868, true);
    PdfDialog dialog(QStringLiteral("conversion_print_chertog.pdf"));
    run.Click(1027);
    ASSERT_EQ(dialog.calls, 1);
    EXPECT_EQ(dialog.docName, QString::fromUtf8("Зоревик"));
    const QString text = PdfText(dialog.path);
    const char* const expected[] = {
        "Зоревик",
        "1 Рамхатъ, Лето 7377 от С.М.З.Х., Понедельникъ",
        "22 сентября 1868 года от Р.Х.",
        "Лето в Круге Жизни: 1",
        "Название Лета: Земной Путь",
        "Лето в Круге Лет: 1",
        "Символьный образ Лета: Странник (Путь)",
        "Стихия: Земля",
        "Цвет: Черный",
        "Месяц: Рамхатъ - Месяц Божественного Начала",
        "Чертог: Вепря",
        "Бог-Покровитель: Рамхат",
        "Священное дерево: Груша",
        "Праздник: Новолетие",
        "Характер человека по четверти месяца (1-я четверть):",
        "Характер человека по дню в четверти месяца (1-й день):",
        "Характеристика Лета:",
        "Характер человека по Чертогу:",
    };
    for (const char* line : expected) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    }
    // Nothing is lost: the long texts go on to a second sheet, footer and all,
    // and no word passes the paper's right edge.
    EXPECT_TRUE(
        text.contains(QString::fromUtf8("© 2026 Команда Зоревика, Veltrana | https://zorevik.veltrana.ru/")));
    const QString lastWords = Q(kChertogTraits[1]).section(QLatin1Char(' '), -2);
    EXPECT_TRUE(text.simplified().contains(lastWords)) << lastWords.toStdString();
    const QString info = RunTool(QStringLiteral("pdfinfo"), {dialog.path});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
    EXPECT_LE(pages.captured(1).toInt(), 2);
    const QString bbox =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), dialog.path, QStringLiteral("-")});
    const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\""));
    const double paperWidth = page.match(bbox).captured(1).toDouble();
    ASSERT_GT(paperWidth, 500);
    QRegularExpressionMatchIterator words =
        QRegularExpression(QStringLiteral("xMax=\"([\\d.]+)\"")).globalMatch(bbox);
    int count = 0;
    while (words.hasNext()) {
        EXPECT_LT(words.next().captured(1).toDouble(), paperWidth - 10);
        ++count;
    }
    EXPECT_GT(count, 100);
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                         dialog.path, ArtifactPath(QStringLiteral("conversion_print"))});
    EXPECT_TRUE(QFile::exists(ArtifactPath(QStringLiteral("conversion_print-1.png"))));
}

TEST(ConversionPrintTest, WithoutChertogAndHolidayThoseLinesAndSectionsAreLeftOut) {
    // Through the page: a day without a holiday.
    {
        PageRun run(kToday);
        run.ComputeDate(23, 9, 1868, true);
        ASSERT_EQ(run.Field(1012), QString());
        PdfDialog dialog(QStringLiteral("conversion_print_noholiday.pdf"));
        run.Click(1027);
        const QString text = PdfText(dialog.path);
        EXPECT_TRUE(text.contains(QString::fromUtf8("2 Рамхатъ, Лето 7377 от С.М.З.Х., Вторникъ")));
        EXPECT_FALSE(text.contains(QString::fromUtf8("Праздник:")));
        EXPECT_TRUE(text.contains(QString::fromUtf8("Чертог: Вепря")));
        EXPECT_TRUE(text.contains(QString::fromUtf8("© 2026 Команда Зоревика, Veltrana")) ||
                    !text.contains(QString::fromUtf8("-----")))
            << "the footer is either whole or clipped away";
    }
    // A record without a chertog, printed by the page's printout routine.
    SlavicDate r = ToSlavicDate(GregorianDate(22, 9, 1868, 1));
    r.chertog = -1;
    PrintedInputs in;
    in.dayText = QStringLiteral("22");
    in.monthIndex = 8;
    in.yearText = QStringLiteral("1868");
    const QString path = ArtifactPath(QStringLiteral("conversion_print_nochertog.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ASSERT_TRUE(PrintConversion(printer, r, in));
    const QString text = PdfText(path);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Месяц: Рамхатъ - Месяц Божественного Начала")));
    for (const char* absent :
         {"Чертог:", "Бог-Покровитель:", "Священное дерево:", "Праздник:", "Характер человека по Чертогу:"}) {
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
    }
    // With nothing after the year's characteristic, the footer fits on the page.
    EXPECT_TRUE(
        text.contains(QString::fromUtf8("© 2026 Команда Зоревика, Veltrana | https://zorevik.veltrana.ru/")))
        << text.toStdString();
}

TEST(ConversionPrintTest, GregorianDateComesFromTheListsAtPrintTime) {
    PageRun run(kToday);
    run.ComputeDate(22, 9, 1868, true);
    run.PickDate(5, 3, 2000);
    run.SetEvening(false);
    PdfDialog dialog(QStringLiteral("conversion_print_changed.pdf"));
    run.Click(1027);
    const QString text = PdfText(dialog.path);
    EXPECT_TRUE(text.contains(QString::fromUtf8("5 марта 2000 года от Р.Х."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("1 Рамхатъ, Лето 7377 от С.М.З.Х., Понедельникъ")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Название Лета: Земной Путь")));
}

TEST(ConversionPrintTest, FromTheSlavicReckoningPrintsTheGregorianDayShown) {
    PageRun run(kToday);
    auto* slavic = FindControl<QRadioButton>(run.page.get(), 1061);
    ASSERT_NE(slavic, nullptr);
    QTest::mouseClick(slavic, Qt::LeftButton, {}, QPoint(6, slavic->height() / 2));
    PageRun::Pick(run.Years(), QStringLiteral("7664"));
    PageRun::Pick(run.Months(), QString::fromUtf8("Тайлетъ"));
    PageRun::Pick(run.Days(), QStringLiteral("41"));
    run.Compute();
    ASSERT_EQ(run.Field(1035), QString::fromUtf8("22 сентября 2156 года от Р.Х., Среда"));
    // Lists changed after computing do not change what is shown, nor what prints.
    PageRun::Pick(run.Days(), QStringLiteral("3"));
    PdfDialog dialog(QStringLiteral("conversion_print_slavic.pdf"));
    run.Click(1027);
    ASSERT_EQ(dialog.calls, 1);
    const QString text = PdfText(dialog.path);
    for (const char* line :
         {"41 Тайлетъ, Лето 7664 от С.М.З.Х., Неделя", "22 сентября 2156 года от Р.Х., Среда",
          "Лето в Круге Жизни: 144", "Праздник: Проводы Лета"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QString::fromUtf8("3 Тайлетъ")));

    // Back in the Gregorian direction the lists print as they stand, without a weekday.
    QTest::mouseClick(FindControl<QRadioButton>(run.page.get(), 1060), Qt::LeftButton, {},
                      QPoint(6, slavic->height() / 2));
    run.PickDate(5, 3, 2000);
    PdfDialog again(QStringLiteral("conversion_print_slavic_back.pdf"));
    run.Click(1027);
    const QString back = PdfText(again.path);
    EXPECT_TRUE(back.contains(QString::fromUtf8("5 марта 2000 года от Р.Х.\n"))) << back.toStdString();
    EXPECT_TRUE(back.contains(QString::fromUtf8("41 Тайлетъ, Лето 7664 от С.М.З.Х., Неделя")));
}

TEST(ConversionPrintTest, CharacterTextsAreIndentedAndBrokenForPaper) {
    const SlavicDate r = ToSlavicDate(GregorianDate(22, 9, 1868, 1)); // chertog 1, lifeYear 1
    PrintedInputs in;
    const QString body = ConversionPrintBody(r, in);
    // The chertog text's paragraphs begin on new lines indented by three blanks.
    const int paragraphs = int(Q(kChertogTraits[1]).count(QStringLiteral("<p>")));
    ASSERT_GT(paragraphs, 0);
    const QStringList chertog = Section(body, QString::fromUtf8("Характер человека по Чертогу:"));
    EXPECT_EQ(int(chertog.filter(QRegularExpression(QStringLiteral("^   \\S"))).size()), paragraphs);
    EXPECT_FALSE(body.contains(QStringLiteral("<p>")));
    EXPECT_FALSE(body.contains(QStringLiteral("<br>")));
    ExpectBrokenAfterTheFirstBlankPast90(chertog, "chertog");
    ExpectBrokenAfterTheFirstBlankPast90(Section(body, QString::fromUtf8("Характеристика Лета:")), "year");
    ExpectBrokenAfterTheFirstBlankPast90(
        Section(body, QString::fromUtf8("Характер человека по четверти месяца (1-я четверть):")), "quarter");
    // The day-in-quarter sentence goes in as it stands.
    EXPECT_TRUE(body.contains(QString::fromUtf8("Характер человека по дню в четверти месяца (1-й день):\n") +
                              Q(kQuarterDayTraits[0]) + QLatin1Char('\n')));
    // Day 41 prints the notice of entry 10 and the fifth quarter's text.
    const SlavicDate last = ToSlavicDate(GregorianDate(22, 9, 2156, 0));
    const QString lastBody = ConversionPrintBody(last, in);
    EXPECT_TRUE(lastBody.contains(QString::fromUtf8("(5-я четверть)")));
    EXPECT_TRUE(
        lastBody.contains(QString::fromUtf8("(11-й день):\n<Последний день полного месяца (41-й) не имеет "
                                            "такой информации>\n")));
}

TEST(ConversionPrintTest, LayoutIsInNinetySixthsOfAnInch) {
    PageRun run(kToday);
    run.ComputeDate(22, 9, 1868, true);
    PdfDialog dialog(QStringLiteral("conversion_print_layout.pdf"));
    run.Click(1027);
    ASSERT_EQ(dialog.calls, 1);
    const QString bbox =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                              QStringLiteral("UTF-8"), dialog.path, QStringLiteral("-")});
    auto wordBox = [&bbox](const QString& word) {
        const QRegularExpression re(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                           "yMax=\"([\\d.]+)\">%1</word>")
                .arg(QRegularExpression::escape(word)));
        const QRegularExpressionMatch m = re.match(bbox);
        return m.hasMatch() ? QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                     QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))
                            : QRectF();
    };
    // One unit is 1/96 inch = 0.75 pt, counted from the printable area's corner.
    const QRectF heading = wordBox(QString::fromUtf8("Зоревик"));
    ASSERT_FALSE(heading.isNull()) << bbox.left(2000).toStdString();
    EXPECT_NEAR(heading.left(), dialog.paintRectPt.left() + 94 * 0.75, 2.0);
    EXPECT_NEAR(heading.top(), dialog.paintRectPt.top() + 94 * 0.75, 4.0);
    // 16 px heading: its glyph box is about 12 pt high.
    EXPECT_NEAR(heading.height(), 16 * 0.75, 4.0);
    const QRectF body = wordBox(QString::fromUtf8("Лето"));
    ASSERT_FALSE(body.isNull());
    // The first "Лето" is in the heading line; the body's starts 110 units lower.
    const QRegularExpression bodyLine(
        QString::fromUtf8("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>Круге</word>"));
    const QRegularExpressionMatch m = bodyLine.match(bbox);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(2).toDouble(), dialog.paintRectPt.top() + 204 * 0.75, 4.0);
}

TEST(ConversionPrintTest, NothingToPrintOrACancelledDialogPrintsNothing) {
    {
        PageRun run(LocalTime(1, 6, 2200, 10, 0));
        PdfDialog dialog(QStringLiteral("conversion_print_outside.pdf"));
        EXPECT_FALSE(run.Control(1027)->isEnabled());
        run.page->OnPrint();
        EXPECT_EQ(dialog.calls, 0);
        EXPECT_FALSE(QFile::exists(dialog.path));
    }
    PageRun run(kToday);
    int calls = 0;
    const PrintDialogHook previous = SetZvPrintDialogHook([&calls](QWidget*, QPrinter&) {
        ++calls;
        return false;
    });
    run.Click(1027);
    SetZvPrintDialogHook(previous);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(run.messages.empty());
}
