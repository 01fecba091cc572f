// Every window as a user sees it: each text fits the room its control gives
// it, and each button, check box and clickable label takes a click at its
// centre. The suite runs at device pixel ratios 1, 1.5 and 2 (QT_SCALE_FACTOR,
// set by CTest), with the faces the program installs at start-up.
#include "CLabel.h"
#include "CPage1Kalendar.h"
#include "CPage3Perevod.h"
#include "DialogTemplate.h"
#include "TodayLine.h"
#include "WindowsFixture.h"
#include "ZvFonts.h"
#include "ZvHooks.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <SlavicDay.h>
#include <Vocabulary.h>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

QString Text(std::string_view sv) {
    return QString::fromUtf8(sv.data(), qsizetype(sv.size()));
}

template <class Table> QStringList All(const Table& table) {
    QStringList out;
    for (std::string_view sv : table) {
        out << Text(sv);
    }
    return out;
}

// "N - name" for each entry, numbered from `first`.
template <class Table> QStringList Numbered(const Table& table, int first) {
    QStringList out;
    int n = first;
    for (std::string_view sv : table) {
        out << QStringLiteral("%1 - %2").arg(n++).arg(Text(sv));
    }
    return out;
}

QStringList MonthsWithMeanings(const QString& separator) {
    QStringList out;
    for (size_t m = 0; m < kSlavicMonthNames.size(); ++m) {
        out << Text(kSlavicMonthNames[m]) + separator + Text(kSlavicMonthMeanings[m]);
    }
    return out;
}

// The Slavic date line for every month and weekday, with a two-digit day.
QStringList SlavicLines() {
    QStringList out;
    for (int m = 0; m < 9; ++m) {
        for (int w = 0; w < 9; ++w) {
            SlavicDate d{};
            d.day = 40;
            d.month = m;
            d.year = 7520;
            d.weekday = w;
            out << QString::fromStdString(SlavicDateLine(d, "от С.М.З.Х."));
        }
    }
    return out;
}

// The today line's two lines for every month and weekday of both reckonings.
QStringList TodayLines() {
    QStringList out = SlavicLines();
    for (int m = 1; m <= 12; ++m) {
        for (int w = 0; w < 7; ++w) {
            GregorianDate g{};
            g.day = 28;
            g.month = m;
            g.year = 2156;
            g.weekday = w;
            SlavicDate s{};
            s.day = 40;
            s.month = 0;
            s.weekday = 0;
            s.year = 7520;
            out << FormatTodayLine(Today{g, s}).split(QStringLiteral("\r\n")).last();
        }
    }
    return out;
}

QStringList HolidayNames(const CZvApp& app) {
    QStringList out;
    for (int i = 0; i < app.m_pHolidays->GetSize(); ++i) {
        out << app.m_pHolidays->GetAt(i)->m_strName;
    }
    return out;
}

QStringList CalendarCaptions() {
    QStringList out;
    for (const QString& line : MonthsWithMeanings(QStringLiteral(" - "))) {
        out << line << QStringLiteral("Лето 7520 от С.М.З.Х.");
    }
    return out;
}

// What a control can be given besides what it shows now: the lists' and
// read-only fields' longest texts, by template and control id.
std::map<std::pair<int, int>, QStringList> LongestTexts(const CZvApp& app) {
    const QStringList holidays = HolidayNames(app);
    return {
        {{102, 1031}, TodayLines()},
        {{104, CPage1Kalendar::kIdCaption}, CalendarCaptions()},
        {{103, 1035}, SlavicLines()},
        {{103, 1006}, Numbered(kYearNames, 1)},
        {{103, 1009}, Numbered(kYearImages, 1)},
        {{103, 1007}, All(kElements)},
        {{103, 1015}, All(kColours)},
        {{103, 1018}, MonthsWithMeanings(QStringLiteral(" - "))},
        {{103, 1008}, All(kChertogNames)},
        {{103, 1011}, All(kPatronGodNames)},
        {{103, 1010}, All(kSacredTrees)},
        {{103, 1012}, holidays},
        {{105, 1006}, holidays + MonthsWithMeanings(QStringLiteral(": "))},
        {{138, 1005}, holidays},
    };
}

// The style option a widget paints itself with (Qt keeps initStyleOption protected).
template <class W, class O> void InitOption(const W* w, O* option) {
    struct Open : W {
        using W::initStyleOption;
    };
    void (W::*init)(O*) const = &Open::initStyleOption;
    (w->*init)(option);
}

