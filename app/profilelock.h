#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QSocketNotifier;

namespace mq {

// What the desktop started this copy with, so that a copy already running may come to the
// front on its behalf: a compositor raises a window only with such a token.
struct Activation
{
    QString token;     // XDG_ACTIVATION_TOKEN (Wayland)
    QString startupId; // DESKTOP_STARTUP_ID (X11, and GNOME's Wayland)
};

// Read before the application object is made: Qt's X11 platform takes DESKTOP_STARTUP_ID
// out of the environment as it starts.
Activation activationFromEnvironment();

// What a second start says to the running copy, and how the running copy reads it.
// A value that is empty, too long or holds control characters is left out.
QByteArray activationRequest(const Activation &activation);
struct Request
{
    enum class State {
        Incomplete, // more may come
        Complete,   // asked to come forward
        Garbled,    // not ours, or too long: dropped
    };
    State state = State::Incomplete;
    Activation activation;
};
Request readRequest(const QByteArray &received);

// One running copy per profile. The first copy holds a lock named after the profile's
// canonical path and listens on a socket of the same name; a second start on the same
// file asks it to come to the front and leaves. Both live in the user's runtime folder,
// so nothing is added beside NAME.txt (a USB stick, a synced folder). A lock left by a
// copy that was killed is taken over.
class ProfileLock : public QObject
{
    Q_OBJECT
public:
    // `answerMs`: how long a second start keeps asking a copy that holds the lock.
    // `idleMs`: how long the running copy keeps a connection that has not said all.
    ProfileLock(const QString &profilePath, const QString &runtimeFolder, int answerMs = 3000, int idleMs = 2000);
    ~ProfileLock() override;

    enum class Claim {
        First,      // this copy runs
        HandedOver, // another copy runs on this profile and was asked to come forward
        NoAnswer,   // another copy holds the lock but does not answer
    };
    // `handOver`: passed on to the running copy, if there is one.
    Claim claim(const Activation &handOver = {});

    // The lock's and the socket's name for a profile: the same for every spelling of its path.
    static QString nameFor(const QString &profilePath);

Q_SIGNALS:
    // A second start asked for the palette, with what it was started with (each may be empty).
    void raiseRequested(const QString &token, const QString &startupId);

private:
    struct Caller;
    void listen();
    void accept();
    void receive(int fd);
    void drop(int fd);

    QString m_base;
    int m_answerMs;
    int m_idleMs;
    QLockFile m_lock;
    int m_listening = -1;
    QSocketNotifier *m_notifier = nullptr;
    std::map<int, std::unique_ptr<Caller>> m_callers;
};

} // namespace mq
