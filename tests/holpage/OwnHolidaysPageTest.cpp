// The holidays page's own holidays, driven as a user drives them: the group's
// buttons, the dialog's fields, the list's keys, the confirmations and the
// file dialogs (through their hooks), and what the list and the file show.
#include "CHolidayExport.h"
#include "COwnHolidayDlg.h"
#include "CPage2Prazdniki.h"
#include "PageWorld.h"

#include <OwnHolidayStore.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <ZvHooks.h>

#include <gtest/gtest.h>

namespace {

// Message boxes answered with `answer`, each one kept.
class Boxes {
public:
    explicit Boxes(int answer = QMessageBox::Yes)
        : m_old(SetZvMessageBoxHook([this, answer](QWidget*, const QString& text, const QString&,
                                                   QMessageBox::Icon, QMessageBox::StandardButtons) {
              texts << text;
              return answer;
          })) {}
    ~Boxes() { SetZvMessageBoxHook(m_old); }
    QStringList texts;

private:
    MessageBoxHook m_old;
};

class OwnPage : public ::testing::Test {
protected:
    void SetUp() override {
        m_world.today.slavic.day = 25;
        m_world.today.slavic.month = 2;
        m_world.today.slavic.year = 7535;
        m_world.today.gregorian = GregorianDate(3, 1, 2027, 0);
        m_shipped = m_world.Add(3, 27, QStringLiteral("Туров День"), QStringLiteral("Праздник Тура."));
        m_world.Add(3, 29, QStringLiteral("Праздник Бога Сварога"), {}, 1);
    }
    void TearDown() override { m_page.reset(); }

