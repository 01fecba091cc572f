#include "DialogTemplate.h"

#include "ZvFonts.h"
#include "ZvHooks.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionMenuItem>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTreeWidget>

const DialogControl* DialogTemplate::Find(int controlId) const {
    for (const DialogControl& c : controls) {
        if (c.id == controlId) {
            return &c;
        }
    }
    return nullptr;
}

bool ParseDialogTemplate(const QByteArray& json, DialogTemplate& out) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return false;
    }
    const QJsonObject o = doc.object();
    DialogTemplate t;
    t.id = o.value("id").toInt();
    t.caption = o.value("caption").toString();
    t.fontFace = o.value("font").toString(t.fontFace);
    t.pointSize = o.value("pointSize").toInt(t.pointSize);
    t.width = o.value("width").toInt();
    t.height = o.value("height").toInt();
    t.resizable = o.value("resizable").toBool(false);
    if (t.width <= 0 || t.height <= 0) {
        return false;
    }
    for (const QJsonValue& v : o.value("controls").toArray()) {
        const QJsonObject c = v.toObject();
        DialogControl dc;
        dc.id = c.value("id").toInt(-1);
        dc.kind = c.value("kind").toString();
        dc.text = c.value("text").toString();
        dc.x = c.value("x").toInt();
        dc.y = c.value("y").toInt();
        dc.w = c.value("w").toInt();
        dc.h = c.value("h").toInt();
        dc.buddy = c.value("buddy").toInt(-1);
        for (const QJsonValue& f : c.value("flags").toArray()) {
            dc.flags << f.toString();
        }
        if (dc.kind.isEmpty()) {
            return false;
        }
        t.controls.push_back(dc);
    }
    out = std::move(t);
    return true;
}

bool LoadDialogTemplate(int id, DialogTemplate& out) {
    // The templates are compiled in and never change: each is parsed once
    // (the calendar page's is read both to open its faces and to build it).
    static QHash<int, DialogTemplate> parsed;
    if (const auto it = parsed.constFind(id); it != parsed.constEnd()) {
        out = *it;
        return true;
    }
    QFile file(QStringLiteral(":/dialogs/%1.json").arg(id));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    if (!ParseDialogTemplate(file.readAll(), out)) {
        return false;
    }
    parsed.insert(id, out);
    return true;
}

