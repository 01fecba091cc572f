// Зоревик: a desktop calendar of the Slavic-Aryan reckoning.
#include "CZvApp.h"
#include "SingleInstance.h"
#include "ZvFonts.h"

#include <QApplication>
#include <future>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef ZV_HAVE_DBUS
#include <QDBusConnection>
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Two malloc arenas: the window's thread keeps the main one, and the few
    // other threads (mostly short-lived start-up helpers) share the second.
    // With an arena each, what the helpers leave behind (the font
    // configuration, the decoded pictures) stays in arenas of their own and
    // more of it stays resident; with one arena for all, the helpers and the
    // window wait for each other's allocations.
    mallopt(M_ARENA_MAX, 2);
#endif
    // The font configuration is read, and the first window's pictures are
    // decoded, while the application connects to the display.
    ZvStartReadingFontConfiguration(ZvDecodePicturesAhead(CZvApp::StartupPictures()));
    QApplication qapp(argc, argv);
#ifdef ZV_HAVE_DBUS
    // The first text a widget is given wakes the screen-reader bridge, which
    // waits for the session bus (on a bare X session, for a bus to be
    // launched). Connecting from another thread lets that wait pass while the
    // holiday file is read and the fonts are opened here.
    const auto bus = std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });
#endif
    // Tahoma is registered and the font database filled on another thread;
    // the first face asked for waits for it.
    const ZvFontThread fonts(CZvApp::StartupFaces());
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