class FitCheck {
public:
    FitCheck(int templateId, const std::map<std::pair<int, int>, QStringList>& longest)
        : m_template(templateId), m_longest(longest) {}

    void Widget(QWidget* w) {
        if (auto* l = qobject_cast<QLabel*>(w)) {
            Label(l);
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            Button(b, QStyle::SE_PushButtonContents);
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            Button(c, QStyle::SE_CheckBoxContents);
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            Button(r, QStyle::SE_RadioButtonContents);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            LineEdit(e);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            PlainEdit(p);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            Combo(combo);
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            Tabs(tabs);
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            Header(header);
        }
    }

    const QStringList& Misfits() const { return m_misfits; }
    int Checked() const { return m_checked; }

private:
    QString Where(const QWidget* w) const {
        QString name = w->objectName();
        if (name.isEmpty()) {
            name = QString::fromLatin1(w->metaObject()->className());
        }
        return QStringLiteral("%1/%2").arg(m_template).arg(name);
    }

    QStringList Candidates(const QWidget* w, const QString& shown) const {
        QStringList texts{shown};
        bool ok = false;
        const int id = w->objectName().mid(2).toInt(&ok);
        if (ok && w->objectName().startsWith(QLatin1String("id"))) {
            const auto it = m_longest.find({m_template, id});
            if (it != m_longest.end()) {
                texts += it->second;
            }
        }
        return texts;
    }

