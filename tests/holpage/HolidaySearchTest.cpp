// The search over the holidays page: what a table of queries leaves in the
// list, the keys that reach and clear the field, and the selection that
// clearing brings back.
#include "CPage2Prazdniki.h"

#include "PageWorld.h"
#include <DialogTemplate.h>
#include <Holiday.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <Vocabulary.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString U(const char* text) {
    return QString::fromUtf8(text);
}

// A page over a small database whose names and descriptions differ in case and in ё.
class SearchRun {
public:
    SearchRun() {
        m_world.today.slavic.day = 5;
        m_world.today.slavic.month = 2;
        Add(1, 1, "Новолетие", "Встреча Нового Лета.\r\nПраздник урожая.");
        Add(1, 14, "День Рода", "Почитание предков, ёлочные огни.");
        Add(3, 5, "Зимний праздник", "Праздник в честь Зимы.");
        Add(3, 20, "Ёлкин день", "");
        Add(5, 2, "Весеннее равноденствие", "Катания с горки, КРАСНАЯ ГОРКА.");
        Add(9, 41, "Проводы Лета", "Сбор плодов.");
        m_page = std::make_unique<CPage2Prazdniki>(m_world.Context());
        m_page->show();
        QApplication::setActiveWindow(m_page.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
        QApplication::processEvents();
    }
    ~SearchRun() { m_page.reset(); }

    CPage2Prazdniki& Page() { return *m_page; }
    CMyListCtrl& List() { return m_page->List(); }
    QLineEdit& Field() { return *m_page->SearchField(); }
    QString NameText() const { return FindControl<QPlainTextEdit>(m_page.get(), 1006)->toPlainText(); }

    // The list as the user reads it: "# month" for a header, the name for a holiday.
    QStringList Rows() {
        QStringList rows;
        for (int r = 0; r < List().GetItemCount(); ++r) {
            const HolidayListRow* row = List().GetItemData(r);
            rows << (row->m_bMonthHeader
                         ? QStringLiteral("# ") +
                               QString::fromUtf8(kSlavicMonthNames[size_t(row->m_nMonth)].data(),
                                                 qsizetype(kSlavicMonthNames[size_t(row->m_nMonth)].size()))
                         : row->m_pHoliday->m_strName);
        }
        return rows;
    }
    QString SelectedName() {
        const HolidayListRow* row = List().GetItemData(List().GetSelectedRow());
        return row && row->m_pHoliday ? row->m_pHoliday->m_strName : QString();
    }

    // Typing: one key press per character, carrying its text, into the focused widget.
    void Type(const QString& text) {
        for (const QChar ch : text) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
        }
        QApplication::processEvents();
    }
    void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    void ClickRow(const QString& name) {
        for (int r = 0; r < List().GetItemCount(); ++r) {
            const HolidayListRow* row = List().GetItemData(r);
            if (row->m_pHoliday && row->m_pHoliday->m_strName == name) {
                const QRect rect = List().visualRect(List().model()->index(r, 0));
                QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, rect.center());
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
    // Ctrl+F from the list, then a fresh query.
    void Search(const QString& query) {
        List().setFocus();
        Key(&List(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(Field().hasFocus());
        Type(query);
    }

private:
    void Add(int month, int day, const char* name, const char* description) {
        m_world.Add(month, day, U(name), U(description));
    }

    PageWorld m_world;
    std::unique_ptr<CPage2Prazdniki> m_page;
};

} // namespace

TEST(HolidaySearch, QueriesLeaveTheMatchingHolidaysUnderTheirMonths) {
    const struct {
        const char* what;
        const char* query;
        const char* rows; // joined by "|"; empty: nothing found
    } cases[] = {
        {"a name", "новолетие", "# Рамхатъ|Новолетие"},
        {"upper case", "НОВОЛЕТИЕ", "# Рамхатъ|Новолетие"},
        {"mixed case, part of a word", "ЛеТ", "# Рамхатъ|Новолетие|# Тайлетъ|Проводы Лета"},
        {"е finds ё in a name", "елкин", "# Бейлетъ|Ёлкин день"},
        {"ё finds ё in a name", "Ёлкин", "# Бейлетъ|Ёлкин день"},
        {"е finds ё in a description", "елочные", "# Рамхатъ|День Рода"},
        {"a word of a description", "горка", "# Дайлетъ|Весеннее равноденствие"},
        {"a word of the second description line", "урожая", "# Рамхатъ|Новолетие"},
        {"name and description", "праздник", "# Рамхатъ|Новолетие|# Бейлетъ|Зимний праздник"},
        {"every word must be found", "зимний   праздник", "# Бейлетъ|Зимний праздник"},
        {"no match", "купала", ""},
        {"blanks only search nothing", "   ",
         "# Рамхатъ|Новолетие|День Рода|# Айлетъ|# Бейлетъ|Зимний праздник|Ёлкин день|# Гэйлетъ|# Дайлетъ|"
         "Весеннее равноденствие|# Элетъ|# Вэйлетъ|# Хейлетъ|# Тайлетъ|Проводы Лета"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SearchRun run;
        run.Search(U(c.query));
        const QString rows = run.Rows().join('|');
        EXPECT_EQ(rows, U(c.rows)) << rows.toStdString();
        // The field keeps the focus while typing. Today's holiday stays selected
        // when it is found, else the first holiday found is; its name shows.
        EXPECT_TRUE(run.Field().hasFocus());
        QString shown;
        for (const QString& row : run.Rows()) {
            if (!row.startsWith('#') && (shown.isEmpty() || row == U("Зимний праздник"))) {
                shown = row;
            }
        }
        EXPECT_EQ(run.SelectedName(), shown);
        EXPECT_EQ(run.NameText(), shown);
    }
}

TEST(HolidaySearch, FieldTellsWhatItIsAndStandsOverTheList) {
    SearchRun run;
    ASSERT_NE(run.Page().SearchField(), nullptr);
    EXPECT_EQ(run.Field().placeholderText(), U("Поиск праздника"));
    EXPECT_TRUE(run.Field().text().isEmpty());
    EXPECT_LT(run.Field().geometry().bottom(), run.List().geometry().top());
    EXPECT_EQ(run.Field().geometry().left(), run.List().geometry().left());
    // The page starts in the list, as before.
    EXPECT_TRUE(run.List().hasFocus());
    EXPECT_EQ(run.SelectedName(), U("Зимний праздник"));
}

TEST(HolidaySearch, EscClearsAndBringsBackTheListAndTheSelection) {
    SearchRun run;
    const QStringList all = run.Rows();
    ASSERT_EQ(run.SelectedName(), U("Зимний праздник")); // today's holiday
    run.Search(U("лет"));
    EXPECT_EQ(run.Rows().size(), 4);
    run.Key(&run.Field(), Qt::Key_Escape);
    EXPECT_TRUE(run.Field().text().isEmpty());
    EXPECT_EQ(run.Rows(), all);
    EXPECT_EQ(run.SelectedName(), U("Зимний праздник"));
    EXPECT_EQ(run.NameText(), U("Зимний праздник"));

    // A holiday picked among the results stays picked in the whole list.
    run.Search(U("лет"));
    run.ClickRow(U("Проводы Лета"));
    EXPECT_EQ(run.NameText(), U("Проводы Лета"));
    run.Key(&run.Page(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(run.Field().hasFocus());
    EXPECT_EQ(run.Field().selectedText(), U("лет")); // Ctrl+F selects the query to type over
    run.Key(&run.Field(), Qt::Key_Escape);
    EXPECT_EQ(run.Rows(), all);
    EXPECT_EQ(run.SelectedName(), U("Проводы Лета"));
    const QRect rect = run.List().visualRect(run.List().model()->index(run.List().GetSelectedRow(), 0));
    EXPECT_GE(rect.top(), 0);
    EXPECT_LE(rect.bottom(), run.List().viewport()->height());

    // Deleting the query by hand does the same; a selection kept through a
    // search whose results lack it comes back too.
    run.Search(U("горка"));
    EXPECT_EQ(run.SelectedName(), U("Весеннее равноденствие"));
    run.Key(&run.Field(), Qt::Key_A, Qt::ControlModifier);
    run.Key(&run.Field(), Qt::Key_Backspace);
    EXPECT_EQ(run.Rows(), all);
    EXPECT_EQ(run.SelectedName(), U("Проводы Лета"));
}

TEST(HolidaySearch, NothingFoundEmptiesListAndTextsAndDownReachesTheResults) {
    SearchRun run;
    run.Search(U("купала"));
    EXPECT_EQ(run.List().GetItemCount(), 0);
    EXPECT_EQ(run.NameText(), QString());
    // Down with nothing found stays in the field.
    run.Key(&run.Field(), Qt::Key_Down);
    EXPECT_TRUE(run.Field().hasFocus());
    run.Key(&run.Field(), Qt::Key_A, Qt::ControlModifier);
    run.Type(U("день"));
    EXPECT_EQ(run.Rows().join('|'), U("# Рамхатъ|День Рода|# Бейлетъ|Ёлкин день"));
    run.Key(&run.Field(), Qt::Key_Down);
    EXPECT_TRUE(run.List().hasFocus());
    run.Key(&run.List(), Qt::Key_Down);
    run.Key(&run.List(), Qt::Key_Down);
    EXPECT_EQ(run.SelectedName(), U("Ёлкин день"));
}
