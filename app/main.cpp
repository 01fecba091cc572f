// Зоревик: a desktop calendar of the Slavic-Aryan reckoning.
#include "CZvApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    // Lets Wayland desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.veltrana.zorevik"));
    CZvApp app;
    return app.InitInstance();
}
