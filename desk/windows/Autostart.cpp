#include "Autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace {
const QString kRunKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
constexpr const char* kRunValue = "Zorevik";
} // namespace

QString Autostart::EntryPath() const {
    return kRunKey + QLatin1Char('\\') + QLatin1String(kRunValue);
}

QString Autostart::Command(const QString& program) {
    return QLatin1Char('"') + QDir::toNativeSeparators(program) + QStringLiteral("\" --tray");
}

bool Autostart::Exists() const {
    return QSettings(kRunKey, QSettings::NativeFormat).contains(QLatin1String(kRunValue));
}

bool Autostart::Set(bool on, QString* error) const {
    const QString& program = m_program;
    QSettings run(kRunKey, QSettings::NativeFormat);
    if (on) {
        run.setValue(QLatin1String(kRunValue), Command(program));
    } else {
        run.remove(QLatin1String(kRunValue));
    }
    run.sync();
    if (run.status() != QSettings::NoError) {
        if (error) {
            *error = QStringLiteral("Не удалось изменить автозапуск в реестре (%1).").arg(kRunKey);
        }
        return false;
    }
    return true;
}