    // Each line of text within room.width(), all lines within room.height().
    void Lines(const QWidget* w, const QFontMetricsF& fm, const QString& text, const QRectF& room,
               qreal lineHeight = -1) {
        ++m_checked;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const qreal need = fm.horizontalAdvance(line);
            if (need > room.width()) {
                m_misfits << QStringLiteral("%1: \"%2\" needs %3 px across, has %4")
                                 .arg(Where(w), line)
                                 .arg(need, 0, 'f', 2)
                                 .arg(room.width(), 0, 'f', 2);
            }
        }
        const qreal tall = lines.size() * (lineHeight > 0 ? lineHeight : fm.height());
        if (tall > room.height() + 0.01) {
            m_misfits << QStringLiteral("%1: \"%2\" needs %3 px down, has %4")
                             .arg(Where(w), text)
                             .arg(tall, 0, 'f', 2)
                             .arg(room.height(), 0, 'f', 2);
        }
    }

    void Label(QLabel* l) {
        if (!l->pixmap().isNull() || l->text().trimmed().isEmpty()) {
            return;
        }
        const QFontMetricsF fm(l->font(), l);
        const int m = l->margin();
        const QRectF room = QRectF(l->contentsRect()).adjusted(m, m, -m, -m);
        const QString shown = l->buddy() ? StripMnemonic(l->text()) : l->text();
        for (const QString& text : Candidates(l, shown)) {
            if (l->wordWrap()) {
                ++m_checked;
                const QRectF need = fm.boundingRect(QRectF(0, 0, room.width(), 1e6), Qt::TextWordWrap, text);
                if (need.height() > room.height() || need.width() > room.width()) {
                    m_misfits << QStringLiteral("%1: \"%2\" wraps to %3 x %4 px, has %5 x %6")
                                     .arg(Where(l), text)
                                     .arg(need.width())
                                     .arg(need.height())
                                     .arg(room.width())
                                     .arg(room.height());
                }
            } else {
                Lines(l, fm, text, room);
            }
        }
    }

    template <class B> void Button(B* b, QStyle::SubElement contents) {
        if (b->text().trimmed().isEmpty()) {
            return;
        }
        QStyleOptionButton opt;
        InitOption(b, &opt);
        const QRectF room = b->style()->subElementRect(contents, &opt, b);
        Lines(b, QFontMetricsF(b->font(), b), StripMnemonic(b->text()), room);
    }

    void LineEdit(QLineEdit* e) {
        QStyleOptionFrame opt;
        InitOption(e, &opt);
        // The style's text area less the edit's own two pixels each side.
        QRectF room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        room = room.marginsRemoved(QMarginsF(e->textMargins())).adjusted(2, 0, -2, 0);
        const QFontMetricsF fm(e->font(), e);
        for (const QString& text : Candidates(e, e->text())) {
            Lines(e, fm, text, room);
        }
    }

    void PlainEdit(QPlainTextEdit* p) {
        const qreal margin = p->document()->documentMargin();
        const QRectF room = QRectF(p->viewport()->rect()).adjusted(margin, margin, -margin, -margin);
        const QFontMetricsF fm(p->font(), p);
        for (const QString& text : Candidates(p, p->toPlainText())) {
            if (p->lineWrapMode() == QPlainTextEdit::NoWrap) {
                Lines(p, fm, text, room, fm.lineSpacing());
            } else if (room.height() < 4 * fm.lineSpacing()) {
                // A one-line wrapping field must hold its texts on its lines.
                ++m_checked;
                const QRectF need = fm.boundingRect(QRectF(0, 0, room.width(), 1e6), Qt::TextWordWrap, text);
                const int lines = qMax(1, qRound(need.height() / fm.lineSpacing()));
                if (lines * fm.lineSpacing() > room.height() + 0.01) {
                    m_misfits << QStringLiteral("%1: \"%2\" wraps to %3 lines, room for %4")
                                     .arg(Where(p), text)
                                     .arg(lines)
                                     .arg(int(room.height() / fm.lineSpacing()));
                }
            }
        }
    }

    void Combo(QComboBox* c) {
        QStyleOptionComboBox opt;
        InitOption(c, &opt);
        const QRectF room =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        const QFontMetricsF fm(c->font(), c);
        QStringList items;
        for (int i = 0; i < c->count(); ++i) {
            items << c->itemText(i);
        }
        for (const QString& text : Candidates(c, c->currentText()) + items) {
            Lines(c, fm, text, room);
        }
        // The open list shows whole entries too. Its items are at least some
        // minimum wide, so their margins are read off an entry wider than that.
        c->showPopup();
        QAbstractItemView* view = c->view();
        QStyleOptionViewItem item;
        item.initFrom(view);
        item.font = view->font();
        const QString wide(200, QLatin1Char('m'));
        c->addItem(wide);
        const QModelIndex last = view->model()->index(c->count() - 1, c->modelColumn());
        const qreal margins = view->itemDelegate()->sizeHint(item, last).width() -
                              QFontMetricsF(view->font(), view).horizontalAdvance(wide);
        c->removeItem(c->count() - 1);
        const QFontMetricsF itemMetrics(view->font(), view);
        for (const QString& text : items) {
            ++m_checked;
            const qreal need = itemMetrics.horizontalAdvance(text) + margins;
            if (need > view->viewport()->width()) {
                m_misfits << QStringLiteral("%1: \"%2\" in the open list needs %3 px across, has %4")
                                 .arg(Where(c), text)
                                 .arg(need, 0, 'f', 2)
                                 .arg(view->viewport()->width());
            }
        }
        c->hidePopup();
    }

    void Tabs(QTabBar* bar) {
        const QFontMetricsF fm(bar->font(), bar);
        const int pad = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            const QRectF room = QRectF(bar->tabRect(i)).adjusted(pad / 2.0, 0, -pad / 2.0, 0);
            Lines(bar, fm, StripMnemonic(bar->tabText(i)), room);
        }
    }

    void Header(QHeaderView* h) {
        const QFontMetricsF fm(h->font(), h);
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int s = 0; s < h->count(); ++s) {
            const QString text = h->model()->headerData(s, h->orientation()).toString();
            const QRectF room(0, 0, h->sectionSize(s) - 2 * margin, h->height());
            Lines(h, fm, text, room);
        }
    }

    int m_template;
    const std::map<std::pair<int, int>, QStringList>& m_longest;
    QStringList m_misfits;
    int m_checked = 0;
};

// The widgets that belong to `w` itself and not to another of the windows.
std::vector<QWidget*> OwnWidgets(const ShownWindow& w, const std::vector<ShownWindow>& all) {
    std::vector<QWidget*> out;
    for (QWidget* child : w.widget->findChildren<QWidget*>()) {
        bool foreign = false;
        for (const ShownWindow& other : all) {
            if (other.widget != w.widget && w.widget->isAncestorOf(other.widget) &&
                (other.widget == child || other.widget->isAncestorOf(child))) {
                foreign = true;
            }
        }
        if (!foreign && child->isVisibleTo(w.widget->window())) {
            out.push_back(child);
        }
    }
    return out;
}

} // namespace

