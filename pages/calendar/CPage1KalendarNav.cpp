// Choosing the month to show, the range warning, the holiday popup and the
// fast panels.
#include "CHolidayDlg.h"
#include "CPage1Kalendar.h"
#include "CPage1KalendarDetail.h"
#include "Kit.h"
#include "PanelWindow.h"

#include <Holiday.h>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <Texts.h>
#include <Vocabulary.h>
#include <algorithm>

using namespace zv_calendar;

void CPage1Kalendar::SetMonthLayout(MonthLayout layout) {
    m_monthLayout = std::move(layout);
}

std::pair<int, int> CPage1Kalendar::TodaysEntries() const {
    const SlavicDate& today = m_ctx.today.slavic;
    const int month = today.month >= 0 && today.month < m_comboMonth->count() ? int(today.month) : 0;
    // The year list names the Gregorian year the month begins in: Бейлетъ
    // seen in January began in the December before. A year outside the list
    // (a clock outside the Circles, or none at all) gives the list's first.
    const int year = today.year > 0 ? MonthStartGregorianYear(month, today.year) : 0;
    return {month, qMax(0, m_comboYear->findText(QString::number(year)))};
}

void CPage1Kalendar::SelectTodaysMonth() {
    m_todaysEntries = TodaysEntries();
    m_comboMonth->setCurrentIndex(m_todaysEntries.first);
    m_comboYear->setCurrentIndex(m_todaysEntries.second);
}

void CPage1Kalendar::TodayMovedOn() {
    // A page on today's month follows today into the next one; a month the
    // user chose stays, with today's mark moved on.
    const std::pair<int, int> shown{m_comboMonth->currentIndex(), m_comboYear->currentIndex()};
    const bool followed = shown == m_todaysEntries;
    m_todaysEntries = TodaysEntries();
    if (followed && shown != m_todaysEntries) {
        CloseHolidayPopup();
        SelectTodaysMonth();
        ShowSelectedMonth();
    } else {
        RefreshMonthView();
    }
}

bool CPage1Kalendar::SelectionBeyondRange() const {
    return BeyondRange(m_comboMonth->currentIndex(), m_comboYear->currentIndex());
}

bool CPage1Kalendar::BeyondRange(int month, int year) const {
    if (month < 0 || year < 0) {
        return false;
    }
    // The first year's months from Гэйлетъ to Тайлетъ begin before 22.09.1868,
    // where the 53rd Circle begins; the last year's months from Рамхатъ to
    // Бейлетъ begin on or after 22.09.2156, where the 54th Circle ends.
    return (year == 0 && month >= 3) || (year == m_comboYear->count() - 1 && month <= 2);
}

bool CPage1Kalendar::CheckSupportedRange() {
    if (!SelectionBeyondRange()) {
        return true;
    }
    ZvMessageBox(this, QString::fromUtf8(kRangeWarning), LoadZvString(102), QMessageBox::Information);
    SelectTodaysMonth();
    if (SelectionBeyondRange()) {
        // Today itself lies outside the range (a clock set late in 2156): one
        // warning is enough, so the page opens on the first month it knows.
        m_comboMonth->setCurrentIndex(0);
        m_comboYear->setCurrentIndex(0);
    }
    ShowSelectedMonth();
    return false;
}

