// The conversion page taking a Slavic date: the choice of direction, the lists
// of each reckoning, the day list of 40 or 41 days, the range edges and day 41,
// and the Gregorian direction untouched until the user changes it.
#include "PageFixture.h"

#include <QLabel>
#include <QRadioButton>

namespace {
const std::int64_t kToday = LocalTime(20, 12, 2026, 12, 0);

QString U(const char* text) {
    return QString::fromUtf8(text);
}

QRadioButton* Radio(const PageRun& run, int id) {
    return FindControl<QRadioButton>(run.page.get(), id);
}
QString LabelText(const PageRun& run, int id) {
    auto* l = FindControl<QLabel>(run.page.get(), id);
    return l ? l->text() : QStringLiteral("<no label %1>").arg(id);
}

// Chooses a direction with a click on its button, as a user does.
void ChooseSlavic(PageRun& run, bool slavic) {
    QRadioButton* button = Radio(run, slavic ? 1061 : 1060);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    ASSERT_TRUE(button->isChecked());
}

void PickSlavic(PageRun& run, int day, const char* month, int year) {
    PageRun::Pick(run.Years(), QString::number(year));
    PageRun::Pick(run.Months(), U(month));
    PageRun::Pick(run.Days(), QString::number(day));
}
} // namespace

TEST(ConversionDirectionTest, GregorianIsTheDefaultAndTheOtherDirectionShowsTheSameDay) {
    PageRun run(kToday);
    run.page->show();
    ASSERT_NE(Radio(run, 1060), nullptr);
    ASSERT_NE(Radio(run, 1061), nullptr);
    EXPECT_EQ(Radio(run, 1060)->text(), U("Из григорианского"));
    EXPECT_EQ(Radio(run, 1061)->text(), U("Из славяно-арийского"));
    EXPECT_TRUE(Radio(run, 1060)->isChecked());
    EXPECT_FALSE(Radio(run, 1061)->isChecked());
    EXPECT_EQ(run.page->CurrentDirection(), CPage3Perevod::Direction::FromGregorian);
    // The direction buttons stand above the lists.
    EXPECT_LT(Radio(run, 1061)->geometry().bottom(), run.Days()->geometry().top());

    ChooseSlavic(run, true);
    EXPECT_EQ(LabelText(run, 1038), U("Введите дату для перевода из славяно-арийского летоисчисления"));
    EXPECT_EQ(LabelText(run, 1024), U("Лето:"));
    EXPECT_EQ(Items(run.Months()),
              U("Рамхатъ Айлетъ Бейлетъ Гэйлетъ Дайлетъ Элетъ Вэйлетъ Хейлетъ Тайлетъ").split(' '));
    EXPECT_EQ(Items(run.Years()), Numbers(7377, 7664));
    EXPECT_EQ(Items(run.Days()), Numbers(1, 41));
    EXPECT_EQ(run.Days()->currentText(), "11");
    EXPECT_EQ(run.Months()->currentText(), U("Бейлетъ"));
    EXPECT_EQ(run.Years()->currentText(), "7535");
    // The evening has no say over a Slavic day; the note says when it begins.
    EXPECT_FALSE(run.Evening()->isVisible());
    EXPECT_TRUE(run.Control(1062)->isVisible());
    EXPECT_EQ(run.Field(1035), U("20 декабря 2026 года от Р.Х., Воскресенье"));
    EXPECT_EQ(run.Field(1006), U("15 - Лунный Дом"));
    EXPECT_EQ(run.Field(1012), U("Зимний праздник"));
    for (int id : {1052, 1028, 1013, 1051, 1027}) {
        EXPECT_TRUE(run.Control(id)->isEnabled()) << id;
    }

    ChooseSlavic(run, false);
    EXPECT_EQ(run.page->CurrentDirection(), CPage3Perevod::Direction::FromGregorian);
    EXPECT_EQ(LabelText(run, 1038), U("Введите дату для перевода из григорианского летоисчисления"));
    EXPECT_EQ(LabelText(run, 1024), U("Год:"));
    EXPECT_EQ(Items(run.Years()), Numbers(1868, 2156));
    EXPECT_EQ(Items(run.Days()), Numbers(1, 31));
    EXPECT_EQ(run.Days()->currentText(), "20");
    EXPECT_EQ(run.Months()->currentText(), U("Декабрь"));
    EXPECT_EQ(run.Years()->currentText(), "2026");
    EXPECT_TRUE(run.Evening()->isVisible());
    EXPECT_FALSE(run.Control(1062)->isVisible());
    EXPECT_EQ(run.Field(1035), U("11 Бейлетъ, Лето 7535 от С.М.З.Х., Неделя"));
    // And the Gregorian direction computes as before.
    run.ComputeDate(22, 9, 1868, true);
    EXPECT_EQ(run.Field(1035), U("1 Рамхатъ, Лето 7377 от С.М.З.Х., Понедельникъ"));
}

