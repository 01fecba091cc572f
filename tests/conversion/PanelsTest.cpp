// The four information panels: their buttons, the quarter split, and the HTML
// each one writes into the help window.
#include "CZvDlg.h"
#include "ConversionTexts.h"
#include "PageFixture.h"
#include "RecordingSeams.h"

#include <QTabWidget>
#include <QTextDocument>
#include <Texts.h>
#include <Vocabulary.h>

namespace {
const std::int64_t kToday = LocalTime(20, 12, 2026, 12, 0);

QString Q(std::string_view sv) {
    return QString::fromUtf8(sv.data(), qsizetype(sv.size()));
}

// The day panel as the program writes it, with its six values.
QString DayPanel(int day, int month, int quarter, int dayInQuarter) {
    return QString::fromUtf8(
               "<html><body bgcolor=\"#F7F6F0\"><table><tr><th align=right><font face=\"Verdana\" size=\"2\" "
               "color=\"#000000\">День:</font></th><th align=left><font face=\"Verdana\" size=\"2\" "
               "color=\"#008080\"> %1 %2</font></th></tr><tr><th align=right><font face=\"Verdana\" "
               "size=\"2\" "
               "color=\"#000000\">Четверть месяца:</font></th><th align=left><font face=\"Verdana\" "
               "size=\"2\" "
               "color=\"#008080\"> %3</font></th></tr><tr><th align=right><font face=\"Verdana\" size=\"2\" "
               "color=\"#000000\">День в четверти:</font></th><th align=left><font face=\"Verdana\" "
               "size=\"2\" "
               "color=\"#008080\"> %4</font></th></tr></table><p><font face=\"Verdana\" size=\"2\" "
               "color=\"#0000FF\"><b>Характер человека по четверти месяца:</b></font><br><font "
               "face=\"Verdana\" "
               "size=\"2\" color=\"#000000\">%5</font><p><font face=\"Verdana\" size=\"2\" "
               "color=\"#0000FF\"><b>Характер человека по дню в четверти месяца:</b></font><br><font "
               "face=\"Verdana\" size=\"2\" color=\"#000000\">%6</font></body></html>")
        .arg(day)
        .arg(Q(kSlavicMonthNames[size_t(month)]))
        .arg(quarter + 1)
        .arg(dayInQuarter + 1)
        .arg(Q(kDayTraits[size_t(month * 5 + quarter)]).toHtmlEscaped(),
             Q(kQuarterDayTraits[size_t(dayInQuarter)]).toHtmlEscaped());
}
} // namespace

TEST(ConversionPanelsTest, SplitDayIntoQuarter) {
    const struct {
        int day, quarter, dayInQuarter;
    } cases[] = {{1, 0, 0},  {10, 0, 9}, {11, 1, 0},  {20, 1, 9},  {21, 2, 0},
                 {31, 3, 0}, {40, 3, 9}, {41, 4, 10}, {0, -1, -1}, {42, -1, -1}};
    for (const auto& c : cases) {
        int q = 7, d = 7;
        SplitDayIntoQuarter(c.day, q, d);
        EXPECT_EQ(q, c.quarter) << c.day;
        EXPECT_EQ(d, c.dayInQuarter) << c.day;
    }
}

TEST(ConversionPanelsTest, ButtonsCarryTheIconTitlesAndHandCursor) {
    PageRun run(kToday);
    const struct {
        int id;
        const char* title;
        int besideField;
    } buttons[] = {{1052, "Характер человека, рождённого в этот день.", 1035},
                   {1028, "Характеристика Лета", 1006},
                   {1013, "Характер человека, рождённого в данном Чертоге.", 1008},
                   {1051, "Описание Бога-Покровителя данного Чертога.", 1011}};
    for (const auto& b : buttons) {
        auto* button = FindControl<CButtonST>(run.page.get(), b.id);
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.title));
        EXPECT_FALSE(button->HasBorder());
        EXPECT_TRUE(button->IsTransparent());
        EXPECT_TRUE(button->IsBalloonTooltip());
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(button->iconSize(), QSize(16, 16));
        EXPECT_EQ(button->geometry().left(), run.Control(b.besideField)->geometry().right() + 1) << b.id;
    }
}

