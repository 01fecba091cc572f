// The calendar page: one Slavic month as a grid of nine columns with the
// Gregorian date under every day, holiday day numbers as clickable labels, the
// marks for favourites, fasts, days of the ancestors and parental days, their
// legend, the fast panels and the printout of the month.
//
// The grid, its day numbers and the legend are painted by one pair of routines
// for the screen and for paper; on screen a transparent label lies over each
// day's number so a holiday's number can be clicked.
#pragma once

#include "PageContext.h"

#include <HolidayBook.h>

#include <CLabel.h>
#include <Calendar.h>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <ZvFonts.h>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CButtonST;
class CHolidayDlg;
class QComboBox;
class QPainter;
class QToolButton;

// An up-down control without a number field: two small arrows one above the
// other. The upper arrow proposes -1 (earlier), the lower +1 (later); the page
// decides what a step means, so the control keeps no position of its own.
class CUpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit CUpDownArrows(QWidget* parent = nullptr);
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    void deltaPos(int delta);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

class CPage1Kalendar;

// A day's click target over the grid: it carries the day's number, look and
// accessible name and paints nothing, the grid drawing the number under it.
class CDayLabel : public CLabel {
    Q_OBJECT
public:
    using CLabel::CLabel;

protected:
    void paintEvent(QPaintEvent*) override {}
};

// The layer the days' labels lie on, over the grid. It is the grid's stop in
// the keyboard's round: the page moves its focused day with the keys, draws
// the day's focus frame and tells a screen reader which day it is.
class CDayLayer : public QWidget {
    Q_OBJECT
public:
    CDayLayer(CPage1Kalendar& page, QWidget* parent);
    CPage1Kalendar& Page() const { return m_page; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CPage1Kalendar& m_page;
};

class CPage1Kalendar : public QWidget {
    Q_OBJECT
public:
    // Control ids of template 104.
    enum : int {
        kIdPrompt = 1017,
        kIdMonthCombo = 1021,
        kIdYearCombo = 1022,
        kIdGridFrame = 1039,
        kIdMonthSpin = 1043,
        kIdYearSpin = 1044,
        kIdCaption = 1046,
        kIdCaptionFrame = 1047,
        kIdLegendFrame = 1049,
        kIdPrint = 1027,
        kIdFirstPostButton = 1012,
        kIdFirstDayLabel = 101,
    };
    static constexpr int kFirstYear = kFirstGregorianYear;
    static constexpr int kLastYear = kLastGregorianYear;

    explicit CPage1Kalendar(const PageContext& context, QWidget* parent = nullptr);
    ~CPage1Kalendar() override;

    // The faces the page sizes by cell height, for a start-up thread to
    // measure ahead (ZvFontThread).
    static QList<ZvFaceProbe> Faces();
    // Opens the faces the page measures while it is built, so that making
    // it finds them in the font cache.
    static void PrepareFaces();

    // Lays the labels out again and repaints the grid, and the legend with it
    // unless told otherwise, at once. A new month leaves the legend as it is:
    // it follows the options only.
    void RefreshMonthView(bool legendToo = true);
    // The options changed: the month, the legend and the fasts' buttons follow them.
    void ApplySettings();
    void ArrangePostButtons(bool show, bool legendHasLeftColumn);

    // The painters shared by screen and paper, in layout units (screen pixels
    // at 96 dpi, 1/96 inch on paper).
    void DrawMonthGrid(QPainter& dc, int l, int t, int r, int b, bool printing);
    void DrawLegend(QPainter& dc, int l, int t, int r, int b);
    void DrawMarkBitmap(QPainter& dc, int bitmapId, int x, int y);

    // The engine's month layout by default; a test may put a failing one in
    // its place to see the page through an engine failure.
    using MonthLayout = std::function<bool(SlavicDate& month)>;
    void SetMonthLayout(MonthLayout layout);

    void SelectTodaysMonth();
    // Today moved on (a new day, or the evening): the grid marks the new
    // today, and a page showing today's month moves with it.
    void TodayMovedOn();
    bool CheckSupportedRange();
    void ShowSelectedMonth();
    void CloseHolidayPopup();
    void OnDayClicked(int id);
    void ShowPostPanel(int id);
    // Runs the print dialog and prints the displayed month on one page.
    void PrintMonth();
    // Draws the whole printout onto a painter already scaled to layout units.
    void DrawPrintout(QPainter& dc);

    // The day the keyboard is on in the grid (1..41), and moving it there;
    // a day the month lacks becomes its last.
    int FocusedDay() const { return m_focusDay; }
    void FocusDay(int day);
    // What Enter does on a day: its holiday's popup, or nothing.
    void ActivateDay(int day);
    // Day `day` of month `month0` of Slavic year `year` shown, with the
    // keyboard on it and its holiday's popup open; a month outside the
    // range changes nothing.
    void ShowDay(int day, int month0, int year);
    // The grid's stop in the keyboard's round.
    CDayLayer* DayLayer() const { return m_dayLayer; }