TEST(ConversionDirectionTest, RangeEdgesAndDay41GiveTheirGregorianDays) {
    const struct {
        int day;
        const char* month;
        int year;
        const char* gregorian;
        const char* lifeYear;
        const char* holiday;
    } cases[] = {
        {1, "Рамхатъ", 7377, "23 сентября 1868 года от Р.Х., Среда", "1 - Земной Путь", "Новолетие"},
        {41, "Рамхатъ", 7377, "2 ноября 1868 года от Р.Х., Понедельник", "1 - Земной Путь", ""},
        {41, "Тайлетъ", 7520, "22 сентября 2012 года от Р.Х., Суббота", "144 - Священный Храм Бога",
         "Проводы Лета"},
        {1, "Рамхатъ", 7521, "23 сентября 2012 года от Р.Х., Воскресенье", "1 - Земной Путь", "Новолетие"},
        // Айлетъ has a day 41 only in a sacred year.
        {41, "Айлетъ", 7392, "10 декабря 1883 года от Р.Х., Понедельник", "16 - Лунный Храм", ""},
        {41, "Тайлетъ", 7664, "22 сентября 2156 года от Р.Х., Среда", "144 - Священный Храм Бога",
         "Проводы Лета"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.day).arg(U(c.month)).arg(c.year).toStdString());
        PageRun run(kToday);
        ChooseSlavic(run, true);
        PickSlavic(run, c.day, c.month, c.year);
        run.Compute();
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(run.Field(1035), U(c.gregorian));
        EXPECT_EQ(run.Field(1006), U(c.lifeYear));
        EXPECT_EQ(run.Field(1012), U(c.holiday));
        EXPECT_TRUE(run.Field(1018).startsWith(U(c.month))) << run.Field(1018).toStdString();
        const SlavicDate& r = run.page->CurrentResult();
        EXPECT_EQ(r.day, c.day);
        EXPECT_EQ(r.year, c.year);
        // The same day through the Gregorian direction gives the same record.
        const GregorianDate g = run.page->CurrentResultGregorian();
        const SlavicDate there = ToSlavicDate(GregorianDate(g.day, g.month, g.year, 0));
        EXPECT_EQ(std::make_tuple(there.day, there.month, there.year, there.chertog),
                  std::make_tuple(r.day, r.month, r.year, r.chertog));
    }
}

TEST(ConversionDirectionTest, DayListHoldsTheDaysOfTheChosenMonthInThatYear) {
    PageRun run(kToday);
    ChooseSlavic(run, true);
    const struct {
        const char* what;
        int year;
        const char* month;
        int days;
    } cases[] = {
        {"an even month", 7391, "Рамхатъ", 41},
        {"an odd month of an ordinary year", 7391, "Айлетъ", 40},
        {"the same month of a sacred year", 7392, "Айлетъ", 41},
        {"Хейлетъ of an ordinary year", 7535, "Хейлетъ", 40},
        {"Тайлетъ of the last year", 7664, "Тайлетъ", 41},
        {"Хейлетъ of the last year, a sacred one", 7664, "Хейлетъ", 41},
        {"Хейлетъ of the year before", 7663, "Хейлетъ", 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PageRun::Pick(run.Years(), QString::number(c.year));
        PageRun::Pick(run.Months(), U(c.month));
        EXPECT_EQ(Items(run.Days()), Numbers(1, c.days));
    }

    // A kept day stays; day 41 of a month that has only 40 becomes day 40.
    PickSlavic(run, 41, "Айлетъ", 7392);
    PageRun::Pick(run.Years(), "7391");
    EXPECT_EQ(run.Days()->count(), 40);
    EXPECT_EQ(run.Days()->currentText(), "40");
    PageRun::Pick(run.Days(), "17");
    PageRun::Pick(run.Months(), U("Тайлетъ"));
    EXPECT_EQ(run.Days()->count(), 41);
    EXPECT_EQ(run.Days()->currentText(), "17");
}

TEST(ConversionDirectionTest, TodayOutsideTheCirclesLeavesTheSlavicYearUnchosen) {
    PageRun run(LocalTime(1, 6, 2200, 10, 0));
    ChooseSlavic(run, true);
    EXPECT_EQ(run.Years()->currentIndex(), -1);
    EXPECT_EQ(run.Field(1035), QString());
    run.Compute();
    EXPECT_TRUE(run.messages.empty());
    for (int id : {1028, 1013, 1051, 1027}) {
        EXPECT_FALSE(run.Control(id)->isEnabled()) << id;
    }
    PickSlavic(run, 11, "Бейлетъ", 7535);
    run.Compute();
    EXPECT_EQ(run.Field(1035), U("20 декабря 2026 года от Р.Х., Воскресенье"));
    EXPECT_TRUE(run.Control(1027)->isEnabled());
    // Back in the Gregorian direction the lists show that day.
    ChooseSlavic(run, false);
    EXPECT_EQ(run.Years()->currentText(), "2026");
    EXPECT_EQ(run.Days()->currentText(), "20");
    EXPECT_EQ(run.Field(1035), U("11 Бейлетъ, Лето 7535 от С.М.З.Х., Неделя"));
}

TEST(ConversionDirectionTest, SlavicDirectionRendersToPng) {
    PageRun run(kToday);
    ChooseSlavic(run, true);
    PickSlavic(run, 41, "Тайлетъ", 7664);
    run.Compute();
    const QImage image = run.page->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(ArtifactPath(QStringLiteral("conversion_page_slavic.png"))));
}
