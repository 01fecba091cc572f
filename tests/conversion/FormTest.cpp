// The conversion form: the range edges, the day list, the evening box at
// start, the result fields, and a today that lies outside the Circles.
#include "PageFixture.h"

#include <QLabel>

namespace {
const std::int64_t kToday = LocalTime(20, 12, 2026, 12, 0);

const char* const kWarningShown = "Внимание!\nДанная версия программы поддерживает только 53-й и 54-й Круги "
                                  "Жизни:\n22.09.1868 (с 18:00) — 22.09.2156 (до 18:00).";

} // namespace

TEST(ConversionFormTest, StartsWithTheListsTheBoxAndTodaysResult) {
    PageRun run(kToday);
    EXPECT_EQ(Items(run.Days()), Numbers(1, 31));
    EXPECT_EQ(
        Items(run.Months()),
        QString::fromUtf8("Январь Февраль Март Апрель Май Июнь Июль Август Сентябрь Октябрь Ноябрь Декабрь")
            .split(' '));
    EXPECT_EQ(Items(run.Years()), Numbers(1868, 2156));
    EXPECT_EQ(run.Days()->currentText(), "20");
    EXPECT_EQ(run.Months()->currentText(), QString::fromUtf8("Декабрь"));
    EXPECT_EQ(run.Years()->currentText(), "2026");
    EXPECT_EQ(run.Evening()->text(), QString::fromUtf8("В&ремя после 18:00 (19:00 по летнему времени)"));
    EXPECT_TRUE(run.Field(1035).startsWith(QString::fromUtf8("11 Бейлетъ, Лето 7535 от С.М.З.Х., ")))
        << run.Field(1035).toStdString();
    EXPECT_EQ(run.Field(1006), QString::fromUtf8("15 - Лунный Дом"));
    EXPECT_EQ(run.Field(1009), QString::fromUtf8("15 - Хоромы (Дом)"));
    // Only the first of the day's two holidays shows.
    EXPECT_EQ(run.Field(1012), QString::fromUtf8("Зимний праздник"));
    for (int id : {1006, 1007, 1008, 1009, 1010, 1011, 1012, 1015, 1018, 1035}) {
        auto* e = FindControl<QLineEdit>(run.page.get(), id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_TRUE(e->isReadOnly()) << id;
    }
    for (int id : {1052, 1028, 1013, 1051, 1027}) {
        EXPECT_TRUE(run.Control(id)->isEnabled()) << id;
    }
    EXPECT_EQ(run.page->CurrentResult().day, 11);
    EXPECT_EQ(run.page->CurrentResult().year, 7535);
}

TEST(ConversionFormTest, LabelsStandRightAlignedJustLeftOfTheirFields) {
    PageRun run(kToday);
    const struct {
        const char* text;
        int field;
    } labels[] = {{"Лето в Круге Жизни и \n его название:", 1006},
                  {"Лето в Круге Лет и его \nсимвольный образ:", 1009},
                  {"Стихия:", 1007},
                  {"Цвет:", 1015},
                  {"Месяц:", 1018},
                  {"Чертог:", 1008},
                  {"Бог-Покровитель:", 1011},
                  {"Священное дерево:", 1010},
                  {"Праздник:", 1012}};
    for (const auto& l : labels) {
        QLabel* found = nullptr;
        for (QLabel* label : run.page->findChildren<QLabel*>()) {
            if (label->text() == QString::fromUtf8(l.text) &&
                label->geometry().right() < run.Control(l.field)->geometry().left()) {
                found = label;
            }
        }
        ASSERT_NE(found, nullptr) << l.text;
        const QRect field = run.Control(l.field)->geometry();
        EXPECT_TRUE(found->alignment() & Qt::AlignRight) << l.text;
        EXPECT_LE(field.left() - found->geometry().right(), 6) << l.text;
        EXPECT_LT(std::abs(found->geometry().center().y() - field.center().y()), 8) << l.text;
        // Each line of the label fits its width.
        for (const QString& line : found->text().split('\n')) {
            EXPECT_LE(found->fontMetrics().horizontalAdvance(line), found->width()) << l.text;
        }
    }
}

TEST(ConversionFormTest, EveryTextFitsItsControl) {
    PageRun run(kToday);
    for (QLabel* label : run.page->findChildren<QLabel*>()) {
        for (const QString& line : label->text().split('\n')) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->width()) << line.toStdString();
        }
    }
    EXPECT_LE(run.Evening()->sizeHint().width(), run.Evening()->width());
    for (int id : {1034, 1027}) {
        auto* b = FindControl<QPushButton>(run.page.get(), id);
        EXPECT_LE(b->fontMetrics().horizontalAdvance(StripMnemonic(b->text())) + 8, b->width()) << id;
    }
}