TEST(ConversionPanelsTest, DayPanelForDays41_40And11) {
    const struct {
        int day, month, year;
        bool evening;
        int slavicDay, slavicMonth, quarter, dayInQuarter;
    } cases[] = {
        {22, 9, 2156, false, 41, 8, 4, 10},
        {21, 9, 2156, false, 40, 8, 3, 9},
        {20, 12, 2026, false, 11, 2, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slavicDay);
        PageRun run(kToday);
        run.ComputeDate(c.day, c.month, c.year, c.evening);
        ASSERT_EQ(run.page->CurrentResult().day, c.slavicDay);
        run.Click(1052);
        ASSERT_TRUE(run.Help().IsCreated());
        EXPECT_TRUE(run.Help().Window()->isVisible());
        EXPECT_EQ(run.Help().Window()->windowTitle(),
                  QString::fromUtf8("Характер человека, рождённого в этот день."));
        EXPECT_EQ(run.Help().Html(), DayPanel(c.slavicDay, c.slavicMonth, c.quarter, c.dayInQuarter));
        // What the reader sees: the numbers plus one, the traits as text.
        const QString seen = run.Help().View()->toPlainText();
        EXPECT_TRUE(seen.contains(QString::fromUtf8("Четверть месяца:\n%1\nДень в четверти:\n%2\n")
                                      .arg(c.quarter + 1)
                                      .arg(c.dayInQuarter + 1)))
            << seen.left(200).toStdString();
        EXPECT_TRUE(seen.contains(Q(kQuarterDayTraits[size_t(c.dayInQuarter)]))) << seen.toStdString();
    }
}

TEST(ConversionPanelsTest, YearChertogAndGodPanels) {
    PageRun run(kToday);
    run.ComputeDate(22, 9, 1868, true); // lifeYear 1, chertog 1
    run.Click(1028);
    EXPECT_EQ(run.Help().Window()->windowTitle(), QString::fromUtf8("Характеристика Лета"));
    EXPECT_EQ(run.Help().Html(),
              QString::fromUtf8(
                  "<html><body bgcolor=\"#F7F6F0\"><p><font face=\"Verdana\" size=\"2\"><b>Лето: <font "
                  "color=\"#0000FF\">1</font><br>Название: <font color=\"#0000FF\">Земной "
                  "Путь</font></b></font></p><font face=\"Verdana\" size=\"2\" color=\"#000000\">") +
                  Q(kYearDescriptions[0]).toHtmlEscaped() + QStringLiteral("</font></body></html>"));

    run.Click(1013);
    EXPECT_EQ(run.Help().Window()->windowTitle(),
              QString::fromUtf8("Характер человека, рождённого в данном Чертоге."));
    EXPECT_EQ(
        run.Help().Html(),
        QString::fromUtf8("<html><body bgcolor=\"#F7F6F0\"><table><tr><td><img "
                          "src=\"res://Zorevik.exe/#2/#177\"></td><th><font face=\"Verdana\" size=\"2\" "
                          "color=\"#0000FF\">Чертог Вепря</font></th></tr></table><br /><font "
                          "face=\"Verdana\" size=\"2\" color=\"#000000\">") +
            Q(kChertogTraits[1]) + QStringLiteral("</font></body></html>"));
    // The picture address names bitmap 177, which the view looks up itself.
    EXPECT_EQ(SimpleBrowser::BitmapIdOfUrl(QUrl(QStringLiteral("res://Zorevik.exe/#2/#177"))), 177);
    if (QFile::exists(QStringLiteral(":/bitmaps/177.png"))) {
        const QVariant image = run.Help().View()->document()->resource(
            QTextDocument::ImageResource, QUrl(QStringLiteral("res://Zorevik.exe/#2/#177")));
        EXPECT_FALSE(image.value<QImage>().isNull());
    }
    EXPECT_TRUE(
        run.Help().Window()->grab().save(ArtifactPath(QStringLiteral("conversion_chertog_panel.png"))));

    run.Click(1051);
    EXPECT_EQ(run.Help().Window()->windowTitle(),
              QString::fromUtf8("Описание Бога-Покровителя данного Чертога."));
    EXPECT_EQ(
        run.Help().Html(),
        QString::fromUtf8("<html><body bgcolor=\"#F7F6F0\"><p><font face=\"Verdana\" size=\"2\" "
                          "color=\"#0000FF\"><b>Бог РАМХАТ (Ра, Рас, Брама, Рамх, Рама)</b></font></p><font "
                          "face=\"Verdana\" size=\"2\" color=\"#000000\">") +
            Q(kPatronGodDescriptions[1]) + QStringLiteral("</font></body></html>"));

    // The same button twice shows the same page in the same window.
    QDialog* window = run.Help().Window();
    const QString html = run.Help().Html();
    run.Click(1051);
    EXPECT_EQ(run.Help().Window(), window);
    EXPECT_EQ(run.Help().Html(), html);
}

