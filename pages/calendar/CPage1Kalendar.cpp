// The calendar page: building the page from template 104, the day labels, the
// fast info buttons and the screen paint. Painting of the grid lives in
// CPage1KalendarGrid.cpp, navigation and the popups in CPage1KalendarNav.cpp,
// printing in CPage1KalendarPrint.cpp.
#include "CPage1Kalendar.h"

#include <OwnHolidays.h>

#include "CHolidayDlg.h"

#include "CPage1KalendarDetail.h"
#include "Kit.h"
#include <algorithm>

#include <Holiday.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QtMath>
#include <Vocabulary.h>

using namespace zv_calendar;

// --- CUpDownArrows ---------------------------------------------------------

CUpDownArrows::CUpDownArrows(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(6, 6));
    }
    connect(m_up, &QToolButton::clicked, this, [this] { emit deltaPos(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit deltaPos(+1); });
}

void CUpDownArrows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int upper = height() / 2;
    m_up->setGeometry(0, 0, width(), upper);
    m_down->setGeometry(0, upper, width(), height() - upper);
}

void CUpDownArrows::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) {
        emit deltaPos(-1);
    } else if (event->key() == Qt::Key_Down) {
        emit deltaPos(+1);
    } else {
        QWidget::keyPressEvent(event);
    }
}

// --- CPage1Kalendar ----------------------------------------------------------

namespace {
// The widest of the Gregorian dates under a cell's number.
const QString kWidestDate = QStringLiteral("28.08.28");

QFont GridFont() {
    return ZvCellHeightFont(QStringLiteral("Verdana"), 15, QFont::Bold);
}

QFont DatesFont() {
    QFont f = ZvCellHeightFont(QStringLiteral("Tahoma"), 11, QFont::Normal);
    // A cell's date runs from 8 pixels left of its anchor to the marks'
    // column 31 pixels right of it; a face wider than Tahoma is narrowed so
    // the date's last digit stays a pixel off the marks.
    const qreal dateRoom = 8 + 31 - 2;
    const qreal dateWidth = ZvCellHeightFontAdvance(QStringLiteral("Tahoma"), 11, QFont::Normal, kWidestDate);
    if (dateWidth > dateRoom) {
        f.setStretch(int(100 * dateRoom / dateWidth));
    }
    return f;
}

QFont LegendFont() {
    return ZvCellHeightFont(QStringLiteral("Tahoma"), 13, QFont::Normal);
}
} // namespace

QList<ZvFaceProbe> CPage1Kalendar::Faces() {
    return {{QStringLiteral("Verdana"), QFont::Bold, 15, {}},
            {QStringLiteral("Tahoma"), QFont::Normal, 11, kWidestDate}};
}

void CPage1Kalendar::PrepareFaces() {
    // The face the page measures while it is built (the prompt, the tabs).
    // The dates' width is measured ahead on the font thread, and the faces
    // the page only draws in are opened when it first paints.
    DialogTemplate tmpl;
    LoadDialogTemplate(kTemplateId, tmpl);
    QFontMetrics(ZvDialogFont(tmpl.fontFace, tmpl.pointSize)).height();
}

const HolidayBook& CPage1Kalendar::Book() const {
    return m_ctx.own ? m_ctx.own->Book() : m_shippedOnly;
}

namespace {
// The Gregorian day whose daytime is day `d` of the month; no date for a day
// the month lacks.
GregorianDate DaytimeOf(const SlavicDate& month, int d) {
    GregorianDate g;
    ToGregorianDate(d, month.month, month.year, g);
    return g;
}
} // namespace

