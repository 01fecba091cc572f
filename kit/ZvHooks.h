// Every message box, print dialog, save dialog and browser launch of the program passes
// through these functions, so tests can answer them without a modal loop.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QPrinter;
class QWidget;

using MessageBoxHook = std::function<int(QWidget* owner, const QString& text, const QString& caption,
                                         QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)>;
using PrintDialogHook = std::function<bool(QWidget* parent, QPrinter& printer)>;
using OpenUrlHook = std::function<bool(const QUrl& url)>;
using SaveFileDialogHook = std::function<QString(QWidget* parent, const QString& caption,
                                                 const QString& suggestedPath, const QString& filter)>;

// Shows a message box (caption and icon as given) and returns the
// QMessageBox::StandardButton pressed.
int ZvMessageBox(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon,
                 QMessageBox::StandardButtons buttons = QMessageBox::Ok);
// Runs the print dialog on `printer`; true when the user chose to print.
// Defined with the printing code (the print module, or zorevik_print linked in).
bool ZvRunPrintDialog(QWidget* parent, QPrinter& printer);
// The print-dialog hook alone: `handled` tells whether one is set.
bool ZvCallPrintDialogHook(QWidget* parent, QPrinter& printer, bool& handled);
// Opens a web address in the user's browser.
bool ZvOpenUrl(const QUrl& url);
// Asks for the name of a file to write, in the standard save dialog; empty when
// the user cancelled.
QString ZvGetSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                          const QString& filter);

// Asks for a file to read, in the standard open dialog; empty when the user
// cancelled. Its hook has the save dialog's shape.
QString ZvGetOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                          const QString& filter);

// Each setter installs a replacement (an empty function restores the real one)
// and returns the one it replaced.
MessageBoxHook SetZvMessageBoxHook(MessageBoxHook hook);
// Readies the box ZvMessageBox shows: plain text in the dialogs' face, plain
// text buttons, like the program's own dialogs.
void ZvPrepareMessageBox(QMessageBox& box);
PrintDialogHook SetZvPrintDialogHook(PrintDialogHook hook);
OpenUrlHook SetZvOpenUrlHook(OpenUrlHook hook);
SaveFileDialogHook SetZvSaveFileDialogHook(SaveFileDialogHook hook);
SaveFileDialogHook SetZvOpenFileDialogHook(SaveFileDialogHook hook);

// Cursor, icon and bitmap resources by number. Cursor 136 is the hand.
QCursor ZvCursor(int id);
QIcon ZvIcon(int id);
QPixmap ZvBitmap(int id);
// A picture file; a PNG is read as PNG without asking the image plugins.
QPixmap ZvPicture(const QString& path);
// The files behind ZvIcon(id) (its 1x, 2x and 3x drawings) and ZvBitmap(id).
QStringList ZvIconFiles(int id);
QString ZvBitmapFile(int id);
