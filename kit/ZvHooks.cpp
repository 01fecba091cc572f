#include "ZvHooks.h"

#include "DialogTemplate.h"

#include <QAbstractButton>
#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QScreen>
#include <algorithm>
#include <memory>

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
SaveFileDialogHook& OpenHook() {
    static SaveFileDialogHook hook;
    return hook;
}
} // namespace

int ZvMessageBox(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon,
                 QMessageBox::StandardButtons buttons) {
    if (MessageHook()) {
        return MessageHook()(owner, text, caption, icon, buttons);
    }
    QMessageBox box(icon, caption, text, buttons, owner);
    ZvPrepareMessageBox(box);
    return box.exec();
}

void ZvPrepareMessageBox(QMessageBox& box) {
    // Plain text always: messages may quote the holiday or update file.
    box.setTextFormat(Qt::PlainText);
    box.setFont(ZvDialogFont(QStringLiteral("MS Shell Dlg"), 8));
    for (QAbstractButton* button : box.buttons()) {
        button->setIcon(QIcon());
    }
    // Qt wraps a text wider than about half the screen at that width, which
    // leaves a word or two of a line alone below it. The box is as wide as its
    // widest line instead, while that fits half the screen.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const QFontMetrics fm(label->font());
        int widest = 0;
        for (const QString& line : box.text().split(QLatin1Char('\n'))) {
            widest = std::max(widest, fm.horizontalAdvance(line));
        }
        const QScreen* screen = box.screen();
        const int room = screen ? screen->availableGeometry().width() / 2 : 400;
        label->setMinimumWidth(std::min(widest + 1, room));
    }
}

bool ZvCallPrintDialogHook(QWidget* parent, QPrinter& printer, bool& handled) {
    handled = bool(PrintHook());
    return handled && PrintHook()(parent, printer);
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
SaveFileDialogHook SetZvOpenFileDialogHook(SaveFileDialogHook hook) {
    return std::exchange(OpenHook(), std::move(hook));
}

QString ZvGetOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                          const QString& filter) {
    if (OpenHook()) {
        return OpenHook()(parent, caption, folder, filter);
    }
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QCursor ZvCursor(int id) {
    // The program has one cursor of its own, the hand; anything else is the arrow.
    return QCursor(id == 136 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

namespace {
QImage ReadPng(const QString& path) {
    // Read as PNG, so that Qt neither asks every image plugin whether it knows
    // the file nor loads those plugins and their libraries.
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
} // namespace

QPixmap ZvPicture(const QString& path) {
    if (path.isEmpty() || !QFile::exists(path)) {
        return {}; // a placeholder ("icon:133") that its page fills in later
    }
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        return QPixmap(path);
    }
    // The same few pictures come back (five buttons share one icon): decoded once.
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap)) {
        return pixmap;
    }
    pixmap = QPixmap::fromImage(ReadPng(path));
    if (!pixmap.isNull()) {
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

QStringList ZvIconFiles(int id) {
    return {QStringLiteral(":/icons/%1.png").arg(id), QStringLiteral(":/icons/%1@2x.png").arg(id),
            QStringLiteral(":/icons/%1@3x.png").arg(id)};
}

QString ZvBitmapFile(int id) {
    return QStringLiteral(":/bitmaps/%1.png").arg(id);
}

QIcon ZvIcon(int id) {
    const QStringList files = ZvIconFiles(id);
    if (QFile::exists(files[0])) {
        // The 1x picture first (its size is the icon's size), then the 2x and
        // 3x drawings that screens of higher density take.
        const QPixmap pixmap = ZvPicture(files[0]);
        if (!pixmap.isNull()) {
            QIcon icon(pixmap);
            for (int i = 1; i < files.size(); ++i) {
                const QPixmap dense = ZvPicture(files[i]);
                if (!dense.isNull()) {
                    icon.addPixmap(dense);
                }
            }
            return icon;
        }
    }
    return QIcon();
}

QPixmap ZvBitmap(int id) {
    return ZvPicture(ZvBitmapFile(id));
}