    CPage2Prazdniki& Show() {
        m_world.Own();
        m_page = std::make_unique<CPage2Prazdniki>(m_world.Context());
        m_page->resize(DluSize(482, 283));
        m_page->show();
        QApplication::setActiveWindow(m_page.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
        QApplication::processEvents();
        return *m_page;
    }
    CMyListCtrl& List() { return m_page->List(); }
    int RowNamed(const QString& name) {
        for (int r = 0; r < List().GetItemCount(); ++r) {
            const HolidayListRow* row = List().GetItemData(r);
            if (!row->m_bMonthHeader && row->m_pHoliday && row->m_pHoliday->m_strName == name) {
                return r;
            }
        }
        return -1;
    }
    void Select(int row) {
        List().SetSelectedRow(row);
        QApplication::processEvents();
    }
    COwnHolidayDlg* Dialog() {
        return m_page->findChild<COwnHolidayDlg*>(QStringLiteral("ownHolidayDialog"));
    }
    // Fills the open dialog's fields as a user types them.
    static void Type(QWidget* field, const QString& text) {
        field->setFocus();
        for (const QChar c : text) {
            if (c == QLatin1Char('\n')) {
                QTest::keyClick(field, Qt::Key_Return);
                continue;
            }
            // Key events that carry the character, as a keyboard of any
            // layout sends them.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &release);
        }
    }
    int OwnInFile() {
        HolidayBook book;
        COwnHolidayStore store(m_world.OwnFile());
        EXPECT_EQ(store.Load(book), QString());
        return book.OwnCount();
    }
    QString DescriptionText() { return FindControl<QPlainTextEdit>(m_page.get(), 1005)->toPlainText(); }

    PageWorld m_world;
    const CHoliday* m_shipped = nullptr;
    std::unique_ptr<CPage2Prazdniki> m_page;
};

} // namespace

TEST_F(OwnPage, TheDialogSaysWhatIsWrongBesideTheFieldAndOkWaitsForAGoodEntry) {
    Show();
    Select(RowNamed(QStringLiteral("Туров День")));
    QTest::mouseClick(m_page->AddButton(), Qt::LeftButton);
    COwnHolidayDlg* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // It opens on the selected row's day.
    EXPECT_TRUE(dialog->SlavicKind()->isChecked());
    EXPECT_EQ(dialog->MonthList()->currentIndex(), 2);
    EXPECT_EQ(dialog->DayList()->currentText(), QStringLiteral("27"));
    EXPECT_EQ(dialog->DayList()->count(), 41);
    EXPECT_FALSE(dialog->OkButton()->isEnabled()); // no name yet

    QTest::mouseClick(dialog->GregorianKind(), Qt::LeftButton);
    EXPECT_EQ(dialog->MonthList()->count(), 12);
    dialog->MonthList()->setCurrentIndex(1);
    EXPECT_EQ(dialog->DayList()->count(), 29);
    dialog->DayList()->setCurrentIndex(28);
    auto* note = dialog->findChild<QLabel*>(QStringLiteral("dateNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisibleTo(dialog));
    EXPECT_TRUE(note->text().contains(QStringLiteral("1 марта")));

    Type(dialog->FirstYearField(), QStringLiteral("19x0"));
    auto* yearProblem = dialog->findChild<QLabel*>(QStringLiteral("firstYearProblem"));
    EXPECT_TRUE(yearProblem->isVisibleTo(dialog));
    Type(dialog->NameField(), QStringLiteral("День рождения Пети"));
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    dialog->FirstYearField()->clear();
    Type(dialog->FirstYearField(), QStringLiteral("1996"));
    EXPECT_FALSE(yearProblem->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    // A name wiped again is said beside its field.
    dialog->NameField()->selectAll();
    QTest::keyClick(dialog->NameField(), Qt::Key_Delete);
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("nameProblem"))->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    Type(dialog->NameField(), QStringLiteral("День рождения Пети <b>"));
    Type(dialog->DescriptionField(), QStringLiteral("Торт.\nСвечи."));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QApplication::processEvents();

    // Written at once, listed with its own icon, selected and described.
    EXPECT_EQ(OwnInFile(), 1);
    const int row = RowNamed(QStringLiteral("День рождения Пети <b>"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(List().GetSelectedRow(), row);
    EXPECT_EQ(List().model()->index(row, 0).data(HolidayListModel::kImageRole).toInt(), 2);
    EXPECT_TRUE(DescriptionText().startsWith(QStringLiteral("Собственный праздник: каждый год 29 февраля")));
    EXPECT_TRUE(DescriptionText().contains(QStringLiteral("Торт.\nСвечи.")));
}

TEST_F(OwnPage, OwnOnesFollowTheShippedOnesOfTheirDayAndEnterEditsThem) {
    auto own = std::make_unique<COwnHoliday>();
    own->m_nDateMonth = 3;
    own->m_nDateDay = 27;
    own->m_strName = QStringLiteral("Именины бабушки");
    m_world.Own().Add(std::move(own));
    Show();
    const int shipped = RowNamed(QStringLiteral("Туров День"));
    const int mine = RowNamed(QStringLiteral("Именины бабушки"));
    ASSERT_GE(shipped, 0);
    EXPECT_EQ(mine, shipped + 1);
    EXPECT_EQ(List().model()->index(mine, 0).data(Qt::DisplayRole).toString(), QStringLiteral("27"));
    // Before the next day's shipped holiday.
    EXPECT_EQ(RowNamed(QStringLiteral("Праздник Бога Сварога")), mine + 1);

    Select(mine);
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_Return);
    COwnHolidayDlg* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->NameField()->text(), QStringLiteral("Именины бабушки"));
    dialog->NameField()->clear();
    Type(dialog->NameField(), QStringLiteral("Именины бабушки Веры"));
    QTest::mouseClick(dialog->FavouriteBox(), Qt::LeftButton);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_GE(RowNamed(QStringLiteral("Именины бабушки Веры")), 0);
    EXPECT_EQ(m_world.Own().Book().OwnAt(0)->m_nFavorite, 1);
    EXPECT_EQ(OwnInFile(), 1);
    // Enter on a shipped holiday opens nothing.
    Select(shipped);
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(OwnPage, DeleteAsksByNameHidesShippedOnesAndShowHiddenBringsThemBack) {
    auto own = std::make_unique<COwnHoliday>();
    own->m_nDateMonth = 3;
    own->m_nDateDay = 10;
    own->m_strName = QStringLiteral("Свой день");
    m_world.Own().Add(std::move(own));
    Show();
    {
        // Answered No: nothing goes.
        Boxes no(QMessageBox::No);
        Select(RowNamed(QStringLiteral("Свой день")));
        QTest::mouseClick(m_page->DeleteButton(), Qt::LeftButton);
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_TRUE(no.texts[0].contains(QStringLiteral("«Свой день»")));
        EXPECT_GE(RowNamed(QStringLiteral("Свой день")), 0);
    }
    Boxes yes;
    QTest::mouseClick(m_page->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(RowNamed(QStringLiteral("Свой день")), -1);
    EXPECT_EQ(OwnInFile(), 0);

    Select(RowNamed(QStringLiteral("Туров День")));
    QTest::mouseClick(m_page->DeleteButton(), Qt::LeftButton);
    ASSERT_EQ(yes.texts.size(), 2);
    EXPECT_TRUE(yes.texts[1].contains(QStringLiteral("Скрыть праздник «Туров День»")));
    EXPECT_TRUE(yes.texts[1].contains(QStringLiteral("Показать скрытые")));
    EXPECT_EQ(RowNamed(QStringLiteral("Туров День")), -1);
    EXPECT_TRUE(m_world.Own().Book().IsHidden(m_shipped));

    QTest::mouseClick(m_page->ShowHiddenBox(), Qt::LeftButton);
    const int hidden = RowNamed(QStringLiteral("Туров День"));
    ASSERT_GE(hidden, 0);
    EXPECT_EQ(List().model()->index(hidden, 1).data(Qt::ForegroundRole).value<QColor>(),
              QColor(128, 128, 128));
    Select(hidden);
    EXPECT_EQ(m_page->DeleteButton()->text(), QStringLiteral("Вернуть праздник"));
    QTest::mouseClick(m_page->DeleteButton(), Qt::LeftButton);
    EXPECT_FALSE(m_world.Own().Book().IsHidden(m_shipped));
    EXPECT_EQ(m_page->DeleteButton()->text(), QStringLiteral("Удалить праздник"));
    QTest::mouseClick(m_page->ShowHiddenBox(), Qt::LeftButton);
    EXPECT_GE(RowNamed(QStringLiteral("Туров День")), 0);
    // What stays hidden is kept in the file: none now.
    HolidayBook book(&m_world.holidays);
    COwnHolidayStore store(m_world.OwnFile());
    store.Load(book);
    EXPECT_TRUE(book.HiddenKeys().empty());
}

TEST_F(OwnPage, TheSearchFindsThemAndAFailedWriteIsToldWithTheChangeKept) {
    auto own = std::make_unique<COwnHoliday>();
    own->m_kind = OwnHolidayKind::Gregorian;
    own->m_nDateMonth = 1;
    own->m_nDateDay = 5;
    own->m_strName = QStringLiteral("День рождения Маши");
    own->m_strDescription = QStringLiteral("Подарок — книга о травах.");
    m_world.Own().Add(std::move(own));
    Show();
    Type(m_page->SearchField(), QStringLiteral("ТРАВАХ"));
    QApplication::processEvents();
    ASSERT_EQ(List().GetItemCount(), 2); // Бейлетъ and the one found
    EXPECT_EQ(RowNamed(QStringLiteral("День рождения Маши")), 1);
    m_page->SearchField()->clear();

    // The data folder cannot be made: the change shows, the cause is told.
    OwnHolidays broken(&m_world.holidays, QStringLiteral("/proc/zorevik-none/MoiPrazdniki.xml"), 2027);
    PageContext context = m_world.Context();
    context.own = &broken;
    CPage2Prazdniki page(context);
    page.resize(DluSize(482, 283));
    page.show();
    QApplication::processEvents();
    Boxes boxes;
    QTest::mouseClick(page.AddButton(), Qt::LeftButton);
    auto* dialog = page.findChild<COwnHolidayDlg*>(QStringLiteral("ownHolidayDialog"));
    ASSERT_NE(dialog, nullptr);
    Type(dialog->NameField(), QStringLiteral("Несохранённый"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("не записано"))) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("при выходе")));
    EXPECT_TRUE(broken.Unsaved());
    EXPECT_EQ(broken.Book().OwnCount(), 1);
    EXPECT_TRUE(FindControl<QGroupBox>(&page, 1070)->title().contains(QStringLiteral("не сохранены")));
    EXPECT_FALSE(
        FindControl<QGroupBox>(m_page.get(), 1070)->title().contains(QStringLiteral("не сохранены")));
}

TEST_F(OwnPage, TheirFileGoesToAnotherMachineAndComesBackWithoutDuplicates) {
    auto own = std::make_unique<COwnHoliday>();
    own->m_nDateMonth = 5;
    own->m_nDateDay = 5;
    own->m_strName = QStringLiteral("Переезд");
    m_world.Own().Add(std::move(own));
    Show();
    QTemporaryDir elsewhere;
    const QString path = elsewhere.filePath(QStringLiteral("МоиПраздники.xml"));
    const SaveFileDialogHook oldSave = SetZvSaveFileDialogHook(
        [&](QWidget*, const QString&, const QString&, const QString&) { return path; });
    const SaveFileDialogHook oldOpen = SetZvOpenFileDialogHook(
        [&](QWidget*, const QString&, const QString&, const QString&) { return path; });
    Boxes boxes(QMessageBox::Ok);
    m_page->ExportOwnHolidays();
    EXPECT_TRUE(QFileInfo::exists(path));
    // The same file read back adds nothing; another machine's book takes it.
    m_page->ImportOwnHolidays();
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts[1].contains(QStringLiteral("Новых праздников в файле нет")));
    PageWorld other;
    OwnHolidays otherOwn(&other.holidays, other.OwnFile(), 2027);
    int added = 0;
    EXPECT_EQ(otherOwn.Import(path, added), QString());
    EXPECT_EQ(added, 1);
    EXPECT_EQ(otherOwn.Book().OwnAt(0)->m_strName, QStringLiteral("Переезд"));
    SetZvSaveFileDialogHook(oldSave);
    SetZvOpenFileDialogHook(oldOpen);
}

TEST_F(OwnPage, ThePagesCalendarExportHoldsThemInTheirOwnCategory) {
    auto own = std::make_unique<COwnHoliday>();
    own->m_kind = OwnHolidayKind::Gregorian;
    own->m_nDateMonth = 1;
    own->m_nDateDay = 5;
    own->m_strName = QStringLiteral("День рождения Маши");
    m_world.Own().Add(std::move(own));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Зоревик-2027.ics"));
    QString error;
    ASSERT_TRUE(ExportHolidayCalendar(m_world.Own().Book(), 2027, 2027, path, error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString ics = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(ics.contains(QStringLiteral("SUMMARY:День рождения Маши")));
    EXPECT_TRUE(ics.contains(QStringLiteral("CATEGORIES:Собственный праздник")));
    EXPECT_TRUE(ics.contains(QStringLiteral("RRULE:FREQ=YEARLY")));
    EXPECT_TRUE(ics.contains(QStringLiteral("DTSTART;VALUE=DATE:20270105")));
}