TEST(Layout, EveryTextFitsItsRoom) {
    ProgramWindows windows;
    const qreal dpr = windows.Main().devicePixelRatioF();
    const auto longest = LongestTexts(windows.App());
    const std::vector<ShownWindow> all = windows.All();
    for (const ShownWindow& w : all) {
        if (w.templateId != 102 && w.templateId != 137 && w.templateId != 100 && w.templateId != 138) {
            // A page is measured while it is the current one.
            for (int page : {CZvDlg::kCalendar, CZvDlg::kHolidays, CZvDlg::kConversion}) {
                if (windows.Main().PageWidget(page) == w.widget) {
                    windows.ShowPage(page);
                }
            }
        }
        FitCheck check(w.templateId, longest);
        for (QWidget* child : OwnWidgets(w, all)) {
            check.Widget(child);
        }
        if (w.templateId == 103) {
            // The page converts from the Slavic reckoning too, with lists and
            // labels of its own: those are measured as well.
            auto* fromSlavic = FindControl<QRadioButton>(w.widget, 1061);
            auto* fromGregorian = FindControl<QRadioButton>(w.widget, 1060);
            if (fromSlavic && fromGregorian) {
                fromSlavic->click();
                for (QWidget* child : OwnWidgets(w, all)) {
                    check.Widget(child);
                }
                fromGregorian->click();
            }
        }
        EXPECT_GT(check.Checked(), 0) << w.templateId;
        EXPECT_TRUE(check.Misfits().isEmpty())
            << "template " << w.templateId << " at device pixel ratio " << dpr << ", face "
            << qPrintable(w.widget->font().family()) << ":\n"
            << qPrintable(check.Misfits().join(QLatin1Char('\n')));
    }
}

namespace {
// A control that takes the mouse: a button or check box of any kind, or a
// label in link mode.
bool TakesClicks(QWidget* w) {
    if (auto* label = qobject_cast<CLabel*>(w)) {
        return label->IsLink();
    }
    return qobject_cast<QAbstractButton*>(w) != nullptr;
}

QString Name(int templateId, const QWidget* w) {
    QString name = w->objectName();
    if (const QWidget* parent = w->parentWidget(); parent &&
                                                   !parent->objectName().startsWith(QLatin1String("id")) &&
                                                   qobject_cast<const CUpDownArrows*>(parent)) {
        name = parent->objectName() + QLatin1Char('.') + name;
    }
    return QStringLiteral("%1/%2").arg(templateId).arg(name);
}
} // namespace

