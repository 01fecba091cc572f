// The conversion page's «Праздник:» field with the user's own holidays: the
// day's first shipped holiday and its own ones, and the field follows a change.
#include "PageFixture.h"

#include <OwnHolidays.h>

TEST(ConversionOwnHolidays, TheHolidayFieldNamesTheDaysOwnOnesAndFollowsAChange) {
    PageRun run(LocalTime(20, 12, 2026));
    auto own = std::make_unique<COwnHoliday>();
    own->m_kind = OwnHolidayKind::Gregorian;
    own->m_nDateMonth = 5;
    own->m_nDateDay = 14;
    own->m_strName = QStringLiteral("День рождения <b>Маши</b>");
    ASSERT_EQ(run.world.Own().Add(std::move(own)), QString());
    run.page = std::make_unique<CPage3Perevod>(run.world.Context());
    run.page->show();
    run.ComputeDate(14, 5, 1990, false);
    const QString shipped = [&] {
        PageWorld plain;
        std::vector<RecordedMessage> messages;
        plain.LoadHolidays(QStringLiteral(CONVERSION_FIXTURES_DIR), messages);
        const SlavicDate day = ToSlavicDate(GregorianDate(14, 5, 1990, 0));
        const CHoliday* h = FindHoliday(plain.holidays, day.day, day.month + 1);
        return h ? h->m_strName + QStringLiteral("; ") : QString();
    }();
    EXPECT_EQ(run.Field(1012), shipped + QStringLiteral("День рождения <b>Маши</b>"));
    // Another year, the same Gregorian date: the same own holiday.
    run.ComputeDate(14, 5, 2011, false);
    EXPECT_TRUE(run.Field(1012).endsWith(QStringLiteral("День рождения <b>Маши</b>")));
    // Gone from the book, gone from the shown result.
    ASSERT_EQ(run.world.Own().Remove(run.world.Own().Book().OwnAt(0)), QString());
    EXPECT_FALSE(run.Field(1012).contains(QStringLiteral("Маши")));
}
