#include "CPage3Perevod.h"

#include <OwnHolidays.h>

#include "ConversionTexts.h"
#include "Kit.h"
#include "PanelWindow.h"
#include "Tables.h"

#include <Holiday.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <Vocabulary.h>
#include <algorithm>
#include <ctime>
#include <exception>

namespace {
constexpr int kTemplateId = 103;
constexpr int kFirstYear = kFirstGregorianYear;
constexpr int kLastYear = kLastGregorianYear;
constexpr int kPanelIcon = 133;
constexpr int kButtonIcon = 168;
constexpr int kHandCursor = 136;

enum : int {
    kHeading = 1038,
    kFromGregorian = 1060,
    kFromSlavic = 1061,
    kEveningNote = 1062,
    kYearLabel = 1024,
    kDayList = 1020,
    kMonthList = 1032,
    kYearList = 1033,
    kEveningBox = 1025,
    kComputeButton = 1034,
    kPrintButton = 1027,
    kResultLine = 1035,
    kLifeYearField = 1006,
    kYearImageField = 1009,
    kElementField = 1007,
    kColourField = 1015,
    kMonthField = 1018,
    kChertogField = 1008,
    kGodField = 1011,
    kTreeField = 1010,
    kHolidayField = 1012,
};

// The Gregorian day on which a result falls in daytime, all zero outside the Circles.
GregorianDate GregorianOf(const SlavicDate& r) {
    GregorianDate g;
    if (HasSlavicDay(r)) {
        ToGregorianDate(r.day, r.month, r.year, g);
    }
    return g;
}

QWidget* MakeControl(const DialogControl& c, QWidget* parent) {
    if (c.kind == QLatin1String("custom") &&
        std::find(kConversionPanels.begin(), kConversionPanels.end(), c.id) != kConversionPanels.end()) {
        auto* button = new CButtonST(parent);
        button->SetId(c.id);
        return button;
    }
    if (c.kind == QLatin1String("picture") && c.text.startsWith(QLatin1String("icon:"))) {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignCenter);
        label->setPixmap(ZvIcon(c.text.mid(5).toInt()).pixmap(QSize(32, 32)));
        return label;
    }
    return nullptr;
}
} // namespace

CPage3Perevod::CPage3Perevod(const PageContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
    if (m_ctx.own) {
        // A shown result names the day's own holidays as they now are.
        connect(m_ctx.own, &OwnHolidays::Changed, this, [this] {
            if (m_result.year != 0) {
                FillResultFields(m_result);
            }
        });
    }
    DialogTemplate tmpl;
    if (LoadDialogTemplate(kTemplateId, tmpl)) {
        BuildDialog(this, tmpl, MakeControl);
    }
    m_dayList = FindControl<QComboBox>(this, kDayList);
    m_monthList = FindControl<QComboBox>(this, kMonthList);
    m_yearList = FindControl<QComboBox>(this, kYearList);
    m_evening = FindControl<QCheckBox>(this, kEveningBox);
    m_print = FindControl<QPushButton>(this, kPrintButton);
    m_heading = FindControl<QLabel>(this, kHeading);
    m_yearLabel = FindControl<QLabel>(this, kYearLabel);
    m_eveningNote = FindControl<QLabel>(this, kEveningNote);
    m_fromGregorian = FindControl<QRadioButton>(this, kFromGregorian);
    m_fromSlavic = FindControl<QRadioButton>(this, kFromSlavic);
    if (!m_dayList || !m_monthList || !m_yearList || !m_evening) {
        return;
    }

    SetUpPanelButtons();
    if (QWidget* line = FindControl(this, kResultLine)) {
        line->setAccessibleName(QStringLiteral("Дата от С.М.З.Х."));
    }
    FillGregorianLists();

    // Only the user's choices rebuild the day list: `activated` is not raised
    // by the selections the page makes itself.
    connect(m_monthList, &QComboBox::activated, this, &CPage3Perevod::RefillDayList);
    connect(m_yearList, &QComboBox::activated, this, &CPage3Perevod::RefillDayList);
    if (auto* b = FindControl<QPushButton>(this, kComputeButton)) {
        connect(b, &QPushButton::clicked, this, &CPage3Perevod::OnCompute);
    }
    if (m_print) {
        connect(m_print, &QPushButton::clicked, this, &CPage3Perevod::OnPrint);
    }
    if (m_fromGregorian && m_fromSlavic) {
        m_fromGregorian->setChecked(true);
        connect(m_fromSlavic, &QRadioButton::toggled, this,
                [this](bool on) { SetDirection(on ? Direction::FromSlavic : Direction::FromGregorian); });
    }

    SetInputsToToday(LocalNow());
    FillResultFields(m_ctx.today.slavic);
    m_result = m_ctx.today.slavic;
    m_resultGregorian = GregorianOf(m_result);
    UpdateCommands();
}

