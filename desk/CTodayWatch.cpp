#include "CTodayWatch.h"

#include <QSocketNotifier>
#include <algorithm>
#include <limits>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#endif

CTodayWatch::CTodayWatch(bool wallClock, QObject* parent) : QObject(parent), m_wallClock(wallClock) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CTodayWatch::OnFired);
#ifdef Q_OS_LINUX
    if (m_wallClock) {
        // An absolute CLOCK_REALTIME timer runs on the wall clock, which goes on
        // counting while the machine sleeps, so it fires at once on waking
        // after its moment; setting the clock cancels it, which we hear too.
        m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_fd >= 0) {
            m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, &CTodayWatch::OnFired);
        }
    }
#endif
}

CTodayWatch::~CTodayWatch() {
#ifdef Q_OS_LINUX
    delete m_notifier;
    if (m_fd >= 0) {
        ::close(m_fd);
    }
#endif
}

void CTodayWatch::Arm(std::int64_t moment, std::int64_t now) {
    Disarm();
    m_armedAt = moment;
#ifdef Q_OS_LINUX
    if (m_fd >= 0) {
        itimerspec when{};
        when.it_value.tv_sec = time_t(moment);
        if (timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0) {
            return;
        }
    }
#endif
    // Elsewhere a monotonic timer; a wake after the moment is caught up when
    // the program is next activated (see the application).
    const std::int64_t ms =
        std::clamp<std::int64_t>((moment - now) * 1000, 0, std::numeric_limits<int>::max());
    m_timer.start(int(ms));
}

void CTodayWatch::Disarm() {
    m_armedAt = -1;
    m_timer.stop();
#ifdef Q_OS_LINUX
    if (m_fd >= 0) {
        const itimerspec off{};
        timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &off, nullptr);
    }
#endif
}

void CTodayWatch::OnFired() {
#ifdef Q_OS_LINUX
    if (m_fd >= 0) {
        // Drain the count; a read that fails with ECANCELED means the clock was set.
        std::uint64_t expirations = 0;
        (void)::read(m_fd, &expirations, sizeof expirations);
    }
#endif
    m_armedAt = -1;
    emit Due();
}
