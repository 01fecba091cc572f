// One program per user while it lives in the notification area: a running
// one listens on a local socket, and a second start hands it the request to
// show its window instead of opening another. Plain Unix-domain sockets under
// QSocketNotifier on Linux, a named pipe under QWinEventNotifier on Windows,
// so nothing of QtNetwork is needed; on a system without them every start
// runs on its own.
#pragma once

#include "InstanceClients.h"

#include <QObject>
#include <QString>
#include <vector>

class QSocketNotifier;

namespace single_instance {
// The per-user socket: in the user's runtime folder where there is one.
QString DefaultName();
// Asks a running program to show its window; true when one took the request.
bool HandOver(const QString& name);
} // namespace single_instance

class CInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit CInstanceServer(QString name, QObject* parent = nullptr);
    ~CInstanceServer() override;
    // False when the socket cannot be made (then starts are simply not handed over).
    bool Listen();
    // When Listen failed for something of the user's in the socket's place:
    // a line saying so, for stderr. Empty otherwise.
    const QString& Problem() const { return m_strProblem; }

signals:
    void ShowRequested();

private:
    void OnConnection();
    void OnReadable(int fd);
    void Drop(int fd);
    void ResumeTaking();

    QString m_path;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    struct Client {
        int fd;
        QSocketNotifier* notifier;
        QByteArray data;
    };
    std::vector<Client> m_clients;
    QString m_strProblem;
    CInstanceClients m_waiting;
};