CPage1Kalendar::DayMarks CPage1Kalendar::MarksOf(const SlavicDate& month, int d) const {
    DayMarks marks;
    SlavicDate day = month;
    day.day = d;
    const HolidayBook& book = Book();
    if (!book.HasOwnOrHidden()) {
        // Nothing of the user's: the shipped database answers alone, at once.
        marks.first = m_ctx.holidays ? FindHoliday(*m_ctx.holidays, d, month.month + 1) : nullptr;
        marks.favourite = marks.first && marks.first->m_nFavorite != 0;
        return marks;
    }
    const GregorianDate g = DaytimeOf(month, d);
    marks.first = book.FirstOfDay(day, g);
    marks.favourite = marks.first && book.DayHasFavourite(day, g);
    return marks;
}

std::vector<const CHoliday*> CPage1Kalendar::HolidaysOf(const SlavicDate& month, int d) const {
    SlavicDate day = month;
    day.day = d;
    std::vector<const CHoliday*> all;
    Book().DayHolidays(day, DaytimeOf(month, d), all);
    return all;
}

CPage1Kalendar::CPage1Kalendar(const PageContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_shippedOnly(context.holidays) {
    setObjectName(QStringLiteral("CPage1Kalendar"));
    OnInitDialog();
    if (m_ctx.own) {
        // An own holiday added, changed or gone shows on the grid at once. A
        // popup showing own holidays may show one that is gone, so it goes
        // (unread: what it points to may be freed by now); one of shipped
        // holidays alone stays.
        connect(m_ctx.own, &OwnHolidays::Changed, this, [this] {
            if (m_popup && m_popupShowsOwn) {
                CloseHolidayPopup();
            }
            RefreshMonthView(false);
        });
    }
}

CPage1Kalendar::~CPage1Kalendar() {
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
    CloseHolidayPopup();
}

void CPage1Kalendar::OnInitDialog() {
    DialogTemplate tmpl;
    LoadDialogTemplate(kTemplateId, tmpl);
    BuildDialog(this, tmpl, [](const DialogControl& c, QWidget* parent) -> QWidget* {
        if (c.id == kIdMonthSpin || c.id == kIdYearSpin) {
            return new CUpDownArrows(parent);
        }
        if (c.id == kIdCaption) {
            auto* label = new CLabel(c.text, parent);
            label->SetId(c.id);
            label->setAlignment(Qt::AlignCenter);
            return label;
        }
        if (c.kind == QLatin1String("text")) {
            // The page's prompts, drawn from a kept layout as the caption is.
            auto* label = new CLabel(parent);
            label->SetId(c.id);
            SetUpStaticText(label, c);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            return label;
        }
        if (c.id >= kIdFirstPostButton && c.id < kIdFirstPostButton + 5) {
            auto* button = new CButtonST(parent);
            button->SetId(c.id);
            button->setText(c.text);
            return button;
        }
        return nullptr;
    });
    // The cells need 9 x 56 + 2 by 6 x 46 + 20 pixels; the template's 337 x 182
    // dialog units give that only when rounded, as the Windows dialog manager
    // rounds them. The caption and legend boxes line up with the grid likewise.
    for (int id : {kIdGridFrame, kIdCaptionFrame, kIdCaption, kIdLegendFrame}) {
        const DialogControl* c = tmpl.Find(id);
        QWidget* w = FindControl(this, id);
        if (c && w) {
            QRect r(RoundDluX(c->x), RoundDluY(c->y), RoundDluX(c->w), RoundDluY(c->h));
            if (id == kIdCaption) {
                // The label's own background stops a pixel short of the caption
                // box's right and bottom lines, so at a fractional pixel ratio
                // its rounded edge cannot cover them.
                r.adjust(0, 0, -1, -1);
            }
            w->setGeometry(r);
        }
    }
    // A substituted face may be wider than the one the prompt was sized for:
    // widen it about its centre rather than cut it off.
    if (auto* prompt = FindControl<QLabel>(this, kIdPrompt)) {
        const int need = prompt->fontMetrics().horizontalAdvance(prompt->text()) + 4;
        if (need > prompt->width()) {
            const QRect r = prompt->geometry();
            prompt->setGeometry(r.center().x() - need / 2, r.top(), need, r.height());
        }
    }

    m_comboMonth = FindControl<QComboBox>(this, kIdMonthCombo);
    m_comboYear = FindControl<QComboBox>(this, kIdYearCombo);
    m_spinMonth = FindControl<CUpDownArrows>(this, kIdMonthSpin);
    m_spinYear = FindControl<CUpDownArrows>(this, kIdYearSpin);
    m_labelCaption = FindControl<CLabel>(this, kIdCaption);
    for (int i = 0; i < 5; ++i) {
        m_postButtons[size_t(i)] = FindControl<CButtonST>(this, kIdFirstPostButton + i);
    }
    // Names for screen readers: the arrows by what they do (up is earlier),
    // the fast buttons by the title of the panel they open.
    const auto nameSpin = [](CUpDownArrows* spin, const char* what, const char* earlier, const char* later) {
        spin->setAccessibleName(QString::fromUtf8(what));
        spin->UpButton()->setAccessibleName(QString::fromUtf8(earlier));
        spin->DownButton()->setAccessibleName(QString::fromUtf8(later));
    };
    nameSpin(m_spinMonth, "Смена месяца", "Предыдущий месяц", "Следующий месяц");
    nameSpin(m_spinYear, "Смена года", "Предыдущий год", "Следующий год");
    for (int i = 0; i < 5; ++i) {
        m_postButtons[size_t(i)]->setAccessibleName(
            QStringLiteral("%1 ПОСТ").arg(ZvText(kPostNames[size_t(i + 1)])));
    }

    for (size_t i = 0; i < kSlavicMonthNames.size(); ++i) {
        m_comboMonth->addItem(
            QStringLiteral("%1 (%2)").arg(ZvText(kSlavicMonthNames[i]), ZvText(kSlavicMonthSpans[i])));
    }
    m_comboMonth->setMaxVisibleItems(int(kSlavicMonthNames.size()));
    // The open list shows whole entries even where the closed box is narrow.
    ZvOpenListShowsWholeEntries(m_comboMonth);
    QStringList years;
    years.reserve(kLastYear - kFirstYear + 1);
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        years.append(QString::number(year));
    }
    m_comboYear->addItems(years); // one insertion instead of one per year
    SelectTodaysMonth();

    m_fontGrid = GridFont();
    m_fontDates = DatesFont();
    m_fontLegend = LegendFont();

    CreateDayLabels();

    m_labelCaption->SetFontBold(true)
        .SetBkColor(kLightBlue)
        .SetFontName(QStringLiteral("Tahoma"))
        .SetFontSize(12)
        .SetTextColor(kGreen);

    SetupPostButtons();

    // User selections only: the page's own setCurrentIndex calls do not count.
    connect(m_comboMonth, &QComboBox::activated, this, &CPage1Kalendar::OnComboChanged);
    connect(m_comboYear, &QComboBox::activated, this, &CPage1Kalendar::OnComboChanged);
    connect(m_spinMonth, &CUpDownArrows::deltaPos, this, [this](int d) { OnSpin(m_comboMonth, d); });
    connect(m_spinYear, &CUpDownArrows::deltaPos, this, [this](int d) { OnSpin(m_comboYear, d); });
    for (CButtonST* b : m_postButtons) {
        connect(b, &CButtonST::idClicked, this, &CPage1Kalendar::ShowPostPanel);
    }
    if (auto* print = FindControl<QPushButton>(this, kIdPrint)) {
        connect(print, &QPushButton::clicked, this, &CPage1Kalendar::PrintMonth);
    }

    ShowSelectedMonth();
}