TEST(ConversionFormTest, RangeEdgesAreTestedThroughTheListsTheBoxAndTheButton) {
    const struct {
        int day, month, year;
        bool evening;
        const char* resultLine; // nullptr: refused with the warning
        const char* lifeYear;
    } cases[] = {
        {22, 9, 1868, false, nullptr, nullptr},
        {22, 9, 1868, true, "1 Рамхатъ, Лето 7377 от С.М.З.Х., Понедельникъ", "1 - Земной Путь"},
        {23, 9, 1868, false, "1 Рамхатъ, Лето 7377 от С.М.З.Х., Понедельникъ", "1 - Земной Путь"},
        {23, 9, 1868, true, "2 Рамхатъ, Лето 7377 от С.М.З.Х., Вторникъ", "1 - Земной Путь"},
        {21, 8, 1868, true, nullptr, nullptr},
        {22, 9, 2156, false, "41 Тайлетъ, Лето 7664 от С.М.З.Х., Неделя", "144 - Священный Храм Бога"},
        {22, 9, 2156, true, nullptr, nullptr},
        {23, 9, 2156, false, nullptr, nullptr},
        {1, 10, 2156, false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1.%2.%3 evening %4")
                         .arg(c.day)
                         .arg(c.month)
                         .arg(c.year)
                         .arg(c.evening)
                         .toStdString());
        PageRun run(kToday);
        const QString before = run.Field(1035);
        const SlavicDate resultBefore = run.page->CurrentResult();
        run.ComputeDate(c.day, c.month, c.year, c.evening);
        if (c.resultLine) {
            EXPECT_TRUE(run.messages.empty());
            EXPECT_EQ(run.Field(1035), QString::fromUtf8(c.resultLine));
            EXPECT_EQ(run.Field(1006), QString::fromUtf8(c.lifeYear));
        } else {
            ASSERT_EQ(run.messages.size(), 1u);
            EXPECT_EQ(run.messages[0].text, QString::fromUtf8(kWarningShown));
            EXPECT_EQ(run.messages[0].caption, QString::fromUtf8("Зоревик"));
            EXPECT_EQ(run.messages[0].icon, QMessageBox::Warning);
            // A refused date changes neither the result nor the fields.
            EXPECT_EQ(run.Field(1035), before);
            EXPECT_EQ(run.page->CurrentResult().day, resultBefore.day);
            EXPECT_EQ(run.page->CurrentResult().year, resultBefore.year);
        }
    }
}

TEST(ConversionFormTest, RangeTestMatchesTheCirclesEdgesExactly) {
    // Against the engine: every day of the first and last Gregorian year.
    for (int year : {1868, 2156}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= DaysInGregorianMonth(month - 1, year); ++day) {
                for (int evening : {0, 1}) {
                    const SlavicDate s = ToSlavicDate(GregorianDate(day, month, year, evening));
                    EXPECT_EQ(CPage3Perevod::IsInSupportedRange(day, month, year, evening != 0),
                              IsInCircle(s))
                        << day << "." << month << "." << year << " " << evening;
                }
            }
        }
    }
    EXPECT_FALSE(CPage3Perevod::IsInSupportedRange(1, 1, 1867, false));
    EXPECT_FALSE(CPage3Perevod::IsInSupportedRange(1, 1, 2157, false));
}