    // What the page shows, for the main window and for tests.
    const SlavicDate* Month() const { return m_month.get(); }
    bool MonthFilled() const { return m_monthFilled; }
    CHolidayDlg* Popup() const { return m_popup; }
    CLabel* DayLabel(int index) const { return m_dayLabels[size_t(index)]; }
    CButtonST* PostButton(int fast) const { return m_postButtons[size_t(fast - 1)]; }
    QComboBox* MonthCombo() const { return m_comboMonth; }
    QComboBox* YearCombo() const { return m_comboYear; }
    CUpDownArrows* MonthSpin() const { return m_spinMonth; }
    CUpDownArrows* YearSpin() const { return m_spinYear; }
    CLabel* Caption() const { return m_labelCaption; }
    QRect GridRect() const;
    QRect LegendRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CDayLayer;
    // The grid's keys: arrows from day to day and on into the next or the
    // previous month, Page Up and Page Down a month, Home today, Enter and
    // Space a holiday's popup. False for a key the grid leaves alone.
    bool GridKey(int key);
    void GridFocusChanged();
    // Shows the month `delta` months on from the one shown, across the New
    // Year too; false (nothing changes) beyond the range's ends.
    bool StepMonth(int delta);
    // Shows month `month0` of Slavic year `year` as the lists would choose
    // it; false (nothing changes) where the lists do not reach.
    bool ShowMonth(int month0, int year);
    int MonthLength() const;
    QRect DayCellRect(int day) const;
    void AnnounceFocusedDay();
    void OnInitDialog();
    void CreateDayLabels();
    void LayoutDayLabels();
    void SetupPostButtons();
    void OnComboChanged();
    void OnSpin(QComboBox* combo, int delta);
    bool SelectionBeyondRange() const;
    bool BeyondRange(int monthEntry, int yearEntry) const;
    // The month and year entries that hold today.
    std::pair<int, int> TodaysEntries() const;
    bool IsToday(int day) const;
    QRect PlaceholderRect(int id) const;
    const QPixmap& MarkBitmap(int id);

    PageContext m_ctx;
    // The shipped holidays alone, for a context without the user's own.
    HolidayBook m_shippedOnly;
    const HolidayBook& Book() const;
    // The holidays of day `d` of `month` (the grid's first and whether its
    // favourite mark shows), and all of them for the popup.
    struct DayMarks {
        const CHoliday* first = nullptr;
        bool favourite = false;
    };
    DayMarks MarksOf(const SlavicDate& month, int d) const;
    std::vector<const CHoliday*> HolidaysOf(const SlavicDate& month, int d) const;
    QComboBox* m_comboMonth = nullptr;
    QComboBox* m_comboYear = nullptr;
    CUpDownArrows* m_spinMonth = nullptr;
    CUpDownArrows* m_spinYear = nullptr;
    CLabel* m_labelCaption = nullptr;
    QFont m_fontGrid;
    QFont m_fontDates;
    QFont m_fontLegend;
    QFont m_fontDay; // the day numbers' on screen, without a holiday's underline
    std::array<CButtonST*, 5> m_postButtons{};
    bool m_postButtonsShifted = true;
    std::unique_ptr<SlavicDate> m_month;
    // False after the engine could not lay the month out: the grid then shows
    // its frame and header only, while the labels keep the last good month.
    bool m_monthFilled = false;
    // The month index the labels were laid out for; a click looks its day up there.
    int m_labelMonth = -1;
    int m_labelYear = 0;
    MonthLayout m_monthLayout;
    // The entries SelectTodaysMonth chose last: while the page shows them it
    // follows today.
    std::pair<int, int> m_todaysEntries{-1, -1};
    CHolidayDlg* m_popup = nullptr;
    // Whether the popup shows an own holiday, known when it opened.
    bool m_popupShowsOwn = false;
    // The day label the popup belongs to; it follows the label when the main
    // window moves, and outlives minimising.
    int m_popupLabel = -1;
    QPointer<QWidget> m_watchedWindow;
    void PlaceHolidayPopup();
    // Whether the keyboard was last the popup's, and whether it is to have it
    // back once the restored main window is active again.
    bool m_popupHadKeyboard = false;
    bool m_givePopupKeyboard = false;
    void GivePopupTheKeyboard();
    // The days' labels lie on a layer of their own, over the grid only.
    CDayLayer* m_dayLayer = nullptr;
    int m_focusDay = 1;
    std::vector<CLabel*> m_dayLabels;
    // What each label was last given, so a month change touches only what differs.
    struct LabelLook {
        bool valid = false;
        QColor bk, text;
        bool link = false;
    };
    std::array<LabelLook, 41> m_labelLooks{};
    QHash<int, QPixmap> m_markCache;
};