void CPage3Perevod::FillGregorianLists() {
    m_dayList->clear();
    m_monthList->clear();
    m_yearList->clear();
    for (int d = 1; d <= 31; ++d) {
        m_dayList->addItem(QString::number(d));
    }
    for (std::string_view name : kGregorianMonthNames) {
        m_monthList->addItem(ZvText(name));
    }
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        m_yearList->addItem(QString::number(y));
    }
    // Filling selects the first items; the lists start empty until a date is chosen.
    m_dayList->setCurrentIndex(-1);
    m_monthList->setCurrentIndex(-1);
    m_yearList->setCurrentIndex(-1);
}

void CPage3Perevod::FillSlavicLists() {
    m_dayList->clear();
    m_monthList->clear();
    m_yearList->clear();
    for (std::string_view name : kSlavicMonthNames) {
        m_monthList->addItem(ZvText(name));
    }
    for (int y = kFirstSupportedYear; y <= kLastSupportedYear; ++y) {
        m_yearList->addItem(QString::number(y));
    }
    m_monthList->setCurrentIndex(-1);
    m_yearList->setCurrentIndex(-1);
}

void CPage3Perevod::SetDirection(Direction direction) {
    if (direction == m_direction || !m_dayList || !m_monthList || !m_yearList || !m_evening) {
        return;
    }
    m_direction = direction;
    const bool slavic = direction == Direction::FromSlavic;
    if (m_fromGregorian && m_fromSlavic) {
        const QSignalBlocker blockSlavic(m_fromSlavic);
        m_fromGregorian->setChecked(!slavic);
        m_fromSlavic->setChecked(slavic);
    }
    if (m_heading) {
        m_heading->setText(
            slavic ? QStringLiteral("Введите дату для перевода из славяно-арийского летоисчисления")
                   : QStringLiteral("Введите дату для перевода из григорианского летоисчисления"));
    }
    if (m_yearLabel) {
        m_yearLabel->setText(slavic ? QStringLiteral("Лето:") : QStringLiteral("Год:"));
        m_yearList->setAccessibleName(AccessibleLabelText(m_yearLabel->text()));
    }
    // A Slavic day is named whole: the evening has no say, the note tells when it begins.
    m_evening->setVisible(!slavic);
    if (m_eveningNote) {
        m_eveningNote->setVisible(slavic);
    }
    if (slavic) {
        FillSlavicLists();
    } else {
        FillGregorianLists();
    }
    SelectResultInLists();
    ShowResultLine();
}

void CPage3Perevod::SelectResultInLists() {
    if (m_direction == Direction::FromSlavic) {
        const bool day = HasSlavicDay(m_result);
        m_monthList->setCurrentIndex(day ? int(m_result.month) : -1);
        // A year outside the Circles leaves the year list without a selection.
        m_yearList->setCurrentIndex(day ? m_yearList->findText(QString::number(m_result.year)) : -1);
        RefillDayList();
        m_dayList->setCurrentIndex(day && m_result.day <= m_dayList->count() ? int(m_result.day) - 1 : -1);
        return;
    }
    const GregorianDate& g = m_resultGregorian;
    if (g.day < 1) {
        // Nothing in the Circles to show: the lists start over from the clock.
        SetInputsToToday(LocalNow());
        return;
    }
    m_yearList->setCurrentIndex(m_yearList->findText(QString::number(g.year)));
    m_monthList->setCurrentIndex(int(g.month) - 1);
    RefillDayList();
    m_dayList->setCurrentIndex(int(g.day) - 1);
    // The result's Slavic day falls on this Gregorian day before the evening.
    m_evening->setChecked(false);
}