TEST(ConversionPanelsTest, PanelsReadTheResultNotTheLists) {
    PageRun run(kToday);
    run.ComputeDate(22, 9, 1868, true);
    // Changing the lists without computing leaves the panels on the old result.
    run.PickDate(1, 1, 2000);
    run.Click(1028);
    EXPECT_TRUE(run.Help().Html().contains(QString::fromUtf8("Земной Путь")));
}

TEST(ConversionPanelsTest, RecordsWithoutChertogOrCircleOfferNoBrokenPanel) {
    SlavicDate r = ToSlavicDate(GregorianDate(22, 9, 1868, 1));
    ASSERT_TRUE(CanShowPanel(kPanelChertog, r));
    r.chertog = -1;
    EXPECT_TRUE(CanShowPanel(kPanelDay, r));
    EXPECT_TRUE(CanShowPanel(kPanelYear, r));
    EXPECT_FALSE(CanShowPanel(kPanelChertog, r));
    EXPECT_FALSE(CanShowPanel(kPanelGod, r));
    EXPECT_TRUE(ConversionPanelHtml(kPanelChertog, r).isEmpty());
    EXPECT_TRUE(ConversionPanelHtml(kPanelGod, r).isEmpty());

    const SlavicDate outside = ToSlavicDate(GregorianDate(1, 6, 2200, 0));
    EXPECT_TRUE(CanShowPanel(kPanelDay, outside));
    for (int panel : {kPanelYear, kPanelChertog, kPanelGod}) {
        EXPECT_FALSE(CanShowPanel(panel, outside)) << panel;
        EXPECT_TRUE(ConversionPanelHtml(panel, outside).isEmpty()) << panel;
    }
    // Today outside the Circles: the day panel works, the others stay put.
    PageRun run(LocalTime(1, 6, 2200, 10, 0));
    run.Click(1052);
    ASSERT_TRUE(run.Help().IsCreated());
    EXPECT_EQ(run.Help().Html(), ConversionPanelHtml(kPanelDay, outside));
    run.Click(1028);
    EXPECT_EQ(run.Help().Window()->windowTitle(),
              QString::fromUtf8("Характер человека, рождённого в этот день."));
}

TEST(ConversionPanelsTest, MainWindowBuildsThePageAndHandsItTheHelpWindow) {
    QTemporaryDir dir;
    std::vector<RecordedMessage> messages;
    CZvApp app(RecordingSeams(messages, kToday, dir.filePath(QStringLiteral("zorevik.ini")),
                              QStringLiteral(CONVERSION_FIXTURES_DIR)));
    app.Start();
    CZvDlg& window = *app.MainWindow();
    window.show();
    window.SetActivePage(CZvDlg::kConversion);
    auto* page = qobject_cast<CPage3Perevod*>(window.PageWidget(CZvDlg::kConversion));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(window.Sheet()->tabText(CZvDlg::kConversion), QString::fromUtf8("Перевод"));
    QTest::mouseClick(FindControl(page, 1052), Qt::LeftButton);
    ASSERT_TRUE(window.HelpWindow().IsCreated());
    EXPECT_EQ(window.HelpWindow().Html(), ConversionPanelHtml(kPanelDay, page->CurrentResult()));
    window.hide();
}
