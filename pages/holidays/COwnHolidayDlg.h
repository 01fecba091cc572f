// The dialog that adds or edits one of the user's own holidays: its kind
// (a Slavic day every Лето or a Gregorian date every year), the day and month
// of that kind, an optional first year, the name, the description and the
// favourite box. OK is enabled only for an entry that may be kept; what is
// wrong is said under the field it concerns.
#pragma once

#include <OwnHoliday.h>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class COwnHolidayDlg : public QDialog {
    Q_OBJECT
public:
    // Edits a copy of `holiday` (its id, and what a newer version wrote, stay).
    explicit COwnHolidayDlg(const COwnHoliday& holiday, QWidget* parent = nullptr);

    // The entry as the fields now give it.
    COwnHoliday Holiday() const;
    // What is wrong with it, field by field.
    OwnHolidayProblems Problems() const;

    QRadioButton* SlavicKind() const { return m_slavic; }
    QRadioButton* GregorianKind() const { return m_gregorian; }
    QComboBox* DayList() const { return m_day; }
    QComboBox* MonthList() const { return m_month; }
    QLineEdit* FirstYearField() const { return m_firstYear; }
    QLineEdit* NameField() const { return m_name; }
    QPlainTextEdit* DescriptionField() const { return m_description; }
    QCheckBox* FavouriteBox() const { return m_favourite; }
    QPushButton* OkButton() const;

private:
    // Fills the month and day lists for the chosen kind, keeping the choice
    // where it still exists.
    void FillDateLists();
    void FillDays();
    // Says what is wrong beside each field and enables OK.
    void Check();

    COwnHoliday m_holiday;
    QRadioButton* m_slavic = nullptr;
    QRadioButton* m_gregorian = nullptr;
    QComboBox* m_day = nullptr;
    QComboBox* m_month = nullptr;
    QLabel* m_dateNote = nullptr;
    QLabel* m_dateProblem = nullptr;
    QLabel* m_firstYearLabel = nullptr;
    QLineEdit* m_firstYear = nullptr;
    QLabel* m_firstYearProblem = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_nameProblem = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QCheckBox* m_favourite = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    // The kind the lists show now.
    bool m_listsSlavic = true;
};