CPage3Perevod::~CPage3Perevod() = default;

void CPage3Perevod::SetUpPanelButtons() {
    for (int id : kConversionPanels) {
        auto* b = FindControl<CButtonST>(this, id);
        if (!b) {
            continue;
        }
        b->SetIcon(kButtonIcon, QSize(16, 16));
        b->DrawBorder(false);
        b->DrawTransparent(true);
        b->EnableBalloonTooltip();
        b->SetBtnCursor(kHandCursor);
        b->SetTooltipText(ConversionPanelTitle(id), true);
        connect(b, &CButtonST::idClicked, this, &CPage3Perevod::OnPanel);
    }
}

QDateTime CPage3Perevod::LocalNow() const {
    const std::optional<std::int64_t> now = m_ctx.clock ? m_ctx.clock() : std::nullopt;
    return now ? QDateTime::fromSecsSinceEpoch(*now) : QDateTime();
}

void CPage3Perevod::SetInputsToToday(const QDateTime& local) {
    // Only the Gregorian lists take the clock's date.
    if (m_direction != Direction::FromGregorian) {
        return;
    }
    if (!local.isValid()) {
        m_dayList->setCurrentIndex(-1);
        m_monthList->setCurrentIndex(-1);
        m_yearList->setCurrentIndex(-1);
        m_evening->setChecked(false);
        return;
    }
    const QDate date = local.date();
    m_dayList->setCurrentIndex(date.day() - 1);
    m_monthList->setCurrentIndex(date.month() - 1);
    // A year outside the list leaves the list without a selection.
    m_yearList->setCurrentIndex(m_yearList->findText(QString::number(date.year())));
    // The hour is compared with 18 only, in summer too, as the box's text says.
    m_evening->setChecked(local.time().hour() >= 18);
    m_todayInputs = InputState();
}

std::array<int, 4> CPage3Perevod::InputState() const {
    return {m_dayList->currentIndex(), m_monthList->currentIndex(), m_yearList->currentIndex(),
            m_evening->isChecked() ? 1 : 0};
}

void CPage3Perevod::TodayMovedOn() {
    if (InputState() == m_todayInputs) {
        SetInputsToToday(LocalNow());
    }
}

void CPage3Perevod::RefillDayList() {
    try {
        if (m_direction == Direction::FromSlavic) {
            const int selected = m_dayList->currentIndex();
            const int month0 = m_monthList->currentIndex();
            bool yearShown = false;
            const int year = m_yearList->currentText().toInt(&yearShown);
            // Even months have 41 days, odd ones 40, every month 41 in a sacred year.
            int days = 41;
            if (month0 >= 0 && month0 < kSlavicMonthCount) {
                SlavicDate layout;
                layout.year = year;
                layout.month = month0;
                days = yearShown && FillMonthLayout(layout) ? 40 + layout.fullMonth
                                                            : (month0 % 2 == 0 ? 41 : 40);
            }
            m_dayList->clear();
            for (int d = 1; d <= days; ++d) {
                m_dayList->addItem(QString::number(d));
            }
            // Day 41 of a month that has only 40 becomes its last day.
            m_dayList->setCurrentIndex(selected < 0 ? 0 : std::min(selected, days - 1));
            return;
        }
        const int selected = m_dayList->currentIndex();
        const int month0 = m_monthList->currentIndex();
        int days = month0 >= 0 && month0 < 12 ? kGregorianMonthDays[size_t(month0)] : 31;
        m_dayList->clear();
        bool yearShown = false;
        const int year = m_yearList->currentText().toInt(&yearShown);
        // Every year divisible by 4 is a leap year here, as in the conversion.
        if (yearShown && year % 4 == 0 && month0 == 1) {
            days = 29;
        }
        for (int d = 1; d <= days; ++d) {
            m_dayList->addItem(QString::number(d));
        }
        // A day the new month lacks falls back to the 1st.
        m_dayList->setCurrentIndex(selected >= 0 && selected < days ? selected : 0);
    } catch (const std::exception&) {
    }
}