void CPage1Kalendar::ShowSelectedMonth() {
    if (!CheckSupportedRange()) {
        return;
    }
    auto month = std::make_unique<SlavicDate>();
    month->day = 1;
    month->month = m_comboMonth->currentIndex();
    month->monthStartYear = m_comboYear->currentText().toInt();
    month->year = SlavicYearOfMonth(month->month, month->monthStartYear);
    m_month = std::move(month);
    m_monthFilled = m_monthLayout ? m_monthLayout(*m_month) : FillMonthLayout(*m_month);

    if (m_monthFilled) {
        const size_t m = size_t(m_month->month);
        // The caption's two lines are kept with a Windows line break; the
        // label shows them as two lines.
        const QString caption = QStringLiteral("%1 - %2\r\nЛето %3 от С.М.З.Х.")
                                    .arg(ZvText(kSlavicMonthNames[m]), ZvText(kSlavicMonthMeanings[m]))
                                    .arg(m_month->year);
        m_labelCaption->setText(QString(caption).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        // The keyboard's day: today in today's month, else the same day.
        const SlavicDate& today = m_ctx.today.slavic;
        const bool todaysMonth = m_month->month == today.month && m_month->year == today.year;
        m_focusDay = std::clamp(todaysMonth ? int(today.day) : m_focusDay, 1, MonthLength());
        RefreshMonthView(false);
        AnnounceFocusedDay();
    } else {
        // The grid must not draw from the unfilled record; it shows its frame
        // and header until a month is shown again.
        update(GridRect());
        ZvMessageBox(this,
                     QStringLiteral("Невозможно получить некоторые данные о выбранном дне.\nПожалуйста, "
                                    "запомните его и сообщите разработчику."),
                     LoadZvString(102), QMessageBox::Critical);
    }
}

void CPage1Kalendar::OnComboChanged() {
    CloseHolidayPopup();
    ShowSelectedMonth();
}

void CPage1Kalendar::OnSpin(QComboBox* combo, int delta) {
    CloseHolidayPopup();
    const int current = combo->currentIndex();
    int next = current;
    if (delta == -1 && current > 0) {
        next = current - 1;
    } else if (delta == +1 && current < combo->count() - 1) {
        next = current + 1;
    }
    if (next != current) {
        combo->setCurrentIndex(next);
        ShowSelectedMonth();
    }
}

void CPage1Kalendar::CloseHolidayPopup() {
    if (m_popup) {
        qApp->removeEventFilter(this);
        m_popupHadKeyboard = false;
        m_givePopupKeyboard = false;
        CHolidayDlg* popup = m_popup;
        m_popup = nullptr;
        m_popupLabel = -1;
        popup->hide();
        delete popup;
    }
}

void CPage1Kalendar::OnDayClicked(int id) {
    const int index = id - kIdFirstDayLabel;
    if (index < 0 || index >= int(m_dayLabels.size()) || m_labelMonth < 0) {
        return;
    }
    CLabel* label = m_dayLabels[size_t(index)];
    const QPoint labelTopLeft = label->mapToGlobal(QPoint(0, 0));
    CloseHolidayPopup();

    // The labels show the month they were last laid out for.
    SlavicDate labels;
    labels.month = m_labelMonth;
    labels.year = m_labelYear;
    const int day = id - 100;
    std::vector<const CHoliday*> holidays = HolidaysOf(labels, day);
    const CHoliday* holiday = holidays.empty() ? nullptr : holidays.front();
    if (!Book().HasOwnOrHidden()) {
        // The first in file order, as the database gives it.
        holiday = m_ctx.holidays ? FindHoliday(*m_ctx.holidays, day, m_labelMonth + 1) : nullptr;
    }
    if (!holiday) {
        ZvMessageBox(this, QStringLiteral("Невозможно найти информацию о выбранном дне"), LoadZvString(102),
                     QMessageBox::Critical);
        return;
    }
    auto* popup = new CHolidayDlg(this);
    popup->m_pHoliday = holiday;
    m_popupShowsOwn = holiday->m_bOwn || std::any_of(holidays.begin(), holidays.end(),
                                                     [](const CHoliday* h) { return h->m_bOwn; });
    popup->m_holidays = std::move(holidays);
    popup->m_nLeto = m_labelYear;
    GregorianDate daytime;
    ToGregorianDate(day, m_labelMonth, m_labelYear, daytime);
    popup->m_nGregorianYear = daytime.year;
    if (!popup->Create()) {
        delete popup;
        return;
    }
    m_popup = popup;
    m_popupLabel = index;
    // Just right of the day number.
    popup->move(labelTopLeft + QPoint(16, -2));
    if (QWidget* top = window(); top != m_watchedWindow.data()) {
        if (m_watchedWindow) {
            m_watchedWindow->removeEventFilter(this);
        }
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    popup->show();
    // A new dialog takes the keyboard, so Enter and Esc close the popup
    // rather than reaching the main window's Exit and Cancel.
    popup->activateWindow();
    m_popupHadKeyboard = true;
    // Where the user's keyboard goes while the popup is open decides where
    // it goes back after the window was minimised.
    qApp->installEventFilter(this);
}

void CPage1Kalendar::PlaceHolidayPopup() {
    if (m_popup && m_popupLabel >= 0 && m_popupLabel < int(m_dayLabels.size())) {
        m_popup->move(m_dayLabels[size_t(m_popupLabel)]->mapToGlobal(QPoint(0, 0)) + QPoint(16, -2));
    }
}

bool CPage1Kalendar::eventFilter(QObject* watched, QEvent* event) {
    if (!m_popup) {
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_watchedWindow) {
        if (event->type() == QEvent::Move) {
            // The popup moves with its day.
            PlaceHolidayPopup();
        } else if (event->type() == QEvent::WindowStateChange && !m_watchedWindow->isMinimized()) {
            // Minimising takes the popup along (the window system hides a
            // window's own tool windows with it); back again, it sits by its
            // day, and takes the keyboard back if it had it, so that Esc
            // closes it and not the program.
            PlaceHolidayPopup();
            m_givePopupKeyboard = m_popupHadKeyboard;
            if (m_givePopupKeyboard && m_watchedWindow->isActiveWindow()) {
                QTimer::singleShot(0, this, &CPage1Kalendar::GivePopupTheKeyboard);
            }
        } else if (event->type() == QEvent::WindowActivate && m_givePopupKeyboard) {
            // The window system hands the restored window the keyboard.
            QTimer::singleShot(0, this, &CPage1Kalendar::GivePopupTheKeyboard);
        }
    }
    // The user's own moves of the keyboard: into the popup, or on in the
    // main window (a click, a key, Tab); the window system's activations
    // do not count.
    const auto* w = qobject_cast<const QWidget*>(watched);
    if (w && m_watchedWindow && w->window() == m_watchedWindow) {
        const QEvent::Type t = event->type();
        const bool focusByUser = t == QEvent::FocusIn &&
                                 static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
                                 static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
        if (focusByUser || t == QEvent::MouseButtonPress || t == QEvent::KeyPress) {
            m_popupHadKeyboard = false;
        }
    } else if (w && w->window() == m_popup && event->type() == QEvent::FocusIn) {
        m_popupHadKeyboard = true;
    }
    return QWidget::eventFilter(watched, event);
}

void CPage1Kalendar::GivePopupTheKeyboard() {
    if (m_popup && m_givePopupKeyboard && m_popup->isVisible()) {
        m_givePopupKeyboard = false;
        m_popup->raise();
        m_popup->activateWindow();
    }
}

void CPage1Kalendar::ShowPostPanel(int id) {
    const int n = id - 1011;
    if (n < 1 || n > 5 || !m_ctx.panels) {
        return;
    }
    m_ctx.panels->ShowPanel(
        QStringLiteral("П О С Т Ъ: Полное Очищеніе Собственныхъ Телесъ Сотворяша"),
        QStringLiteral("<html><body bgcolor=\"#F7F6F0\"><p><font face=\"Verdana\" size=\"2\" "
                       "color=\"#0000FF\"><b>%1 ПОСТ</b></font></p><font face=\"Verdana\" size=\"2\" "
                       "color=\"#000000\">%2</font></body></html>")
            .arg(ZvText(kPostNames[size_t(n)]), ZvText(kPostDescriptions[size_t(n)])));
}

// --- The keyboard in the grid ------------------------------------------------

namespace {

// The days' layer is a list to a screen reader, each day an item of it named
// as its label is («11 Бейлетъ, Карачун»); a holiday's day can be pressed.
class DayListAccessible : public QAccessibleWidget {
public:
    explicit DayListAccessible(CDayLayer* layer) : QAccessibleWidget(layer, QAccessible::List) {}

    int childCount() const override { return int(Days().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> days = Days();
        return index >= 0 && index < int(days.size())
                   ? QAccessible::queryAccessibleInterface(days[size_t(index)])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QWidget*> days = Days();
        const auto at = std::find(days.begin(), days.end(), child ? child->object() : nullptr);
        return at == days.end() ? -1 : int(at - days.begin());
    }
    QAccessibleInterface* focusChild() const override {
        return widget()->hasFocus() ? child(Layer().Page().FocusedDay() - 1) : nullptr;
    }

private:
    CDayLayer& Layer() const { return *static_cast<CDayLayer*>(widget()); }
    // The month's days, in order; day 41 only in a month that has it.
    std::vector<QWidget*> Days() const {
        std::vector<QWidget*> days;
        for (QObject* o : widget()->children()) {
            if (auto* w = qobject_cast<CLabel*>(o); w && !w->isHidden()) {
                days.push_back(w);
            }
        }
        return days;
    }
};

class DayAccessible : public QAccessibleWidget {
public:
    explicit DayAccessible(CLabel* day) : QAccessibleWidget(day, QAccessible::ListItem) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const bool current = Page().FocusedDay() == Day();
        s.focusable = true;
        s.selectable = true;
        s.selected = current;
        s.focused = current && Layer().hasFocus();
        return s;
    }
    QStringList actionNames() const override {
        QStringList names{setFocusAction()};
        if (Label().IsLink()) {
            names.prepend(pressAction());
        }
        return names;
    }
    void doAction(const QString& action) override {
        if (action == setFocusAction()) {
            Layer().setFocus(Qt::OtherFocusReason);
            Page().FocusDay(Day());
        } else if (action == pressAction() && Label().IsLink()) {
            Page().FocusDay(Day());
            Page().ActivateDay(Day());
        }
    }

private:
    CLabel& Label() const { return *static_cast<CLabel*>(widget()); }
    CDayLayer& Layer() const { return *static_cast<CDayLayer*>(widget()->parentWidget()); }
    CPage1Kalendar& Page() const { return Layer().Page(); }
    int Day() const { return Label().Id() - CPage1Kalendar::kIdFirstDayLabel + 1; }
};

QAccessibleInterface* DaysAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("CDayLayer")) {
        return new DayListAccessible(static_cast<CDayLayer*>(object));
    }
    if (className == QLatin1String("CDayLabel") && qobject_cast<CDayLayer*>(object->parent())) {
        return new DayAccessible(static_cast<CLabel*>(object));
    }
    return nullptr;
}

} // namespace

