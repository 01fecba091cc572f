// The small borderless popup beside a calendar day: the holiday's name on top
// and its description below, both read-only plain text. A day with more than
// one holiday shows «1 из 3» under them, with buttons and the arrow keys to
// step through the others.
#pragma once

#include <QDialog>

#include <vector>

struct CHoliday;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class CHolidayDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHolidayDlg(QWidget* parent = nullptr);

    // Builds the window from template 138 and fills it from m_pHoliday.
    bool Create();

    // The holiday shown; set before Create, not owned.
    const CHoliday* m_pHoliday = nullptr;
    // All the holidays of the day, m_pHoliday first; set before Create. One
    // or none: the popup looks as it always has.
    std::vector<const CHoliday*> m_holidays;
    // The Лето and the Gregorian year of the day, for the years an own
    // holiday turns («36 лет»); 0 shows none.
    int m_nLeto = 0;
    int m_nGregorianYear = 0;

    // Shows holiday `index` of m_holidays (wrapping round).
    void ShowHoliday(int index);
    int Current() const { return m_nCurrent; }
    QLabel* CounterLabel() const { return m_counter; }

    QLineEdit* NameEdit() const { return m_name; }
    QPlainTextEdit* DescriptionEdit() const { return m_description; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();

    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLabel* m_counter = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    int m_nCurrent = 0;
};
