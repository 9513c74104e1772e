#include "app/endonsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace mq {

namespace {

constexpr int Ending[] = {SIGTERM, SIGHUP, SIGINT};

volatile sig_atomic_t writeEnd = -1;

extern "C" void onEndingSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    if (writeEnd >= 0)
        (void)!::write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

EndOnSignals::EndOnSignals(QObject *parent) : QObject(parent)
{
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return; // the signals keep their default: the program runs, and ends as before
    }
    writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndOnSignals::readPipe);
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    // Calls under way go on: a save's write or fsync is not cut short.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(Ending); ++i)
        ::sigaction(Ending[i], &action, &m_previous[i]);
}

EndOnSignals::~EndOnSignals()
{
    if (m_pipe[0] < 0)
        return;
    for (size_t i = 0; i < std::size(Ending); ++i)
        ::sigaction(Ending[i], &m_previous[i], nullptr);
    writeEnd = -1;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void EndOnSignals::readPipe()
{
    char bytes[16];
    const ssize_t n = ::read(m_pipe[0], bytes, sizeof bytes);
    if (n <= 0)
        return;
    Q_EMIT received(int(uchar(bytes[0])));
    // Every event loop running ends, a message box's too; the main one as well if it has
    // not started yet (a report shown during start-up).
    QCoreApplication::exit(0);
    QMetaObject::invokeMethod(
        this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace mq
