// The kit: thin layers over Qt Widgets that the windows and pages share.
// Include this one header to get all of them.
//
// Dialog templates are data, one JSON file per dialog at ":/dialogs/<id>.json"
// (sources in res/dialogs/, listed in a .qrc of the area that owns the dialog):
//
//   { "id": 102, "caption": "Зоревик", "font": "MS Shell Dlg", "pointSize": 8,
//     "width": 498, "height": 359, "resizable": false,
//     "controls": [
//       { "id": 1012, "kind": "button", "text": "&Настройки",
//         "x": 124, "y": 336, "w": 53, "h": 16, "flags": ["default"] }, ... ] }
//
// Sizes and positions are dialog units (x px = x*3/2, y px = y*13/8). A control
// without "id" (or with -1) gets no object name; every other control is named
// "id<N>", so code and tests find it with FindControl<T>(dialog, N).
// Kinds and the widgets they make:
//   button (flag "default")  QPushButton      checkbox  QCheckBox
//   radio                    QRadioButton     group     QGroupBox
//   edit (flags "multiline", "readonly", "number")  QLineEdit / QPlainTextEdit
//   text (flags "right", "center"; "buddy": id for its mnemonic)  QLabel
//   frame (a placeholder or border)  QFrame   vline, hline  etched QFrame lines
//   combo  QComboBox    spin  QSpinBox    listview  QTreeWidget (flat)
//   picture ("text" is the image path, e.g. ":/bitmaps/135.png")  QLabel
//   custom  a plain QWidget, for a page to replace or paint on
// Flags for any kind: "hidden", "disabled", "notabstop".
// A ControlFactory passed to BuildDialog may make any control itself (a CLabel
// instead of a text, say); the builder still names, places and flags it.
#pragma once

#include "CButtonST.h"
#include "CLabel.h"
#include "DialogTemplate.h"
#include "SimpleBrowser.h"
#include "ZvFonts.h"
#include "ZvHooks.h"
#include "ZvStrings.h"