CDayLayer::CDayLayer(CPage1Kalendar& page, QWidget* parent) : QWidget(parent), m_page(page) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(DaysAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    // Tab reaches the grid; a click on a day still only opens its popup.
    setFocusPolicy(Qt::TabFocus);
}

void CDayLayer::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && m_page.GridKey(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CDayLayer::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    m_page.GridFocusChanged();
}

void CDayLayer::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    m_page.GridFocusChanged();
}

int CPage1Kalendar::MonthLength() const {
    return m_month && m_monthFilled && m_month->fullMonth ? 41 : 40;
}

QRect CPage1Kalendar::DayCellRect(int day) const {
    if (!m_month || !m_monthFilled) {
        return {};
    }
    const QRect grid = GridRect();
    const int slot = m_month->monthFirstWeekday + day - 1;
    return QRect(grid.left() + kColumnStep * (slot % 9), grid.top() + kAnchorY - 4 + kRowStep * (slot / 9),
                 kColumnStep + 1, kRowStep + 1);
}

void CPage1Kalendar::FocusDay(int day) {
    day = std::clamp(day, 1, MonthLength());
    if (day == m_focusDay) {
        return;
    }
    const QRect before = DayCellRect(m_focusDay);
    m_focusDay = day;
    if (m_dayLayer && m_dayLayer->hasFocus()) {
        repaint(QRegion(before).united(DayCellRect(day)));
    }
    AnnounceFocusedDay();
}