bool CPage3Perevod::IsInSupportedRange(int day, int month, int year, bool evening) {
    if (year == kFirstYear) {
        if (month < 9 || (month == 9 && day < 22) || (month == 9 && day == 22 && !evening)) {
            return false;
        }
    }
    if (year == kLastYear) {
        if (month > 9 || (month == 9 && day > 22) || (month == 9 && day == 22 && evening)) {
            return false;
        }
    }
    return year >= kFirstYear && year <= kLastYear;
}

void CPage3Perevod::OnCompute() {
    try {
        if (m_direction == Direction::FromSlavic) {
            ComputeFromSlavic();
            return;
        }
        const QString yearText = m_yearList->currentText();
        if (yearText.isEmpty()) {
            return;
        }
        const int year = yearText.toInt();
        const int day = m_dayList->currentIndex() + 1;
        const int month = m_monthList->currentIndex() + 1;
        const bool evening = m_evening->isChecked();
        if (!IsInSupportedRange(day, month, year, evening)) {
            ZvMessageBox(this, QString::fromUtf8(kRangeWarning), LoadZvString(102), QMessageBox::Warning,
                         QMessageBox::Ok);
            return;
        }
        ShowResult(ToSlavicDate(GregorianDate(day, month, year, evening ? 1 : 0)));
    } catch (const std::exception&) {
    }
}

void CPage3Perevod::ComputeFromSlavic() {
    const QString yearText = m_yearList->currentText();
    if (yearText.isEmpty() || m_monthList->currentIndex() < 0 || m_dayList->currentIndex() < 0) {
        return;
    }
    GregorianDate g;
    switch (
        ToGregorianDate(m_dayList->currentIndex() + 1, m_monthList->currentIndex(), yearText.toInt(), g)) {
    case SlavicToGregorian::OutOfRange:
        ZvMessageBox(this, QString::fromUtf8(kRangeWarning), LoadZvString(102), QMessageBox::Warning,
                     QMessageBox::Ok);
        return;
    case SlavicToGregorian::NoSuchDay:
        return; // the day list holds only the days the month has
    case SlavicToGregorian::Ok:
        break;
    }
    ShowResult(ToSlavicDate(g));
}

void CPage3Perevod::ShowResult(const SlavicDate& r) {
    m_result = r;
    m_resultGregorian = GregorianOf(r);
    FillResultFields(m_result);
    ShowResultLine();
    UpdateCommands();
}

void CPage3Perevod::ShowResultLine() {
    auto* line = FindControl<QLineEdit>(this, kResultLine);
    if (!line) {
        return;
    }
    // Converting from the Slavic reckoning, the answer is the Gregorian day.
    if (m_direction == Direction::FromSlavic) {
        line->setText(GregorianDateLine(m_resultGregorian));
    } else {
        line->setText(HasSlavicDay(m_result)
                          ? QString::fromStdString(SlavicDateLine(m_result, LoadZvString(109).toStdString()))
                          : QString());
    }
    line->setCursorPosition(0);
}

