// One timer on the wall clock: it fires at a given moment, after a suspend as
// soon as the machine wakes past that moment, and when the clock is set.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

class QSocketNotifier;

class CTodayWatch : public QObject {
    Q_OBJECT
public:
    // `wallClock`: the moments are read on the system clock, so the timer may
    // follow it through suspends (a kernel wall-clock timer where there is one).
    // Otherwise the moments belong to a clock of the caller's, and the timer
    // only counts the time between `now` and the moment.
    explicit CTodayWatch(bool wallClock, QObject* parent = nullptr);
    ~CTodayWatch() override;

    // Fires Due at `moment` (seconds since 1970); `now` is the caller's clock.
    // A new Arm replaces the previous one: there is only ever one timer.
    void Arm(std::int64_t moment, std::int64_t now);
    void Disarm();
    // The moment armed, or -1.
    std::int64_t ArmedAt() const { return m_armedAt; }

signals:
    // The moment has come, or the clock was set and the caller should look again.
    void Due();

private:
    void OnFired();

    bool m_wallClock = false;
    std::int64_t m_armedAt = -1;
    QTimer m_timer;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
