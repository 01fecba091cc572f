// Зоревик: a desktop calendar of the Slavic-Aryan reckoning.
#include "CZvApp.h"
#include "SingleInstance.h"
#include "ZvFonts.h"

#include <QApplication>
#include <future>
#include <optional>
#ifdef ZV_HAVE_DBUS
#include <QDBusConnection>
#endif

namespace {
// On a session without a bus, libdbus forks to launch one and the child frees
// memory before it execs. glibc's allocator is ready for that while other
// threads allocate; AddressSanitizer's is not, and such a child can spin for
// ever in free(), with the window waiting for it. A build under the sanitizer
// therefore starts on one thread, as Qt alone would.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kStartupHelpers = false;
#else
constexpr bool kStartupHelpers = true;
#endif
} // namespace

int main(int argc, char** argv) {
    // The font configuration is read while the application connects to the display.
    if (kStartupHelpers) {
        ZvStartReadingFontConfiguration();
    }
    QApplication qapp(argc, argv);
#ifdef ZV_HAVE_DBUS
    // The first text a widget is given wakes the screen-reader bridge, which
    // waits for the session bus (on a bare X session, for a bus to be
    // launched). Connecting from another thread lets that wait pass while the
    // holiday file is read and the fonts are opened here. It is a plain
    // thread, not one kept off this CPU (ZvRunBeside): it mostly waits, and
    // the bus's own thread, which it starts, must not inherit those CPUs.
    const auto bus = kStartupHelpers ? std::async(std::launch::async, [] { QDBusConnection::sessionBus(); })
                                     : std::future<void>();
#endif
    // Tahoma is registered and the font database filled on another thread;
    // the first face asked for waits for it.
    std::optional<ZvFontThread> fonts;
    if (kStartupHelpers) {
        fonts.emplace(CZvApp::StartupFaces());
    } else {
        ZvInstallFonts(); // before any text is measured
    }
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