void CPage3Perevod::FillResultFields(const SlavicDate& r) {
    auto set = [this](int id, const QString& text) {
        if (auto* e = FindControl<QLineEdit>(this, id)) {
            e->setText(text);
            e->setCursorPosition(0);
        }
    };
    // Day, month, year and weekday are defined for any converted date; an
    // all-zero record (no clock) shows nothing.
    const bool day = HasSlavicDay(r);
    set(kResultLine,
        day ? QString::fromStdString(SlavicDateLine(r, LoadZvString(109).toStdString())) : QString());
    // The year's places exist only inside the two Circles of Life.
    const bool circle = HasCircleFields(r);
    set(kLifeYearField, circle ? QString::asprintf("%d - %s", int(r.lifeYear),
                                                   std::string(kYearNames[size_t(r.lifeYear - 1)]).c_str())
                               : QString());
    set(kYearImageField, circle ? QString::asprintf("%d - %s", int(r.yearImage) + 1,
                                                    std::string(kYearImages[size_t(r.yearImage)]).c_str())
                                : QString());
    set(kElementField, circle ? ZvText(kElements[size_t(r.element)]) : QString());
    set(kColourField, circle ? ZvText(kColours[size_t(r.colour)]) : QString());
    set(kMonthField,
        day ? QString::asprintf("%s - %s", std::string(kSlavicMonthNames[size_t(r.month)]).c_str(),
                                std::string(kSlavicMonthMeanings[size_t(r.month)]).c_str())
            : QString());
    if (HasChertog(r)) {
        set(kChertogField, ZvText(kChertogNames[size_t(r.chertog)]));
        set(kGodField, ZvText(kPatronGodNames[size_t(r.chertog)]));
        set(kTreeField, ZvText(kSacredTrees[size_t(r.chertog)]));
    } else if (!circle) {
        // Outside the Circles the chertog is not known; -1 inside keeps the fields.
        set(kChertogField, QString());
        set(kGodField, QString());
        set(kTreeField, QString());
    }
    QString holidays;
    if (day && m_ctx.own && m_ctx.own->Book().HasOwnOrHidden()) {
        // The first shipped holiday and the user's own ones of the day.
        GregorianDate daytime;
        ToGregorianDate(r.day, r.month, r.year, daytime);
        holidays = m_ctx.own->Book().DayNamesLine(r, daytime);
    } else if (const CHoliday* holiday =
                   day && m_ctx.holidays ? FindHoliday(*m_ctx.holidays, r.day, r.month + 1) : nullptr) {
        holidays = holiday->m_strName;
    }
    set(kHolidayField, holidays);
}

void CPage3Perevod::UpdateCommands() {
    // Nothing offers what the result cannot show truthfully.
    for (int id : kConversionPanels) {
        if (auto* b = FindControl<CButtonST>(this, id)) {
            b->setEnabled(CanShowPanel(id, m_result));
        }
    }
    if (m_print) {
        m_print->setEnabled(CanPrintResult(m_result));
    }
}

void CPage3Perevod::OnPanel(int id) {
    if (m_ctx.panels && CanShowPanel(id, m_result)) {
        m_ctx.panels->ShowPanel(ConversionPanelTitle(id), ConversionPanelHtml(id, m_result));
    }
}

PrintedInputs CPage3Perevod::CurrentInputs() const {
    PrintedInputs in;
    if (m_direction == Direction::FromSlavic) {
        // The lists hold the Slavic day: the printout names the Gregorian day the page shows.
        const GregorianDate& g = m_resultGregorian;
        if (g.day >= 1 && g.month >= 1 && g.month <= 12) {
            in.dayText = QString::number(g.day);
            in.monthIndex = int(g.month) - 1;
            in.yearText = QString::number(g.year);
            in.weekday = int(g.weekday);
        }
        if (auto* e = FindControl<QLineEdit>(this, kHolidayField)) {
            in.holiday = e->text();
        }
        return in;
    }
    in.dayText = m_dayList ? m_dayList->currentText() : QString();
    in.monthIndex = m_monthList ? m_monthList->currentIndex() : -1;
    in.yearText = m_yearList ? m_yearList->currentText() : QString();
    if (auto* e = FindControl<QLineEdit>(this, kHolidayField)) {
        in.holiday = e->text();
    }
    return in;
}
