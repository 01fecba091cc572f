// Зоревик: a desktop calendar of the Slavic-Aryan reckoning.
#include "CZvApp.h"
#include "SingleInstance.h"
#include "ZvFonts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    // Before any text is measured, so the faces join the font database as it is first read.
    ZvInstallFonts();
    // Lets Wayland desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.veltrana.zorevik"));
    // A program already in the notification area shows its window instead.
    if (single_instance::HandOver(single_instance::DefaultName())) {
        return 0;
    }
    CZvApp app;
    app.SetStartHidden(QCoreApplication::arguments().contains(QStringLiteral("--tray")));
    return app.InitInstance();
}