QRect CPage1Kalendar::PlaceholderRect(int id) const {
    const QWidget* w = FindControl(this, id);
    return w ? w->geometry() : QRect();
}

QRect CPage1Kalendar::GridRect() const {
    return PlaceholderRect(kIdGridFrame);
}

QRect CPage1Kalendar::LegendRect() const {
    return PlaceholderRect(kIdLegendFrame);
}

bool CPage1Kalendar::IsToday(int day) const {
    const SlavicDate& today = m_ctx.today.slavic;
    return m_month && day == today.day && m_month->month == today.month && m_month->year == today.year;
}

void CPage1Kalendar::CreateDayLabels() {
    // The grid draws the day numbers; over each lies a transparent label that
    // takes the day's clicks, shows the link cursor on a holiday and gives
    // the day its accessible name. The labels lie on a layer of their own
    // that covers the page at its origin, so a label's position is the same
    // on the page as on the layer. It comes last, so a screen reader reads
    // the days after the month and year it chose, and only the grid is its
    // own, so a click anywhere else reaches the page's other controls.
    m_dayLayer = new CDayLayer(*this, this);
    m_dayLayer->setObjectName(QStringLiteral("days"));
    m_dayLayer->setAccessibleName(QStringLiteral("Дни месяца"));
    m_dayLayer->setGeometry(rect());
    m_dayLayer->setMask(GridRect());
    m_dayLayer->raise();
    m_dayLayer->show();
    // In the keyboard's round the days follow the month and the year.
    setTabOrder(m_spinYear, m_dayLayer);
    m_dayLabels.reserve(41);
    const QCursor hand = ZvCursor(136);
    for (int i = 0; i < 41; ++i) {
        auto* label = new CDayLabel(QString::number(i + 1), m_dayLayer);
        label->SetId(kIdFirstDayLabel + i);
        label->setGeometry(0, 0, kDayLabelSide, kDayLabelSide);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->SetFontBold(true).SetFontName(QStringLiteral("Tahoma")).SetLinkCursor(hand);
        label->show();
        connect(label, &CLabel::clicked, this, &CPage1Kalendar::OnDayClicked);
        m_dayLabels.push_back(label);
    }
    // The face the grid draws the numbers in, the labels' own.
    m_fontDay = m_dayLabels.front()->font();
    m_fontDay.setUnderline(false);
}

