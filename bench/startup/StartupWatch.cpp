// Starts a program and watches the X server for its first window: the time
// from exec until that window is mapped, until the first drawing reaches it
// (a Damage event), and the program's peak resident memory until then.
// Nothing is polled: the watcher sleeps in the X event queue.
//   zorevik_startup_watch PROGRAM [ARGUMENT...]
// prints "<ms to mapped> <ms to first paint> <peak RSS in kB>".
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "zorevik_startup_watch: %s\n", what);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        Fail("usage: zorevik_startup_watch PROGRAM [ARGUMENT...]");
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        Fail("cannot open the display");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (damage == nullptr || !damage->present)
        Fail("the X server has no DAMAGE extension");
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the selection holds before the program starts.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const double t0 = NowMs();
    const pid_t child = fork();
    if (child < 0)
        Fail("cannot fork");
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    alarm(60); // a program that never shows a window ends the watch

    std::set<xcb_window_t> created;
    xcb_window_t shown = XCB_NONE;
    double mapped = -1, painted = -1;
    while (painted < 0) {
        xcb_generic_event_t* e = xcb_wait_for_event(c);
        if (e == nullptr)
            Fail("the X connection broke");
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* ev = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (!ev->override_redirect && created.insert(ev->window).second) {
                // Watched from its creation, so that no drawing is missed.
                xcb_damage_create(c, xcb_generate_id(c), ev->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(c);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* ev = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (shown == XCB_NONE && created.count(ev->window) != 0) {
                shown = ev->window;
                mapped = NowMs() - t0;
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto* ev = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            if (shown != XCB_NONE && ev->drawable == shown)
                painted = NowMs() - t0;
        }
        free(e);
    }

    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    xcb_disconnect(c);
    std::printf("%.1f %.1f %ld\n", mapped, painted, usage.ru_maxrss);
    return 0;
}