TEST(Layout, EveryControlTakesAClickAtItsCentre) {
    ProgramWindows windows;
    int printDialogs = 0;
    int urls = 0;
    int updateChecks = 0;
    const PrintDialogHook oldPrint = SetZvPrintDialogHook([&](QWidget*, QPrinter&) {
        ++printDialogs;
        return false;
    });
    const OpenUrlHook oldUrl = SetZvOpenUrlHook([&](const QUrl&) {
        ++urls;
        return true;
    });
    windows.Options().GeneralPage()->SetUpdateCheckRunner([&](QWidget*) { ++updateChecks; });
    // The options and About buttons run their dialogs modally, and "&Выход"
    // ends the program: those three are only hit-tested.
    const QStringList notClicked{QStringLiteral("102/id1012"), QStringLiteral("102/id1029"),
                                 QStringLiteral("102/id1")};

    const std::vector<ShownWindow> all = windows.All();
    int clicked = 0;
    for (const ShownWindow& w : all) {
        windows.Front(w.widget->window());
        for (int page : {CZvDlg::kCalendar, CZvDlg::kHolidays, CZvDlg::kConversion}) {
            if (windows.Main().PageWidget(page) == w.widget) {
                windows.ShowPage(page);
            }
        }
        std::vector<QWidget*> controls = OwnWidgets(w, all);
        // Radio buttons change what a page shows, so they come last.
        std::stable_partition(controls.begin(), controls.end(),
                              [](QWidget* c) { return qobject_cast<QRadioButton*>(c) == nullptr; });
        for (QWidget* c : controls) {
            if (!TakesClicks(c) || !c->isEnabled() || !c->isVisible()) {
                continue;
            }
            const QString name = Name(w.templateId, c);
            SCOPED_TRACE(name.toStdString());
            const QPoint centre = c->mapToGlobal(c->rect().center());
            const QWidget* under = QApplication::widgetAt(centre);
            EXPECT_EQ(under, c) << "under the centre lies "
                                << (under ? qPrintable(under->objectName() + QLatin1Char(' ') +
                                                       QString::fromLatin1(under->metaObject()->className()))
                                          : "nothing");
            if (notClicked.contains(name)) {
                continue;
            }
            auto* box = qobject_cast<QCheckBox*>(c);
            const bool wasChecked = box && box->isChecked();
            auto* label = qobject_cast<CLabel*>(c);
            QSignalSpy spy(c, label ? SIGNAL(clicked(int)) : SIGNAL(clicked(bool)));
            QWindow* window = c->window()->windowHandle();
            ASSERT_NE(window, nullptr);
            QList<QWidget*> shownBefore;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible()) {
                    shownBefore << top;
                }
            }
            // Through the window, as the pointer's click arrives: the window
            // finds the widget under the point itself.
            QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(centre));
            EXPECT_EQ(spy.count(), 1);
            if (box) {
                EXPECT_NE(box->isChecked(), wasChecked);
                QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(centre));
                EXPECT_EQ(box->isChecked(), wasChecked);
            }
            ++clicked;
            // What a click opened goes away again, so it covers nothing that follows.
            if (auto* calendar =
                    qobject_cast<CPage1Kalendar*>(windows.Main().PageWidget(CZvDlg::kCalendar))) {
                if (label && calendar->isAncestorOf(label)) {
                    EXPECT_NE(calendar->Popup(), nullptr);
                }
                calendar->CloseHolidayPopup();
            }
            if (QDialog* help = windows.Main().HelpWindow().Window()) {
                help->hide();
            }
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && !shownBefore.contains(top)) {
                    top->hide(); // a dialog the click opened (the holiday export)
                }
            }
            // OK and Cancel close their dialog; it comes back for the next control.
            if (!c->window()->isVisible()) {
                windows.Front(c->window());
            }
        }
    }
    // The fast and book buttons, the day labels with holidays, both "&Печать",
    // the compute button, the spinners' arrows, the link and the boxes.
    EXPECT_GE(clicked, 40);
    EXPECT_EQ(printDialogs, 2);
    EXPECT_EQ(urls, 1);
    EXPECT_EQ(updateChecks, 1);
    EXPECT_TRUE(windows.Messages().empty());
    SetZvPrintDialogHook(oldPrint);
    SetZvOpenUrlHook(oldUrl);
}

namespace {
// The part of a picture label's pixmap that is not transparent, in its
// parent's coordinates.
QRect DrawnPart(const QLabel* label) {
    const QPixmap pixmap = label->pixmap();
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QRect opaque;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                opaque |= QRect(x, y, 1, 1);
            }
        }
    }
    const qreal dpr = pixmap.devicePixelRatio();
    const QRect placed = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                             pixmap.deviceIndependentSize().toSize(), label->contentsRect());
    const QRectF drawn(placed.left() + opaque.left() / dpr, placed.top() + opaque.top() / dpr,
                       opaque.width() / dpr, opaque.height() / dpr);
    return drawn.toAlignedRect().adjusted(1, 1, -1, -1).translated(label->pos()); // a pixel of antialiasing
}
} // namespace

TEST(Layout, NoControlCoversAPicture) {
    ProgramWindows windows;
    int pictures = 0;
    for (const ShownWindow& w : windows.All()) {
        for (QWidget* child : OwnWidgets(w, windows.All())) {
            auto* label = qobject_cast<QLabel*>(child);
            if (!label || label->pixmap().isNull() || !label->isVisible()) {
                continue;
            }
            ++pictures;
            const QRect drawn = DrawnPart(label);
            // A control above it would hide part of it, one below would show through it.
            for (QObject* sibling : label->parentWidget()->children()) {
                auto* other = qobject_cast<QWidget*>(sibling);
                if (other && other != label && other->isVisible() && other->geometry().intersects(drawn)) {
                    ADD_FAILURE() << "template " << w.templateId << ": picture "
                                  << qPrintable(label->objectName()) << " at " << drawn.top() << ".."
                                  << drawn.bottom() << " overlaps " << qPrintable(other->objectName())
                                  << " at " << other->geometry().top() << ".." << other->geometry().bottom();
                }
            }
        }
    }
    EXPECT_GT(pictures, 0);
}

