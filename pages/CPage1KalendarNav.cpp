// Choosing the month to show, the range warning, the holiday popup and the
// fast panels.
#include "CHelpDlg.h"
#include "CHolidayDlg.h"
#include "CPage1Kalendar.h"
#include "CPage1KalendarDetail.h"
#include "CZvApp.h"
#include "Kit.h"

#include <Holiday.h>
#include <QComboBox>
#include <QEvent>
#include <Texts.h>
#include <Vocabulary.h>

using namespace zv_calendar;

void CPage1Kalendar::SetHelpWindow(CHelpDlg* helpWindow) {
    if (helpWindow) {
        m_helpWindow = helpWindow;
    }
}

void CPage1Kalendar::SetMonthLayout(MonthLayout layout) {
    m_monthLayout = std::move(layout);
}

std::pair<int, int> CPage1Kalendar::TodaysEntries() const {
    const SlavicDate& today = m_app.m_todaySlavic;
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
    const int month = m_comboMonth->currentIndex();
    const int year = m_comboYear->currentIndex();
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
    ZvMessageBox(this,
                 QStringLiteral("Внимание!\nДанная версия программы поддерживает только 53-й и 54-й Круги "
                                "Жизни:\n22.09.1868 (с 18:00) - 22.09.2156 (до 18:00) от Р.Х."),
                 LoadZvString(102), QMessageBox::Information);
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
        RefreshMonthView(false);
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

    const HolidayDatabase* db = m_app.m_pHolidays.get();
    // The labels show the month they were last laid out for.
    const CHoliday* holiday = db ? FindHoliday(*db, id - 100, m_labelMonth + 1) : nullptr;
    if (!holiday) {
        ZvMessageBox(this, QStringLiteral("Невозможно найти информацию о выбранном дне"), LoadZvString(102),
                     QMessageBox::Critical);
        return;
    }
    auto* popup = new CHolidayDlg(this);
    popup->m_pHoliday = holiday;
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
}

void CPage1Kalendar::PlaceHolidayPopup() {
    if (m_popup && m_popupLabel >= 0 && m_popupLabel < int(m_dayLabels.size())) {
        m_popup->move(m_dayLabels[size_t(m_popupLabel)]->mapToGlobal(QPoint(0, 0)) + QPoint(16, -2));
    }
}

bool CPage1Kalendar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedWindow && m_popup) {
        if (event->type() == QEvent::Move) {
            // The popup moves with its day.
            PlaceHolidayPopup();
        } else if (event->type() == QEvent::WindowStateChange && !m_watchedWindow->isMinimized()) {
            // Minimising takes the popup along (the window system hides a
            // window's own tool windows with it); back again, it sits by its day.
            PlaceHolidayPopup();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CPage1Kalendar::ShowPostPanel(int id) {
    const int n = id - 1011;
    if (n < 1 || n > 5 || !m_helpWindow) {
        return;
    }
    if (!m_helpWindow->IsCreated() && !m_helpWindow->EnsureCreated()) {
        return;
    }
    m_helpWindow->SetTitle(QStringLiteral("П О С Т Ъ: Полное Очищеніе Собственныхъ Телесъ Сотворяша"));
    m_helpWindow->SetHtml(
        QStringLiteral("<html><body bgcolor=\"#F7F6F0\"><p><font face=\"Verdana\" size=\"2\" "
                       "color=\"#0000FF\"><b>%1 ПОСТ</b></font></p><font face=\"Verdana\" size=\"2\" "
                       "color=\"#000000\">%2</font></body></html>")
            .arg(ZvText(kPostNames[size_t(n)]), ZvText(kPostDescriptions[size_t(n)])));
    m_helpWindow->ShowAndUpdate();
}