void CPage1Kalendar::LayoutDayLabels() {
    if (!m_month || !m_monthFilled) {
        return;
    }
    const QRect grid = GridRect();
    const int l = grid.left();
    const int x0 = l + kAnchorX;
    int x = x0 + kColumnStep * m_month->monthFirstWeekday;
    int y = grid.top() + kAnchorY;
    const QString monthName = ZvText(kSlavicMonthNames[size_t(m_month->month)]);
    for (int i = 0; i < 41; ++i) {
        const int d = i + 1;
        CLabel* label = m_dayLabels[size_t(i)];
        LabelLook& look = m_labelLooks[size_t(i)];
        const CHoliday* holiday = MarksOf(*m_month, d).first;
        const QColor bk = IsToday(d) ? kViolet : kLightBlue;
        const QColor text = holiday && m_ctx.settings.HilightHolidays ? kRed : kGreen;
        // A font or palette change restyles the label, so only changes are applied.
        if (bk != look.bk || text != look.text) {
            label->SetColours(bk, text);
        }
        label->move(DayNumberPos(x, y, d));
        if (!look.valid || (holiday != nullptr) != look.link) {
            label->SetFontUnderline(holiday != nullptr).SetLink(holiday != nullptr);
        }
        // What a screen reader says: the day, its month and its holiday.
        QString name = QString::number(d) + QLatin1Char(' ') + monthName;
        if (holiday) {
            name += QStringLiteral(", ") + holiday->m_strName;
        }
        if (label->accessibleName() != name) {
            label->setAccessibleName(name);
        }
        look = {true, bk, text, holiday != nullptr};
        AdvanceAnchor(x, y, x0, l);
    }
    m_dayLabels[40]->setVisible(m_month->fullMonth != 0);
    m_labelMonth = m_month->month;
    m_labelYear = m_month->year;
}

