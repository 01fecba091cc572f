#include "COwnHolidayDlg.h"

#include "ZvStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <Vocabulary.h>

namespace {
const QColor kProblemColour(190, 0, 0);

QLabel* ProblemLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kProblemColour);
    label->setPalette(pal);
    label->hide();
    return label;
}

void Say(QLabel* label, const QString& text) {
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

// A leap year: every Gregorian day may be chosen, 29 February too.
constexpr int kAnyLeapYear = 2000;
} // namespace

COwnHolidayDlg::COwnHolidayDlg(const COwnHoliday& holiday, QWidget* parent)
    : QDialog(parent), m_holiday(holiday) {
    setObjectName(QStringLiteral("ownHolidayDialog"));
    setWindowTitle(holiday.m_strName.isEmpty() ? QStringLiteral("Новый собственный праздник")
                                               : QStringLiteral("Собственный праздник"));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_slavic = new QRadioButton(QStringLiteral("&Славянский день (каждое Лето)"), this);
    m_gregorian = new QRadioButton(QStringLiteral("&Григорианская дата (каждый год)"), this);
    m_slavic->setObjectName(QStringLiteral("slavicKind"));
    m_gregorian->setObjectName(QStringLiteral("gregorianKind"));
    auto* kinds = new QVBoxLayout;
    kinds->addWidget(m_slavic);
    kinds->addWidget(m_gregorian);
    auto* kindLabel = new QLabel(QStringLiteral("Повторяется:"), this);
    form->addRow(kindLabel, kinds);

    m_day = new QComboBox(this);
    m_month = new QComboBox(this);
    m_day->setObjectName(QStringLiteral("dayList"));
    m_month->setObjectName(QStringLiteral("monthList"));
    m_day->setAccessibleName(QStringLiteral("Число"));
    m_month->setAccessibleName(QStringLiteral("Месяц"));
    m_day->setMaxVisibleItems(16);
    m_month->setMaxVisibleItems(12);
    auto* date = new QHBoxLayout;
    date->addWidget(m_day);
    date->addWidget(m_month, 1);
    auto* dateLabel = new QLabel(QStringLiteral("&Число и месяц:"), this);
    dateLabel->setBuddy(m_day);
    form->addRow(dateLabel, date);
    m_dateNote = new QLabel(this);
    m_dateNote->setObjectName(QStringLiteral("dateNote"));
    m_dateNote->setTextFormat(Qt::PlainText);
    m_dateNote->setWordWrap(true);
    m_dateNote->hide();
    form->addRow(QString(), m_dateNote);
    m_dateProblem = ProblemLabel(this, QStringLiteral("dateProblem"));
    form->addRow(QString(), m_dateProblem);

    m_firstYear = new QLineEdit(this);
    m_firstYear->setObjectName(QStringLiteral("firstYearField"));
    m_firstYear->setMaxLength(6);
    m_firstYear->setClearButtonEnabled(true);
    m_firstYearLabel = new QLabel(this);
    m_firstYearLabel->setBuddy(m_firstYear);
    form->addRow(m_firstYearLabel, m_firstYear);
    m_firstYearProblem = ProblemLabel(this, QStringLiteral("firstYearProblem"));
    form->addRow(QString(), m_firstYearProblem);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->setMaxLength(300);
    auto* nameLabel = new QLabel(QStringLiteral("&Название:"), this);
    nameLabel->setBuddy(m_name);
    form->addRow(nameLabel, m_name);
    m_nameProblem = ProblemLabel(this, QStringLiteral("nameProblem"));
    form->addRow(QString(), m_nameProblem);

    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    m_description->setTabChangesFocus(true);
    m_description->setMinimumHeight(fontMetrics().height() * 5);
    auto* descriptionLabel = new QLabel(QStringLiteral("&Описание:"), this);
    descriptionLabel->setBuddy(m_description);
    form->addRow(descriptionLabel, m_description);

    m_favourite = new QCheckBox(QStringLiteral("&Избранный (отмечать сердечком в календаре)"), this);
    m_favourite->setObjectName(QStringLiteral("favouriteBox"));
    form->addRow(QString(), m_favourite);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);

    // The entry into the fields.
    const bool gregorian = holiday.m_kind == OwnHolidayKind::Gregorian;
    (gregorian ? m_gregorian : m_slavic)->setChecked(true);
    m_listsSlavic = !gregorian;
    FillDateLists();
    m_month->setCurrentIndex(qBound(0, holiday.m_nDateMonth - 1, m_month->count() - 1));
    FillDays();
    m_day->setCurrentIndex(qBound(0, holiday.m_nDateDay - 1, m_day->count() - 1));
    m_firstYear->setText(holiday.m_nFirstYear > 0 ? QString::number(holiday.m_nFirstYear) : QString());
    m_name->setText(holiday.m_strName);
    QString description = holiday.m_strDescription;
    description.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_description->setPlainText(description);
    m_favourite->setChecked(holiday.m_nFavorite != 0);

    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Problems().ok()) {
            accept();
        }
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_slavic, &QRadioButton::toggled, this, [this] {
        FillDateLists();
        Check();
    });
    connect(m_month, &QComboBox::currentIndexChanged, this, [this] {
        FillDays();
        Check();
    });
    connect(m_day, &QComboBox::currentIndexChanged, this, [this] { Check(); });
    connect(m_firstYear, &QLineEdit::textChanged, this, [this] { Check(); });
    connect(m_name, &QLineEdit::textChanged, this, [this] { Check(); });
    Check();
    m_name->setFocus(Qt::OtherFocusReason);
}

