#include "app/profilelock.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace mq {

namespace {

// What a second start sends, and the first answers. "raise" alone is what copies that pass
// nothing on send, and all that older copies understand; "activate" is followed by
// key=value lines and an empty line.
constexpr char Raise[] = "raise\n";
constexpr char Activate[] = "activate\n";
constexpr char Done[] = "ok\n";
// Far more than a token takes; anything longer is not a second start of ours.
constexpr int MaxRequest = 4096;
constexpr int MaxValue = 1024;
// Connections that have not said all yet, at most; more are closed at once.
constexpr size_t MaxCallers = 16;

// The file as the other copy would name it: links resolved, and for a file not made yet
// its folder resolved.
QString canonical(const QString &path)
{
    const QFileInfo info(path);
    const QString file = info.canonicalFilePath();
    if (!file.isEmpty())
        return file;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(folder).filePath(info.fileName());
}

// A Unix socket of our own rather than QLocalSocket: the network library it lives in
// costs the palette more memory at start-up than the rest of this does.
bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (size_t(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// Waits for the descriptor to be ready for `events`; false when the time is up.
bool ready(int fd, short events, const QDeadlineTimer &deadline)
{
    pollfd p{fd, events, 0};
    int r;
    do
        r = ::poll(&p, 1, int(qMax<qint64>(0, deadline.remainingTime())));
    while (r < 0 && errno == EINTR);
    return r > 0;
}

// A value fit to pass on: UTF-8 text of one line, not too long.
bool fitValue(const QByteArray &value)
{
    if (value.isEmpty() || value.size() > MaxValue)
        return false;
    for (const char c : value)
        if (uchar(c) < 0x20 || uchar(c) == 0x7f)
            return false;
    return QString::fromUtf8(value).toUtf8() == value;
}

enum class Answer {
    Yes,     // it came forward
    Refused, // it closed the connection without a word: a copy that does not know the request
    None,    // nobody listens, or not in time
};

// Asks the copy that listens at `path` to come forward.
Answer ask(const QString &path, const QByteArray &request, const QDeadlineTimer &deadline)
{
    sockaddr_un address;
    if (!socketAddress(path, address))
        return Answer::None;
    // Not blocking: a copy whose queue is full is asked again, not waited on forever.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Answer::None;
    Answer answer = Answer::None;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        qsizetype sent = 0;
        while (sent < request.size() && ready(fd, POLLOUT, deadline)) {
            const ssize_t n = ::send(fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0)
                break;
            sent += n;
        }
        QByteArray reply;
        while (sent == request.size() && reply.size() < qsizetype(sizeof Done - 1) && ready(fd, POLLIN, deadline)) {
            char c[sizeof Done];
            const ssize_t n = ::read(fd, c, sizeof Done - 1 - size_t(reply.size()));
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0) {
                answer = Answer::Refused;
                break;
            }
            reply.append(c, n);
        }
        if (reply == Done)
            answer = Answer::Yes;
    }
    ::close(fd);
    return answer;
}

} // namespace

Activation activationFromEnvironment()
{
    return {qEnvironmentVariable("XDG_ACTIVATION_TOKEN"), qEnvironmentVariable("DESKTOP_STARTUP_ID")};
}

QByteArray activationRequest(const Activation &activation)
{
    const QByteArray token = activation.token.toUtf8();
    const QByteArray startupId = activation.startupId.toUtf8();
    const bool withToken = fitValue(token);
    const bool withStartupId = fitValue(startupId);
    if (!withToken && !withStartupId)
        return Raise;
    QByteArray request = Activate;
    if (withToken)
        request += "token=" + token + '\n';
    if (withStartupId)
        request += "startup-id=" + startupId + '\n';
    return request + '\n';
}

Request readRequest(const QByteArray &received)
{
    Request request;
    const QByteArray raise = Raise;
    const QByteArray activate = Activate;
    if (received.startsWith(raise)) {
        request.state = Request::State::Complete;
        return request;
    }
    if (raise.startsWith(received) || activate.startsWith(received))
        return request; // the start of either
    if (!received.startsWith(activate)) {
        request.state = Request::State::Garbled;
        return request;
    }
    // The empty line that ends it; "activate\n\n" passes nothing on.
    const qsizetype end = received.indexOf("\n\n", activate.size() - 1);
    if (end < 0 || end + 2 > MaxRequest) {
        request.state = end < 0 && received.size() <= MaxRequest ? Request::State::Incomplete : Request::State::Garbled;
        return request;
    }
    request.state = Request::State::Complete;
    // Keys this copy does not know, and values unfit to use, are passed over.
    const QList<QByteArray> lines = received.mid(activate.size(), end - activate.size() + 1).split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        if (!fitValue(value))
            continue;
        if (key == "token")
            request.activation.token = QString::fromUtf8(value);
        else if (key == "startup-id")
            request.activation.startupId = QString::fromUtf8(value);
    }
    return request;
}

