// The bounds every platform's single-instance listener keeps to: a client
// that has not sent its request within about a second is closed, and only a
// few clients are taken at once, so that idle connections can neither use up
// the program's descriptors nor its time.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace single_instance {
// How long a client may take to send its request.
constexpr int kRequestWaitMs = 1000;
// How many clients are served at once; the rest wait in the system's queue.
constexpr int kMaxClients = 8;
// The pause before the next try when taking a client failed (no descriptors
// left): long enough not to spin, short enough to serve a start soon after.
constexpr int kAcceptPauseMs = 250;
// More than a request ever holds: a peer that sends more is not one of us.
constexpr int kMaxRequest = 64;
} // namespace single_instance

class CInstanceClients {
public:
    // `timedOut` closes a client that waited too long; `roomAgain` is called
    // when a client leaves a full house, so that taking clients may go on.
    CInstanceClients(std::function<void(qintptr)> timedOut, std::function<void()> roomAgain);

    bool HasRoom() const { return int(m_clients.size()) < single_instance::kMaxClients; }
    int Count() const { return int(m_clients.size()); }
    // A client just taken, under its handle (a descriptor, a pipe's number).
    void Add(qintptr handle);
    // A client answered or closed; false when it was not there.
    bool Remove(qintptr handle);

private:
    void Expire();
    void Arm();

    struct Client {
        qintptr handle;
        qint64 deadline; // on m_clock, in milliseconds
    };
    std::vector<Client> m_clients; // in the order taken, so the first ends first
    std::function<void(qintptr)> m_timedOut;
    std::function<void()> m_roomAgain;
    QElapsedTimer m_clock;
    QTimer m_timer;
};
