// Dialog templates kept as data and the builder that turns them into widgets.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

// The ids every dialog's OK (or only closing) button and Cancel button have.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// Dialog units to pixels at the classic 96-dpi base units (6 x 13 pixels).
constexpr int DluX(int x) {
    return x * 3 / 2;
}
constexpr int DluY(int y) {
    return y * 13 / 8;
}
inline QRect DluRect(int x, int y, int w, int h) {
    return QRect(DluX(x), DluY(y), DluX(w), DluY(h));
}
inline QSize DluSize(int w, int h) {
    return QSize(DluX(w), DluY(h));
}

struct DialogControl {
    int id = -1;
    QString kind;
    QString text;
    int x = 0, y = 0, w = 0, h = 0;
    QStringList flags;
    int buddy = -1;

    bool Has(const QString& flag) const { return flags.contains(flag); }
    QRect PixelRect() const { return DluRect(x, y, w, h); }
};

struct DialogTemplate {
    int id = 0;
    QString caption;
    QString fontFace = QStringLiteral("MS Shell Dlg");
    int pointSize = 8;
    int width = 0, height = 0;
    bool resizable = false;
    std::vector<DialogControl> controls;

    QSize PixelSize() const { return DluSize(width, height); }
    const DialogControl* Find(int controlId) const;
};

// Reads ":/dialogs/<id>.json"; false when it is missing or not a template.
bool LoadDialogTemplate(int id, DialogTemplate& out);
// The same from JSON text, for templates held elsewhere.
bool ParseDialogTemplate(const QByteArray& json, DialogTemplate& out);

// The dialog font: "MS Shell Dlg" means Tahoma where the machine has it (see
// ZvInstallFonts), at the pixel size the point size has on a 96-dpi screen;
// without Tahoma, the platform's default sans face narrowed to the layouts'
// letter width. Any other face is asked for by name.
QFont ZvDialogFont(const QString& face, int pointSize);
// A face asked for by name at a pixel height ("Verdana", "Tahoma"); fontconfig
// substitutes a similar face where it is not installed.
QFont ZvNamedFont(const QString& face, int pixelSize, bool bold = false);

// Returns a widget for the control, or nullptr to let the builder make the default one.
using ControlFactory = std::function<QWidget*(const DialogControl&, QWidget* parent)>;

// Gives `dialog` the template's font and size (fixed unless resizable) and
// creates every control as its child, in template order (which is also the tab
// order). The caption is set only on top-level windows.
void BuildDialog(QWidget* dialog, const DialogTemplate& tmpl, const ControlFactory& factory = {});

// A drop-down list of the builder's whose open list is at least as wide as
// its longest entry, where the closed box is narrower than that. Measured
// when the list first opens: the list's view (and the item-view code with it)
// is made only then.
class QComboBox;
void ZvOpenListShowsWholeEntries(QComboBox* combo);

// A scroll area (a multi-line edit, a list) whose frame stays whole at every
// pixel ratio; the builder does this for the multi-line edits it makes.
class QAbstractScrollArea;
class QFont;
void KeepFrameWhole(QAbstractScrollArea* area);
// From now on, each time `control` is shown its edges move out (by a pixel at
// most) onto whole device pixels, so that its frame's lines are drawn whole
// at a fractional pixel ratio. BuildDialog does this for framed views.
void KeepFrameOnWholePixels(QWidget* control);
// The height the style gives an entry `text` of a drop-down menu in `font`:
// the rows of the program's open lists are this high.
int MenuRowHeight(const QWidget* widget, const QFont& font, const QString& text);

QString ControlName(int id);

template <class T = QWidget> T* FindControl(const QWidget* dialog, int id) {
    return dialog->findChild<T*>(ControlName(id));
}

// A static text's "&" marks its mnemonic; without a buddy we show the text as
// Windows would, with the marker removed ("&&" stays one "&").
QString StripMnemonic(const QString& text);
// A static text's alignment, wrapping and text, as the builder gives them to
// the label it makes; for a factory that makes its own kind of label.
class QLabel;
void SetUpStaticText(QLabel* label, const DialogControl& c);
// A label's text as the name of the field it stands before: no mnemonic
// marker, one line, no closing colon ("Лето в Круге Жизни и\n его название:"
// gives "Лето в Круге Жизни и его название").
QString AccessibleLabelText(const QString& text);
// From the first call on, a drop-down list with an accessible name is spoken
// by that name, its entry being its value (BuildDialog calls it).
void ZvNameCombosByTheirLabels();
