// Зоревик: a desktop calendar of the Slavic-Aryan reckoning.
#include "CZvApp.h"
#include "ZvFonts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    // Before any text is measured, so the faces join the font database as it is first read.
    ZvInstallFonts();
    // Lets Wayland desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.veltrana.zorevik"));
    CZvApp app;
    return app.InitInstance();
}
