// One program per user while it lives in the notification area: a running
// one listens on a local socket, and a second start hands it the request to
// show its window instead of opening another.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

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

signals:
    void ShowRequested();

private:
    void OnConnection();

    QString m_name;
    QLocalServer* m_server = nullptr;
};