QFont ZvDialogFont(const QString& face, int pointSize) {
    const bool shellFace = face.startsWith(QLatin1String("MS Shell Dlg"), Qt::CaseInsensitive);
    if (ZvHasDialogFace()) {
        // The layouts' own face, in pixels as the layouts are: 8 pt on the
        // 96-dpi screen the dialog units were measured on is 11 pixels.
#if defined(Q_OS_WIN)
        const QString shell = QStringLiteral("MS Shell Dlg 2"); // the system's alias of Tahoma
#else
        const QString shell = QStringLiteral("Tahoma"); // what ZvInstallFonts lets the alias mean
#endif
        QFont f(shellFace ? shell : face);
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize((pointSize * 96 + 36) / 72);
        return f;
    }
    QFont f = QApplication::font();
    if (!shellFace) {
        f.setFamily(face);
        f.setStyleHint(QFont::SansSerif);
    }
    f.setPointSize(pointSize);
    // Without Tahoma the platform's sans face stands in. The layouts are
    // measured in dialog units of a face whose average Latin letter is 6 px
    // wide at 8 pt; a wider substitute (DejaVu Sans is about 6.8 px) would cut
    // texts off at their right edges, so it is narrowed to that width; a face
    // as narrow or narrower is left alone.
    const double average = QFontMetricsF(f).horizontalAdvance(
                               QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                           52.0;
    const double wanted = 6.0 * pointSize / 8.0;
    if (average > wanted)
        f.setStretch(std::max(80, int(100.0 * wanted / average)));
    return f;
}

QFont ZvNamedFont(const QString& face, int pixelSize, bool bold) {
    ZvHasDialogFace(); // not before Tahoma is registered
    QFont f(face);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void KeepFrameWhole(QAbstractScrollArea* area) {
    // The area paints its own background under its frame, and the view inside
    // paints none: at a fractional pixel ratio the view's rounded rectangle
    // would otherwise cover the frame's top and right lines.
    area->setBackgroundRole(area->viewport()->backgroundRole());
    area->setAutoFillBackground(true);
    area->viewport()->setAutoFillBackground(false);
}

namespace {

// Moves a framed control's frame lines out onto whole device pixels each time
// it is shown: at a pixel ratio of 1.5 a line on an odd coordinate of its
// window falls between two pixels, and what lies inside the frame covers it.
class WholePixelFrames : public QObject {
public:
    static WholePixelFrames& Instance() {
        static WholePixelFrames* instance = new WholePixelFrames(qApp);
        return *instance;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* w = qobject_cast<QWidget*>(watched); w && !w->isWindow()) {
                Snap(w);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;

    static void Snap(QWidget* w) {
        const qreal ratio = w->devicePixelRatioF();
        if (ratio == std::floor(ratio)) {
            return;
        }
        // Edges are measured from the window, whose own corner is a whole pixel.
        const QPoint origin = w->parentWidget()->mapTo(w->window(), QPoint(0, 0));
        const auto whole = [ratio](int v) { return std::abs(v * ratio - std::round(v * ratio)) < 0.01; };
        const auto outward = [&whole](int v, int step) {
            for (int d = 0; d < 4; ++d) {
                if (whole(v + d * step)) {
                    return v + d * step;
                }
            }
            return v;
        };
        const QRect g = w->geometry();
        const int left = outward(origin.x() + g.left(), -1) - origin.x();
        const int top = outward(origin.y() + g.top(), -1) - origin.y();
        // The right and bottom lines are the last column and row: they too
        // begin on a whole pixel, or what lies inside covers them.
        const int right = outward(origin.x() + g.left() + g.width() - 1, +1) + 1 - origin.x();
        const int bottom = outward(origin.y() + g.top() + g.height() - 1, +1) + 1 - origin.y();
        const QRect snapped(left, top, right - left, bottom - top);
        if (snapped != g) {
            w->setGeometry(snapped);
        }
    }
};

} // namespace

void KeepFrameOnWholePixels(QWidget* control) {
    if (qApp) {
        control->installEventFilter(&WholePixelFrames::Instance());
    }
}

QString ControlName(int id) {
    return QStringLiteral("id%1").arg(id);
}

QString StripMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

int MenuRowHeight(const QWidget* w, const QFont& font, const QString& text) {
    QStyleOptionMenuItem menu;
    menu.initFrom(w);
    menu.menuItemType = QStyleOptionMenuItem::Normal;
    menu.text = text;
    menu.font = font;
    menu.fontMetrics = QFontMetrics(font);
    const QSize contents(menu.fontMetrics.horizontalAdvance(text), menu.fontMetrics.height());
    return w->style()->sizeFromContents(QStyle::CT_MenuItem, &menu, contents, w).height();
}

namespace {

// A picture drawn also at twice its size ("135@2x.png") shows that drawing on
// screens of a higher pixel ratio, so that it stays sharp there.
QPixmap DialogPicture(const QString& path) {
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0 && path.endsWith(QLatin1String(".png"))) {
        QString dense = path;
        dense.insert(dense.size() - 4, QLatin1String("@2x"));
        QPixmap pixmap = ZvPicture(dense);
        if (!pixmap.isNull()) {
            pixmap.setDevicePixelRatio(2.0);
            return pixmap;
        }
    }
    return ZvPicture(path);
}
// A drop-down list whose long lists (the 289 years) open as twenty rows that
// scroll, as on Windows, in every style: styles that open a menu instead
// (Fusion, macOS) would fill the screen's height with it. The style sheet that
// says so is set when the list first opens, so starting the program pays nothing.
class DropDownList : public QComboBox {
    // Each row as high as the style makes an entry of a drop-down menu.
    class ListRows : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
            QSize size = QStyledItemDelegate::sizeHint(option, index);
            const QWidget* w = option.widget;
            if (!w) {
                return size;
            }
            size.setHeight(qMax(size.height(), MenuRowHeight(w, option.font, index.data().toString())));
            return size;
        }
    };

public:
    explicit DropDownList(QWidget* parent) : QComboBox(parent) { setMaxVisibleItems(20); }
    static constexpr const char* kWholeEntriesProperty = "zvWholeEntries";

    void showPopup() override {
        if (property(kWholeEntriesProperty).toBool() && !m_wholeEntriesSized) {
            // Measured at the first opening, as the list then first is made,
            // and before it takes the style sheet and font below.
            m_wholeEntriesSized = true;
            view()->setMinimumWidth(view()->sizeHintForColumn(0) + 24);
        }
        if (styleSheet().isEmpty()) {
            setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
        }
        // The open list is a window of its own, which the dialog's font does not reach.
        view()->setFont(font());
        // Its scroll bar says that the years go on past the twenty rows shown
        // (the list was made while the style still opened a menu, without one).
        view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Rows as the style spaces a list's rows: the combo box's own rows
        // for a list that scrolls are set close together. (The style sheet
        // gives the combo box its own rows back, so this comes after it.)
        if (!dynamic_cast<ListRows*>(itemDelegate())) {
            setItemDelegate(new ListRows(this));
        }
        QComboBox::showPopup();
        // The chosen entry whole in view, with its neighbours about it, not
        // cut by the list's lower edge.
        view()->scrollTo(view()->currentIndex(), QAbstractItemView::PositionAtCenter);
    }

private:
    bool m_wholeEntriesSized = false;
};
} // namespace

