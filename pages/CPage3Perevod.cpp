#include "CPage3Perevod.h"

#include "CHelpDlg.h"
#include "CZvApp.h"
#include "ConversionTexts.h"
#include "Kit.h"
#include "Tables.h"

#include <Holiday.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <Vocabulary.h>
#include <ctime>
#include <exception>

namespace {
constexpr int kTemplateId = 103;
constexpr int kFirstYear = 1868;
constexpr int kLastYear = 2156;
constexpr int kPanelIcon = 133;
constexpr int kButtonIcon = 168;
constexpr int kHandCursor = 136;

enum : int {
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

std::string Z(std::string_view sv) {
    return std::string(sv);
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

CPage3Perevod::CPage3Perevod(CZvApp& app, QWidget* parent, Clock clock)
    : QWidget(parent), m_app(app), m_clock(std::move(clock)) {
    DialogTemplate tmpl;
    if (LoadDialogTemplate(kTemplateId, tmpl)) {
        BuildDialog(this, tmpl, MakeControl);
    }
    m_dayList = FindControl<QComboBox>(this, kDayList);
    m_monthList = FindControl<QComboBox>(this, kMonthList);
    m_yearList = FindControl<QComboBox>(this, kYearList);
    m_evening = FindControl<QCheckBox>(this, kEveningBox);
    m_print = FindControl<QPushButton>(this, kPrintButton);
    if (!m_dayList || !m_monthList || !m_yearList || !m_evening) {
        return;
    }

    SetUpPanelButtons();
    for (int d = 1; d <= 31; ++d) {
        m_dayList->addItem(QString::number(d));
    }
    for (std::string_view name : kGregorianMonthNames) {
        m_monthList->addItem(ZvText(name));
    }
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        m_yearList->addItem(QString::number(y));
    }
    // Filling selects the first items; the lists start empty until the clock speaks.
    m_dayList->setCurrentIndex(-1);
    m_monthList->setCurrentIndex(-1);
    m_yearList->setCurrentIndex(-1);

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

    SetInputsToToday(&m_app.m_today);
    FillResultFields(m_app.m_todaySlavic);
    m_result = m_app.m_todaySlavic;
    UpdateCommands();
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

void CPage3Perevod::SetHelpWindow(CHelpDlg* help) {
    if (help) {
        m_pHelp = help;
    }
}

void CPage3Perevod::SetInputsToToday(const GregorianDate* today) {
    if (!today) {
        return;
    }
    const std::optional<std::int64_t> now = m_clock ? m_clock() : m_app.Now();
    const QDateTime local = now ? QDateTime::fromSecsSinceEpoch(*now) : QDateTime();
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
        SetInputsToToday(&m_app.m_today);
    }
}

void CPage3Perevod::RefillDayList() {
    try {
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
        const QString yearText = m_yearList->currentText();
        if (yearText.isEmpty()) {
            return;
        }
        const int year = yearText.toInt();
        const int day = m_dayList->currentIndex() + 1;
        const int month = m_monthList->currentIndex() + 1;
        const bool evening = m_evening->isChecked();
        if (!IsInSupportedRange(day, month, year, evening)) {
            ZvMessageBox(this,
                         QStringLiteral("Внимание!\nДанная версия программы поддерживает только 53-й и 54-й "
                                        "Круги Жизни:\n22.09.1868 (c 18:00) - 22.09.2156 (до 18:00)."),
                         LoadZvString(102), QMessageBox::Warning, QMessageBox::Ok);
            return;
        }
        const SlavicDate result = ToSlavicDate(GregorianDate(day, month, year, evening ? 1 : 0));
        m_result = result;
        FillResultFields(m_result);
        UpdateCommands();
    } catch (const std::exception&) {
    }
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
    set(kLifeYearField,
        circle ? QString::asprintf("%d - %s", int(r.lifeYear), Z(kYearNames[size_t(r.lifeYear - 1)]).c_str())
               : QString());
    set(kYearImageField, circle ? QString::asprintf("%d - %s", int(r.yearImage) + 1,
                                                    Z(kYearImages[size_t(r.yearImage)]).c_str())
                                : QString());
    set(kElementField, circle ? ZvText(kElements[size_t(r.element)]) : QString());
    set(kColourField, circle ? ZvText(kColours[size_t(r.colour)]) : QString());
    set(kMonthField, day ? QString::asprintf("%s - %s", Z(kSlavicMonthNames[size_t(r.month)]).c_str(),
                                             Z(kSlavicMonthMeanings[size_t(r.month)]).c_str())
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
    const CHoliday* holiday =
        day && m_app.m_pHolidays ? FindHoliday(*m_app.m_pHolidays, r.day, r.month + 1) : nullptr;
    set(kHolidayField, holiday ? holiday->m_strName : QString());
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
    if (!m_pHelp || !CanShowPanel(id, m_result) || !m_pHelp->EnsureCreated()) {
        return;
    }
    m_pHelp->SetTitle(ConversionPanelTitle(id));
    m_pHelp->SetHtml(ConversionPanelHtml(id, m_result));
    m_pHelp->ShowAndUpdate();
}

PrintedInputs CPage3Perevod::CurrentInputs() const {
    PrintedInputs in;
    in.dayText = m_dayList ? m_dayList->currentText() : QString();
    in.monthIndex = m_monthList ? m_monthList->currentIndex() : -1;
    in.yearText = m_yearList ? m_yearList->currentText() : QString();
    if (auto* e = FindControl<QLineEdit>(this, kHolidayField)) {
        in.holiday = e->text();
    }
    return in;
}
