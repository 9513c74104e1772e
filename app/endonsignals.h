#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace mq {

// Ends the event loop cleanly on SIGTERM, SIGHUP (a logout) and SIGINT, instead of dying
// wherever the signal lands. The handler only writes to a pipe that the event loop reads,
// so whatever the program is doing, a save included, finishes first; then the windows and
// the lock are taken down as on any other end. One at a time; what the signals did before
// comes back when it goes.
class EndOnSignals : public QObject
{
    Q_OBJECT
public:
    explicit EndOnSignals(QObject *parent = nullptr);
    ~EndOnSignals() override;

Q_SIGNALS:
    // Just before the event loop is told to end.
    void received(int signal);

private:
    void readPipe();

    int m_pipe[2] = {-1, -1};
    struct sigaction m_previous[3] = {}; // SIGTERM, SIGHUP, SIGINT
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace mq
