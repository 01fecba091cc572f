#include "Autostart.h"

#include <QCoreApplication>
#include <QStandardPaths>

Autostart::Autostart(QString folder, QString program)
    : m_folder(std::move(folder)), m_program(std::move(program)) {
    if (m_program.isEmpty()) {
        m_program = QCoreApplication::applicationFilePath();
    }
    if (m_folder.isEmpty()) {
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/autostart");
    }
}