TEST(ConversionFormTest, DayListFollowsTheMonthAndYear) {
    const struct {
        const char* name;
        int year;
        int month;
        int expectedDays;
    } cases[] = {
        {"February of a common year", 2027, 2, 28},
        {"February of a year divisible by 4", 2028, 2, 29},
        {"1900 counts as a leap year", 1900, 2, 29},
        {"2100 counts as a leap year", 2100, 2, 29},
        {"a 30-day month", 2027, 4, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun run(kToday);
        PageRun::Pick(run.Days(), "31");
        PageRun::Pick(run.Years(), QString::number(c.year));
        EXPECT_EQ(run.Days()->count(), 31); // December still
        PageRun::Pick(run.Months(), run.Months()->itemText(c.month - 1));
        EXPECT_EQ(Items(run.Days()), Numbers(1, c.expectedDays));
        // Day 31 does not exist there: the list falls back to the 1st.
        EXPECT_EQ(run.Days()->currentText(), "1");
    }
}

TEST(ConversionFormTest, DayListKeepsAnExistingDayAndHas31ItemsUntilTheFirstChange) {
    // Today is a February day: the list still has all 31 items at start.
    PageRun run(LocalTime(10, 2, 2027, 9, 0));
    EXPECT_EQ(run.Months()->currentText(), QString::fromUtf8("Февраль"));
    EXPECT_EQ(run.Days()->count(), 31);
    EXPECT_EQ(run.Days()->currentText(), "10");
    PageRun::Pick(run.Years(), "2028");
    EXPECT_EQ(run.Days()->count(), 29);
    EXPECT_EQ(run.Days()->currentText(), "10");
    PageRun::Pick(run.Years(), "2027");
    EXPECT_EQ(run.Days()->count(), 28);
    EXPECT_EQ(run.Days()->currentText(), "10");
}

TEST(ConversionFormTest, EveningBoxStartsFromTheClocksHour) {
    const struct {
        int hour, minute;
        bool checked;
    } cases[] = {{17, 59, false}, {18, 0, true}, {23, 59, true}, {0, 0, false}};
    for (const auto& c : cases) {
        PageRun run(LocalTime(20, 12, 2026, c.hour, c.minute));
        EXPECT_EQ(run.Evening()->isChecked(), c.checked) << c.hour << ":" << c.minute;
    }
}

TEST(ConversionFormTest, ComputedFieldsShowEveryAttribute) {
    PageRun run(kToday);
    run.ComputeDate(22, 9, 1868, true);
    EXPECT_EQ(run.Field(1035), QString::fromUtf8("1 Рамхатъ, Лето 7377 от С.М.З.Х., Понедельникъ"));
    EXPECT_EQ(run.Field(1006), QString::fromUtf8("1 - Земной Путь"));
    EXPECT_EQ(run.Field(1009), QString::fromUtf8("1 - Странник (Путь)"));
    EXPECT_EQ(run.Field(1007), QString::fromUtf8("Земля"));
    EXPECT_EQ(run.Field(1015), QString::fromUtf8("Черный"));
    EXPECT_EQ(run.Field(1018), QString::fromUtf8("Рамхатъ - Месяц Божественного Начала"));
    EXPECT_EQ(run.Field(1008), QString::fromUtf8("Вепря"));
    EXPECT_EQ(run.Field(1011), QString::fromUtf8("Рамхат"));
    EXPECT_EQ(run.Field(1010), QString::fromUtf8("Груша"));
    EXPECT_EQ(run.Field(1012), QString::fromUtf8("Новолетие"));

    // A day without a holiday empties the field.
    run.ComputeDate(23, 9, 1868, true);
    EXPECT_EQ(run.Field(1035), QString::fromUtf8("2 Рамхатъ, Лето 7377 от С.М.З.Х., Вторникъ"));
    EXPECT_EQ(run.Field(1012), QString());

    run.ComputeDate(22, 9, 2156, false);
    EXPECT_EQ(run.Field(1009), QString::fromUtf8("16 - Капище (Храм)"));
    EXPECT_EQ(run.Field(1007), QString::fromUtf8("Бог"));
    EXPECT_EQ(run.Field(1015), QString::fromUtf8("Белый"));
    EXPECT_EQ(run.Field(1018), QString::fromUtf8("Тайлетъ - Месяц Завершения"));
    EXPECT_EQ(run.Field(1008), QString::fromUtf8("Девы"));
    EXPECT_EQ(run.Field(1011), QString::fromUtf8("Джива"));
    EXPECT_EQ(run.Field(1010), QString::fromUtf8("Яблоня"));
    EXPECT_EQ(run.Field(1012), QString::fromUtf8("Проводы Лета"));

    // Back to today's date: the same texts as at start.
    run.ComputeDate(20, 12, 2026, false);
    EXPECT_TRUE(run.Field(1035).startsWith(QString::fromUtf8("11 Бейлетъ, Лето 7535 от С.М.З.Х., ")));
    EXPECT_EQ(run.Field(1018), QString::fromUtf8("Бейлетъ - Месяц Белого Сияния и Покоя Мира"));
    EXPECT_EQ(run.Field(1012), QString::fromUtf8("Зимний праздник"));
}

TEST(ConversionFormTest, ChertogFieldsAreKeptForARecordWithoutChertog) {
    PageRun run(kToday);
    run.ComputeDate(22, 9, 1868, true);
    SlavicDate noChertog = run.page->CurrentResult();
    noChertog.chertog = -1;
    noChertog.day = 2;
    run.page->FillResultFields(noChertog);
    EXPECT_EQ(run.Field(1035), QString::fromUtf8("2 Рамхатъ, Лето 7377 от С.М.З.Х., Понедельникъ"));
    EXPECT_EQ(run.Field(1008), QString::fromUtf8("Вепря"));
    EXPECT_EQ(run.Field(1011), QString::fromUtf8("Рамхат"));
    EXPECT_EQ(run.Field(1010), QString::fromUtf8("Груша"));
}

TEST(ConversionFormTest, TodayOutsideTheCirclesShowsOnlyWhatIsDefined) {
    PageRun run(LocalTime(1, 6, 2200, 10, 0));
    // No year of the list: nothing is selected and computing does nothing.
    EXPECT_EQ(run.Years()->currentIndex(), -1);
    EXPECT_EQ(run.Years()->currentText(), QString());
    EXPECT_EQ(run.Months()->currentText(), QString::fromUtf8("Июнь"));
    EXPECT_EQ(run.Days()->currentText(), "1");
    const SlavicDate today = run.page->CurrentResult();
    ASSERT_FALSE(IsInCircle(today));
    EXPECT_TRUE(run.Field(1035).contains(QString::fromUtf8("Лето 77"))) << run.Field(1035).toStdString();
    for (int id : {1006, 1009, 1007, 1015, 1008, 1011, 1010}) {
        EXPECT_EQ(run.Field(id), QString()) << id;
    }
    EXPECT_FALSE(run.Field(1018).isEmpty());
    run.Compute();
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(run.page->CurrentResult().year, today.year);
    // What needs the Circle cannot be asked for.
    EXPECT_TRUE(run.Control(1052)->isEnabled());
    for (int id : {1028, 1013, 1051, 1027}) {
        EXPECT_FALSE(run.Control(id)->isEnabled()) << id;
    }
    // Picking a year makes the button work, and the commands come back.
    run.ComputeDate(20, 12, 2026, false);
    EXPECT_TRUE(run.Field(1035).startsWith(QString::fromUtf8("11 Бейлетъ, Лето 7535")));
    for (int id : {1052, 1028, 1013, 1051, 1027}) {
        EXPECT_TRUE(run.Control(id)->isEnabled()) << id;
    }
}

TEST(ConversionFormTest, UnreadableClockSelectsNothingAndShowsNothing) {
    PageRun run(std::nullopt);
    EXPECT_EQ(run.Days()->currentIndex(), -1);
    EXPECT_EQ(run.Months()->currentIndex(), -1);
    EXPECT_EQ(run.Years()->currentIndex(), -1);
    EXPECT_FALSE(run.Evening()->isChecked());
    for (int id : {1035, 1006, 1009, 1007, 1015, 1018, 1008, 1011, 1010, 1012}) {
        EXPECT_EQ(run.Field(id), QString()) << id;
    }
    for (int id : {1052, 1028, 1013, 1051, 1027}) {
        EXPECT_FALSE(run.Control(id)->isEnabled()) << id;
    }
    run.ComputeDate(22, 9, 1868, true);
    EXPECT_EQ(run.Field(1035), QString::fromUtf8("1 Рамхатъ, Лето 7377 от С.М.З.Х., Понедельникъ"));
}

TEST(ConversionFormTest, PageRendersToPng) {
    PageRun run(kToday);
    run.page->resize(run.page->size());
    const QImage image = run.page->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), DluSize(482, 283));
    EXPECT_TRUE(image.save(ArtifactPath(QStringLiteral("conversion_page.png"))));
}