// A second start that has connected and not said all yet.
struct ProfileLock::Caller
{
    QSocketNotifier *notifier;
    QTimer *idle;
    QByteArray received;
};

QString ProfileLock::nameFor(const QString &profilePath)
{
    const QByteArray hash = QCryptographicHash::hash(canonical(profilePath).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("mq-") + QString::fromLatin1(hash.toHex().left(24));
}

ProfileLock::ProfileLock(const QString &profilePath, const QString &runtimeFolder, int answerMs, int idleMs)
    : m_base(runtimeFolder.isEmpty() ? QString() : QDir(runtimeFolder).filePath(nameFor(profilePath)))
    , m_answerMs(answerMs)
    , m_idleMs(idleMs)
    , m_lock(m_base + QStringLiteral(".lock"))
{
    // Never stale by age: the palette runs for days. A lock whose process is gone is
    // stale all the same.
    m_lock.setStaleLockTime(0);
}

ProfileLock::~ProfileLock()
{
    while (!m_callers.empty())
        drop(m_callers.begin()->first);
    if (m_listening >= 0) {
        ::close(m_listening);
        QFile::remove(m_base + QStringLiteral(".socket"));
    }
}

ProfileLock::Claim ProfileLock::claim(const Activation &handOver)
{
    // No runtime folder to lock in: run unguarded rather than not at all, and never lock
    // in the current folder, which may be the profile's.
    if (m_base.isEmpty())
        return Claim::First;
    const QByteArray request = activationRequest(handOver);
    const QString socket = m_base + QStringLiteral(".socket");
    // The running copy may hold the lock but not listen yet, or be just leaving: ask
    // again for a while before giving up.
    const QDeadlineTimer deadline(m_answerMs);
    do {
        if (m_lock.tryLock(0)) {
            listen();
            return Claim::First;
        }
        if (m_lock.error() != QLockFile::LockFailedError)
            return Claim::First; // the runtime folder cannot be written: unguarded, as above
        Answer answer = ask(socket, request, deadline);
        // A copy of an older version knows only "raise": come forward without the token.
        if (answer == Answer::Refused && request != Raise)
            answer = ask(socket, Raise, deadline);
        if (answer == Answer::Yes)
            return Claim::HandedOver;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return Claim::NoAnswer;
}

void ProfileLock::listen()
{
    const QString path = m_base + QStringLiteral(".socket");
    sockaddr_un address;
    if (!socketAddress(path, address))
        return;
    // Left by a copy that was killed; we hold the lock, so nobody else listens there.
    ::unlink(address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return;
    }
    m_listening = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ProfileLock::accept);
}

// Nothing here waits: a connection that says nothing must not hold up the palette.
void ProfileLock::accept()
{
    for (;;) {
        const int fd = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // Out of descriptors the caller stays queued, and the notifier would fire at
            // once again and again: listened to again a moment later.
            if (errno == EMFILE || errno == ENFILE) {
                m_notifier->setEnabled(false);
                QTimer::singleShot(100, m_notifier, [n = m_notifier] { n->setEnabled(true); });
            }
            return; // EAGAIN: all taken; anything else, the next start asks again
        }
        if (m_callers.size() >= MaxCallers) {
            ::close(fd);
            continue;
        }
        auto caller = std::make_unique<Caller>();
        caller->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(caller->notifier, &QSocketNotifier::activated, this, [this, fd] { receive(fd); });
        caller->idle = new QTimer(this);
        caller->idle->setSingleShot(true);
        connect(caller->idle, &QTimer::timeout, this, [this, fd] { drop(fd); });
        caller->idle->start(m_idleMs);
        m_callers[fd] = std::move(caller);
        receive(fd);
    }
}

void ProfileLock::receive(int fd)
{
    const auto found = m_callers.find(fd);
    if (found == m_callers.end())
        return;
    Caller &caller = *found->second;
    bool ended = false;
    for (;;) {
        char chunk[512];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        if (n <= 0) {
            ended = true;
            break;
        }
        caller.received.append(chunk, n);
        if (caller.received.size() > MaxRequest)
            break; // garbled below
    }
    const Request request = readRequest(caller.received);
    if (request.state == Request::State::Incomplete && !ended)
        return;
    if (request.state == Request::State::Complete)
        (void)!::send(fd, Done, sizeof Done - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    drop(fd);
    if (request.state == Request::State::Complete)
        Q_EMIT raiseRequested(request.activation.token, request.activation.startupId);
}

void ProfileLock::drop(int fd)
{
    const auto found = m_callers.find(fd);
    if (found == m_callers.end())
        return;
    // Called from their own signals: deleted once back in the event loop.
    found->second->notifier->setEnabled(false);
    found->second->notifier->deleteLater();
    found->second->idle->stop();
    found->second->idle->deleteLater();
    m_callers.erase(found);
    ::close(fd);
}

} // namespace mq
