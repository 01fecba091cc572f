#include "ZvHooks.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>

namespace {
MessageBoxHook& MessageHook() {
    static MessageBoxHook hook;
    return hook;
}
PrintDialogHook& PrintHook() {
    static PrintDialogHook hook;
    return hook;
}
OpenUrlHook& UrlHook() {
    static OpenUrlHook hook;
    return hook;
}
SaveFileDialogHook& SaveHook() {
    static SaveFileDialogHook hook;
    return hook;
}
} // namespace

int ZvMessageBox(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon,
                 QMessageBox::StandardButtons buttons) {
    if (MessageHook()) {
        return MessageHook()(owner, text, caption, icon, buttons);
    }
    // Plain text always: messages may quote the holiday or update file.
    QMessageBox box(icon, caption, text, buttons, owner);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

bool ZvRunPrintDialog(QWidget* parent, QPrinter& printer) {
    if (PrintHook()) {
        return PrintHook()(parent, printer);
    }
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool ZvOpenUrl(const QUrl& url) {
    if (UrlHook()) {
        return UrlHook()(url);
    }
    return QDesktopServices::openUrl(url);
}

QString ZvGetSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                          const QString& filter) {
    if (SaveHook()) {
        return SaveHook()(parent, caption, suggestedPath, filter);
    }
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
}

MessageBoxHook SetZvMessageBoxHook(MessageBoxHook hook) {
    return std::exchange(MessageHook(), std::move(hook));
}
PrintDialogHook SetZvPrintDialogHook(PrintDialogHook hook) {
    return std::exchange(PrintHook(), std::move(hook));
}
OpenUrlHook SetZvOpenUrlHook(OpenUrlHook hook) {
    return std::exchange(UrlHook(), std::move(hook));
}
SaveFileDialogHook SetZvSaveFileDialogHook(SaveFileDialogHook hook) {
    return std::exchange(SaveHook(), std::move(hook));
}

QCursor ZvCursor(int id) {
    // The program has one cursor of its own, the hand; anything else is the arrow.
    return QCursor(id == 136 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QIcon ZvIcon(int id) {
    const QString png = QStringLiteral(":/icons/%1.png").arg(id);
    if (QFile::exists(png)) {
        // The 1x picture first (its size is the icon's size), then the 2x and
        // 3x drawings that screens of higher density take.
        QIcon icon(png);
        for (int scale : {2, 3}) {
            const QString dense = QStringLiteral(":/icons/%1@%2x.png").arg(id).arg(scale);
            if (QFile::exists(dense)) {
                icon.addFile(dense);
            }
        }
        return icon;
    }
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(id));
}

QPixmap ZvBitmap(int id) {
    return QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(id));
}
