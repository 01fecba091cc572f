#include "InstanceClients.h"

#include <algorithm>

CInstanceClients::CInstanceClients(std::function<void(qintptr)> timedOut, std::function<void()> roomAgain)
    : m_timedOut(std::move(timedOut)), m_roomAgain(std::move(roomAgain)) {
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.callOnTimeout([this] { Expire(); });
}

void CInstanceClients::Add(qintptr handle) {
    m_clients.push_back({handle, m_clock.elapsed() + single_instance::kRequestWaitMs});
    if (!m_timer.isActive())
        Arm();
}

bool CInstanceClients::Remove(qintptr handle) {
    const auto it = std::find_if(m_clients.begin(), m_clients.end(),
                                 [handle](const Client& c) { return c.handle == handle; });
    if (it == m_clients.end())
        return false;
    const bool wasFull = !HasRoom();
    m_clients.erase(it);
    if (m_clients.empty())
        m_timer.stop();
    if (wasFull && m_roomAgain)
        m_roomAgain();
    return true;
}

void CInstanceClients::Arm() {
    if (m_clients.empty())
        return;
    m_timer.start(int(std::max<qint64>(0, m_clients.front().deadline - m_clock.elapsed())));
}

void CInstanceClients::Expire() {
    const qint64 now = m_clock.elapsed();
    // Each is closed by the listener, which removes it from here.
    while (!m_clients.empty() && m_clients.front().deadline <= now) {
        const qintptr handle = m_clients.front().handle;
        if (m_timedOut)
            m_timedOut(handle);
        // A listener that did not remove it still must not see it again.
        Remove(handle);
    }
    Arm();
}