void CPage1Kalendar::RefreshMonthView(bool legendToo) {
    LayoutDayLabels();
    repaint(legendToo ? GridRect().united(LegendRect()) : GridRect());
}

void CPage1Kalendar::SetupPostButtons() {
    const QCursor hand = ZvCursor(136);
    const QFontMetricsF legend(m_fontLegend);
    for (int fast = 1; fast <= 5; ++fast) {
        CButtonST* b = m_postButtons[size_t(fast - 1)];
        b->SetIcon(kPostIconId);
        b->DrawBorder(false);
        b->DrawTransparent(true);
        b->SetBtnCursor(hand);
        // Each button stands after its fast's name in the legend (as the
        // template places it, for the legend with its left column); where the
        // face draws the name wider, the button moves on so the two never touch.
        const int textLeft = LegendRect().left() + kLegendColumnShift + 46 + (fast >= 4 ? 120 : 0) + 8;
        const qreal textRight =
            textLeft + legend.horizontalAdvance(QStringLiteral(" - ") + ZvText(kPostNames[size_t(fast)]));
        const int iconLeft = b->x() + (b->width() - b->iconSize().width()) / 2;
        const int wanted = qCeil(textRight) + 3;
        if (iconLeft < wanted) {
            b->move(b->x() + wanted - iconLeft, b->y());
        }
    }
    const AppSettings& s = m_ctx.settings;
    ArrangePostButtons(s.ShowPosts && s.UseColoredPosts, s.LegendHasLeftColumn());
}

void CPage1Kalendar::ApplySettings() {
    RefreshMonthView();
    const AppSettings& s = m_ctx.settings;
    ArrangePostButtons(s.ShowPosts && s.UseColoredPosts, s.LegendHasLeftColumn());
}

void CPage1Kalendar::ArrangePostButtons(bool show, bool legendHasLeftColumn) {
    for (CButtonST* b : m_postButtons) {
        if (legendHasLeftColumn != m_postButtonsShifted) {
            b->move(b->pos() + QPoint(legendHasLeftColumn ? kLegendColumnShift : -kLegendColumnShift, 0));
        }
        b->setVisible(show);
    }
    m_postButtonsShifted = legendHasLeftColumn;
}

void CPage1Kalendar::paintEvent(QPaintEvent* event) {
    QPainter dc(this);
    const QRegion& region = event->region();
    const QRect grid = GridRect();
    const QRect legend = LegendRect();
    // Each part only where it is to be painted: a button of the legend that
    // changes repaints the legend's part alone.
    if (region.intersects(grid) || region.intersects(PlaceholderRect(kIdCaptionFrame))) {
        DrawMonthGrid(dc, grid.left(), grid.top(), grid.left() + grid.width(), grid.top() + grid.height(),
                      false);
        const bool cellsDrawn = m_month && m_monthFilled;
        // The keyboard's day, framed while the grid has the focus, just inside
        // its cell and clear of the marks.
        if (cellsDrawn && m_dayLayer->hasFocus()) {
            const QRect cell = DayCellRect(m_focusDay).adjusted(1, 1, -2, -2);
            dc.setPen(QPen(Qt::black, 1, Qt::DotLine));
            dc.setBrush(Qt::NoBrush);
            dc.drawRect(cell);
        }
    }
    if (region.intersects(legend)) {
        DrawLegend(dc, legend.left(), legend.top(), legend.left() + legend.width(),
                   legend.top() + legend.height());
    }
}

void CPage1Kalendar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_dayLayer) {
        m_dayLayer->setGeometry(rect());
        m_dayLayer->setMask(GridRect());
    }
}

void CPage1Kalendar::mousePressEvent(QMouseEvent* event) {
    CloseHolidayPopup();
    QWidget::mousePressEvent(event);
}

void CPage1Kalendar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A spontaneous hide is the main window being minimised: the popup stays
    // and comes back with it. Leaving the tab or closing the window closes it.
    if (!event->spontaneous()) {
        CloseHolidayPopup();
    }
}