// A picture drawn also at twice its size is shown from that drawing on a
// screen of a higher pixel ratio, at the same size on the screen.
TEST(Layout, PicturesAreSharpOnDenseScreens) {
    ProgramWindows windows;
    const qreal ratio = qGuiApp->devicePixelRatio();
    int dense = 0;
    for (const ShownWindow& w : windows.All()) {
        for (QWidget* child : OwnWidgets(w, windows.All())) {
            auto* label = qobject_cast<QLabel*>(child);
            if (!label || label->pixmap().isNull() || label->pixmap().devicePixelRatio() == 1.0) {
                continue;
            }
            // Icons are drawn at every ratio by their own QIcon; the pictures
            // here are the templates' bitmaps.
            if (label->pixmap().deviceIndependentSize().width() <= 32) {
                continue;
            }
            ++dense;
            EXPECT_EQ(label->pixmap().deviceIndependentSize().toSize(), QSize(154, 302))
                << "template " << w.templateId;
        }
    }
    // The About box's picture is the one drawn twice.
    EXPECT_EQ(dense, ratio > 1.0 ? 1 : 0);
}

namespace {
// Which of a framed control's four lines are missing from what the screen
// shows of it, in device pixels: a side counts when one of its two outermost
// rows or columns is ink along nine tenths of its length.
QStringList MissingFrameLines(QWidget* control) {
    const QImage shot = control->window()->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    const QRect logical(control->mapTo(control->window(), QPoint(0, 0)), control->size());
    const QRect r(qRound(logical.left() * dpr), qRound(logical.top() * dpr), qRound(logical.width() * dpr),
                  qRound(logical.height() * dpr));
    const auto ink = [&shot](int x, int y) { return qGray(shot.pixel(x, y)) < 215; };
    const auto lineAt = [&](bool vertical, int at) {
        const int from = (vertical ? r.top() : r.left()) + 4;
        const int to = (vertical ? r.bottom() : r.right()) - 4;
        int inked = 0;
        for (int i = from; i <= to; ++i) {
            inked += (vertical ? ink(at, i) : ink(i, at)) ? 1 : 0;
        }
        return inked * 10 >= (to - from + 1) * 9;
    };
    QStringList missing;
    if (!lineAt(true, r.left()) && !lineAt(true, r.left() + 1)) {
        missing << QStringLiteral("left");
    }
    if (!lineAt(false, r.top()) && !lineAt(false, r.top() + 1)) {
        missing << QStringLiteral("top");
    }
    if (!lineAt(true, r.right()) && !lineAt(true, r.right() - 1)) {
        missing << QStringLiteral("right");
    }
    if (!lineAt(false, r.bottom()) && !lineAt(false, r.bottom() - 1)) {
        missing << QStringLiteral("bottom");
    }
    return missing;
}
} // namespace

// Every framed field and list shows all four lines of its frame, at every
// pixel ratio: the holiday list, its description and the today line among them.
TEST(Layout, FramedFieldsAndListsShowTheirWholeFrame) {
    ProgramWindows windows;
    const std::pair<int, int> pages[] = {
        {104, CZvDlg::kCalendar}, {105, CZvDlg::kHolidays}, {103, CZvDlg::kConversion}};
    std::vector<QString> checked;
    const std::vector<ShownWindow> all = windows.All();
    for (const ShownWindow& w : all) {
        for (const auto& [templateId, page] : pages) {
            if (templateId == w.templateId) {
                windows.ShowPage(page);
            }
        }
        windows.Front(w.widget->window());
        for (QWidget* child : OwnWidgets(w, all)) {
            auto* area = qobject_cast<QAbstractScrollArea*>(child);
            if (!area || area->frameShape() == QFrame::NoFrame || !area->isVisible() ||
                area->objectName().isEmpty()) {
                continue;
            }
            checked.push_back(area->objectName());
            EXPECT_EQ(MissingFrameLines(area).join(QLatin1Char(' ')).toStdString(), "")
                << "template " << w.templateId << ": " << qPrintable(area->objectName());
        }
    }
    for (const char* name : {"id1031", "id1028", "id1005"}) {
        EXPECT_NE(std::find(checked.begin(), checked.end(), QString::fromLatin1(name)), checked.end())
            << name;
    }
}