void CPage1Kalendar::AnnounceFocusedDay() {
    if (m_dayLayer && m_dayLayer->hasFocus() && m_monthFilled) {
        QAccessibleEvent focus(m_dayLayer, QAccessible::Focus);
        focus.setChild(m_focusDay - 1);
        QAccessible::updateAccessibility(&focus);
    }
}

void CPage1Kalendar::GridFocusChanged() {
    repaint(DayCellRect(m_focusDay));
    // After the list itself is told to have the focus, so that a screen
    // reader ends on the day.
    QTimer::singleShot(0, this, &CPage1Kalendar::AnnounceFocusedDay);
}

void CPage1Kalendar::ActivateDay(int day) {
    if (day >= 1 && day <= MonthLength() && m_dayLabels[size_t(day - 1)]->IsLink()) {
        OnDayClicked(kIdFirstDayLabel + day - 1);
    }
}

void CPage1Kalendar::ShowDay(int day, int month0, int year) {
    if (month0 < 0 || month0 >= m_comboMonth->count()) {
        return;
    }
    if (!ShowMonth(month0, year) || !m_monthFilled) {
        return;
    }
    m_dayLayer->setFocus(Qt::OtherFocusReason);
    FocusDay(day);
    ActivateDay(m_focusDay);
}

bool CPage1Kalendar::StepMonth(int delta) {
    if (!m_month || !m_monthFilled || (delta != -1 && delta != +1)) {
        return false;
    }
    int month = m_month->month + delta;
    int year = m_month->year;
    // Тайлетъ is followed by the next year's Рамхатъ.
    if (month < 0) {
        month = 8;
        --year;
    } else if (month > 8) {
        month = 0;
        ++year;
    }
    return ShowMonth(month, year);
}

bool CPage1Kalendar::ShowMonth(int month0, int year) {
    const int yearEntry = m_comboYear->findText(QString::number(MonthStartGregorianYear(month0, year)));
    if (yearEntry < 0 || BeyondRange(month0, yearEntry)) {
        return false;
    }
    CloseHolidayPopup();
    m_comboMonth->setCurrentIndex(month0);
    m_comboYear->setCurrentIndex(yearEntry);
    ShowSelectedMonth();
    return true;
}

bool CPage1Kalendar::GridKey(int key) {
    const int day = m_focusDay;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        const int step = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : key == Qt::Key_Up ? -9 : 9;
        const int to = day + step;
        if (to >= 1 && to <= MonthLength()) {
            FocusDay(to);
        } else if (to < 1 && StepMonth(-1)) {
            FocusDay(MonthLength() + to); // as many days back from the month's end
        } else if (to > MonthLength()) {
            const int over = to - MonthLength();
            if (StepMonth(+1)) {
                FocusDay(over);
            }
        }
        return true;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (StepMonth(key == Qt::Key_PageUp ? -1 : +1)) {
            FocusDay(day);
        }
        return true;
    case Qt::Key_Home:
        CloseHolidayPopup();
        SelectTodaysMonth();
        ShowSelectedMonth();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A day without a holiday has nothing to open; the key is spent here
        // all the same, so Enter does not end the program.
        ActivateDay(day);
        return true;
    default:
        return false;
    }
}