QPushButton* COwnHolidayDlg::OkButton() const {
    return m_buttons->button(QDialogButtonBox::Ok);
}

void COwnHolidayDlg::FillDateLists() {
    const bool slavic = m_slavic->isChecked();
    if (m_month->count() > 0 && slavic == m_listsSlavic) {
        return;
    }
    m_listsSlavic = slavic;
    const QSignalBlocker blockMonth(m_month);
    const int month = m_month->currentIndex();
    m_month->clear();
    if (slavic) {
        for (size_t m = 0; m < kSlavicMonthNames.size(); ++m) {
            m_month->addItem(
                QStringLiteral("%1 (%2)").arg(ZvText(kSlavicMonthNames[m]), ZvText(kSlavicMonthSpans[m])));
        }
    } else {
        for (const auto& name : kGregorianMonthNamesGenitive) {
            m_month->addItem(ZvText(name));
        }
    }
    m_month->setCurrentIndex(qBound(0, month, m_month->count() - 1));
    m_firstYearLabel->setText(slavic ? QStringLiteral("&Лето начала:") : QStringLiteral("&Год начала:"));
    m_firstYear->setPlaceholderText(slavic ? QStringLiteral("необязательно, например 7498")
                                           : QStringLiteral("необязательно, например 1990"));
    FillDays();
}

void COwnHolidayDlg::FillDays() {
    const int month = m_month->currentIndex();
    // Every Slavic month may have 41 days (the short ones in a sacred Лето);
    // a Gregorian month its days of a leap year.
    const int days = m_slavic->isChecked() ? 41 : DaysInGregorianMonth(qMax(0, month), kAnyLeapYear);
    if (m_day->count() == days) {
        return;
    }
    const QSignalBlocker block(m_day);
    const int day = m_day->currentIndex();
    m_day->clear();
    for (int d = 1; d <= days; ++d) {
        m_day->addItem(QString::number(d));
    }
    m_day->setCurrentIndex(qBound(0, day, days - 1));
}

COwnHoliday COwnHolidayDlg::Holiday() const {
    COwnHoliday h = m_holiday;
    h.m_kind = m_slavic->isChecked() ? OwnHolidayKind::Slavic : OwnHolidayKind::Gregorian;
    h.m_nDateMonth = m_month->currentIndex() + 1;
    h.m_nDateDay = m_day->currentIndex() + 1;
    h.m_nFirstYear = m_firstYear->text().trimmed().toInt();
    h.m_strName = m_name->text().trimmed();
    QString description = m_description->toPlainText();
    while (description.endsWith(QLatin1Char('\n'))) {
        description.chop(1);
    }
    description.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    h.m_strDescription = description;
    h.m_nFavorite = m_favourite->isChecked() ? 1 : 0;
    return h;
}

OwnHolidayProblems COwnHolidayDlg::Problems() const {
    OwnHolidayProblems problems = CheckOwnHoliday(Holiday());
    const QString year = m_firstYear->text().trimmed();
    bool number = false;
    year.toInt(&number);
    if (!year.isEmpty() && !number) {
        problems.firstYear = QStringLiteral("Год пишется цифрами; его можно и не указывать.");
    } else if (!year.isEmpty() && year.toInt() == 0) {
        problems.firstYear = QStringLiteral("Нулевого года нет; оставьте поле пустым, если год не важен.");
    }
    return problems;
}

void COwnHolidayDlg::Check() {
    const OwnHolidayProblems problems = Problems();
    Say(m_dateProblem, problems.date);
    Say(m_firstYearProblem, problems.firstYear);
    // An empty name is said once the user has begun to write one.
    Say(m_nameProblem, m_name->isModified() || !m_holiday.m_strName.isEmpty() ? problems.name : QString());
    QString note;
    const int month = m_month->currentIndex() + 1;
    const int day = m_day->currentIndex() + 1;
    if (m_slavic->isChecked() && day == 41 && month % 2 == 0) {
        note = QStringLiteral("41-й день этого месяца бывает только в Священное Лето (раз в 16 лет).");
    } else if (!m_slavic->isChecked() && month == 2 && day == 29) {
        note = QStringLiteral("В годы без 29 февраля праздник отмечается 1 марта.");
    }
    Say(m_dateNote, note);
    OkButton()->setEnabled(problems.ok());
}
