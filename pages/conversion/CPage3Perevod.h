// The conversion page: a Gregorian date and the evening flag in, the Slavic
// date and its attributes out, four explanatory panels and a printout of the
// result. The page always holds a current result: today's record at first,
// then the record of the last successful computation.
#pragma once

#include "PageContext.h"

#include <Calendar.h>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QDateTime;
class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QRadioButton;
struct PrintedInputs;

class CPage3Perevod : public QWidget {
    Q_OBJECT
public:
    // Which reckoning the three lists take the date in.
    enum class Direction { FromGregorian, FromSlavic };

    explicit CPage3Perevod(const PageContext& context, QWidget* parent = nullptr);
    ~CPage3Perevod() override;

    void FillResultFields(const SlavicDate& r);
    // Selects the date of local time `now` in the three Gregorian lists and
    // sets the evening box by its hour; an invalid time clears them.
    void SetInputsToToday(const QDateTime& now);
    // Today moved on: lists still showing the old today move with it; a date
    // the user picked stays.
    void TodayMovedOn();
    void RefillDayList();
    static bool IsInSupportedRange(int day, int month, int year, bool evening);

    // Fills the lists for the direction and selects in them the day of the
    // result shown, which then reads in the other reckoning.
    void SetDirection(Direction direction);
    Direction CurrentDirection() const { return m_direction; }

    const SlavicDate& CurrentResult() const { return m_result; }
    // The Gregorian day on which the result falls in daytime; all zero when
    // the result lies outside the Circles.
    const GregorianDate& CurrentResultGregorian() const { return m_resultGregorian; }
    // The Gregorian date and the holiday as the page shows them now.
    PrintedInputs CurrentInputs() const;

public slots:
    void OnCompute();
    void OnPrint();
    void OnPanel(int id);

private:
    void SetUpPanelButtons();
    void UpdateCommands();
    // The lists' and the evening box's state, to tell the user's choice from today's.
    std::array<int, 4> InputState() const;
    void FillGregorianLists();
    void FillSlavicLists();
    void SelectResultInLists();
    void ComputeFromSlavic();
    // Makes r the current result and shows it as the direction tells it.
    void ShowResult(const SlavicDate& r);
    void ShowResultLine();

    // The clock's local time (invalid when it cannot be read).
    QDateTime LocalNow() const;

    PageContext m_ctx;
    SlavicDate m_result;
    std::array<int, 4> m_todayInputs{-1, -1, -1, -1};
    GregorianDate m_resultGregorian;
    Direction m_direction = Direction::FromGregorian;

    QComboBox* m_dayList = nullptr;
    QComboBox* m_monthList = nullptr;
    QComboBox* m_yearList = nullptr;
    QCheckBox* m_evening = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_yearLabel = nullptr;
    QLabel* m_eveningNote = nullptr;
    QRadioButton* m_fromGregorian = nullptr;
    QRadioButton* m_fromSlavic = nullptr;
    QPushButton* m_print = nullptr;
};