void ZvOpenListShowsWholeEntries(QComboBox* combo) {
    if (combo) {
        combo->setProperty(DropDownList::kWholeEntriesProperty, true);
    }
}

void SetUpStaticText(QLabel* l, const DialogControl& c) {
    Qt::Alignment a = Qt::AlignTop;
    a |= c.Has("right") ? Qt::AlignRight : c.Has("center") ? Qt::AlignHCenter : Qt::AlignLeft;
    l->setAlignment(a);
    l->setWordWrap(c.Has("wrap"));
    l->setText(c.buddy >= 0 ? c.text : StripMnemonic(c.text));
}

static QWidget* MakeDefaultControl(const DialogControl& c, QWidget* parent) {
    const QString& k = c.kind;
    if (k == QLatin1String("button")) {
        auto* b = new QPushButton(c.text, parent);
        b->setDefault(c.Has("default"));
        return b;
    }
    if (k == QLatin1String("checkbox")) {
        return new QCheckBox(c.text, parent);
    }
    if (k == QLatin1String("radio")) {
        return new QRadioButton(c.text, parent);
    }
    if (k == QLatin1String("group")) {
        return new QGroupBox(StripMnemonic(c.text), parent);
    }
    if (k == QLatin1String("edit")) {
        if (c.Has("multiline")) {
            auto* e = new QPlainTextEdit(c.text, parent);
            e->setReadOnly(c.Has("readonly"));
            e->setLineWrapMode(QPlainTextEdit::NoWrap);
            e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            e->document()->setDocumentMargin(1);
            KeepFrameWhole(e);
            return e;
        }
        auto* e = new QLineEdit(c.text, parent);
        e->setReadOnly(c.Has("readonly"));
        return e;
    }
    if (k == QLatin1String("text")) {
        auto* l = new QLabel(parent);
        SetUpStaticText(l, c);
        return l;
    }
    if (k == QLatin1String("frame")) {
        auto* f = new QFrame(parent);
        f->setFrameShape(c.Has("border") ? QFrame::Box : QFrame::NoFrame);
        return f;
    }
    if (k == QLatin1String("vline") || k == QLatin1String("hline")) {
        auto* f = new QFrame(parent);
        f->setFrameShape(k == QLatin1String("vline") ? QFrame::VLine : QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    }
    if (k == QLatin1String("combo")) {
        return new DropDownList(parent);
    }
    if (k == QLatin1String("spin")) {
        return new QSpinBox(parent);
    }
    if (k == QLatin1String("listview")) {
        auto* t = new QTreeWidget(parent);
        t->setRootIsDecorated(false);
        t->setUniformRowHeights(true);
        return t;
    }
    if (k == QLatin1String("picture")) {
        auto* l = new QLabel(parent);
        l->setPixmap(DialogPicture(c.text));
        return l;
    }
    return new QWidget(parent);
}

QString AccessibleLabelText(const QString& text) {
    QString name = StripMnemonic(text).simplified();
    while (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name.trimmed();
}

// Without Tahoma the stand-in face, narrowed as it is, can still need more
// room than a control's template width: a text or box then grows,
// from the side its alignment keeps, as far as the dialog's edges allow.
static void GrowToText(QWidget* w, const DialogControl& c, const QSize& dialog) {
    const bool text = c.kind == QLatin1String("text") && !c.Has("wrap") && qobject_cast<QLabel*>(w);
    // Push buttons are left alone: their size hints carry padding their texts do not need.
    const bool button = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
    if ((!text && !button) || c.text.trimmed().isEmpty()) {
        return;
    }
    const int need = w->sizeHint().width();
    QRect r = w->geometry();
    if (need <= r.width()) {
        return;
    }
    const int extra = need - r.width();
    if (text && c.Has("right")) {
        r.setLeft(std::max(0, r.left() - extra));
    } else if (text && c.Has("center")) {
        r.adjust(-extra / 2, 0, extra - extra / 2, 0);
        r.moveLeft(std::clamp(r.left(), 0, std::max(0, dialog.width() - r.width())));
    } else {
        r.setRight(std::min(dialog.width() - 1, r.left() + need - 1));
    }
    w->setGeometry(r);
}

void BuildDialog(QWidget* dialog, const DialogTemplate& tmpl, const ControlFactory& factory) {
    dialog->setFont(ZvDialogFont(tmpl.fontFace, tmpl.pointSize));
    if (tmpl.resizable) {
        dialog->resize(tmpl.PixelSize());
    } else {
        dialog->setFixedSize(tmpl.PixelSize());
    }
    if (dialog->isWindow() && !tmpl.caption.isEmpty()) {
        dialog->setWindowTitle(tmpl.caption);
    }
    std::vector<std::pair<QLabel*, int>> buddies;
    const DialogControl* previous = nullptr;
    QWidget* previousWidget = nullptr;
    for (const DialogControl& c : tmpl.controls) {
        QWidget* w = factory ? factory(c, dialog) : nullptr;
        if (!w) {
            w = MakeDefaultControl(c, dialog);
        } else if (w->parentWidget() != dialog) {
            w->setParent(dialog);
        }
        if (c.id >= 0) {
            w->setObjectName(ControlName(c.id));
        }
        QRect r = c.PixelRect();
        if (c.kind == QLatin1String("combo")) {
            // A combo's template height includes its drop-down list.
            r.setHeight(w->sizeHint().height());
        }
        w->setGeometry(r);
        if (!ZvHasDialogFace()) {
            GrowToText(w, c, tmpl.PixelSize());
        }
        w->setEnabled(!c.Has("disabled"));
        if (c.Has("notabstop")) {
            w->setFocusPolicy(Qt::ClickFocus);
        }
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w);
            area && area->frameShape() != QFrame::NoFrame) {
            KeepFrameOnWholePixels(area);
        }
        w->setVisible(!c.Has("hidden"));
        if (auto* l = qobject_cast<QLabel*>(w); l && c.buddy >= 0) {
            buddies.emplace_back(l, c.buddy);
        }
        // A field is known by the text just before it, as screen readers on
        // Windows name it: its name, and on Linux its label relation.
        if (previous && previous->kind == QLatin1String("text") && previous->buddy < 0 &&
            (c.kind == QLatin1String("edit") || c.kind == QLatin1String("combo") ||
             c.kind == QLatin1String("listview"))) {
            if (w->accessibleName().isEmpty()) {
                w->setAccessibleName(AccessibleLabelText(previous->text));
            }
            if (auto* label = qobject_cast<QLabel*>(previousWidget); label && !label->buddy()) {
                label->setBuddy(w);
            }
        }
        previous = &c;
        previousWidget = w;
        if ((c.kind == QLatin1String("text") || c.kind == QLatin1String("picture")) &&
            w->metaObject() == &QLabel::staticMetaObject) {
            // A static text or picture takes no clicks: a control it overlaps
            // (a label's empty left part over a button beside it) gets them.
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    for (auto& [label, buddyId] : buddies) {
        QWidget* field = FindControl(dialog, buddyId);
        label->setBuddy(field);
        // A field its label names, wherever the label stands in the template.
        if (field && field->accessibleName().isEmpty() && qobject_cast<QComboBox*>(field)) {
            field->setAccessibleName(AccessibleLabelText(label->text()));
        }
    }
    ZvNameCombosByTheirLabels();
}

namespace {

// Qt names a combo box on Linux by its current entry, so a screen reader
// says the entry and never what the list is for. A combo box given a name of
// its own here is spoken by that name, with its entry as its value and as
// its text.
class NamedComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit NamedComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? Combo()->currentText() : QAccessibleWidget::text(t);
    }
    // The open list, as Qt's own combo box has it.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == Combo()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        const QAbstractItemView* view = Combo()->findChild<QAbstractItemView*>();
        s.expanded = view && view->isVisible();
        return s;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction(), setFocusAction()}; }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (state().expanded) {
                Combo()->hidePopup();
            } else {
                Combo()->showPopup();
            }
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    // The entry as a read-only text.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Combo()->currentText().mid(start, end - start); }
    int characterCount() const override { return int(Combo()->currentText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* NamedComboFactory(const QString& className, QObject* object) {
    auto* combo = qobject_cast<QComboBox*>(object);
    if (className == QLatin1String("QComboBox") && combo && !combo->isEditable() &&
        !combo->accessibleName().isEmpty()) {
        return new NamedComboAccessible(combo);
    }
    return nullptr;
}

} // namespace

void ZvNameCombosByTheirLabels() {
    static const bool installed = [] {
        QAccessible::installFactory(NamedComboFactory);
        return true;
    }();
    (void)installed;
}
