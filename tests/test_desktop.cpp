/*
 * Tests the desktop side of the program: command-line parsing from strings and raw bytes, where
 * the profile file lives, starting helper programs without waiting on them, the browser opener,
 * Japanese font detection, startup-id handling, bringing a window forward, and ending on signals.
 * A large share covers the per-profile lock and the socket protocol between a running copy and a
 * second start. Helpers in the anonymous namespace write throwaway shell scripts, put a folder
 * first on PATH, lay out an installed prefix, run a second claim on its own thread, and talk to a
 * running copy's socket directly. Lock tests pair a ProfileLock that claims first on the main
 * thread with a second claim made elsewhere, and watch raiseRequested through QSignalSpy.
 */
#include "app/activation.h"
#include "app/commandline.h"
#include "app/desktop.h"
#include "app/endonsignals.h"
#include "app/fontsetup.h"
#include "app/launcher.h"
#include "app/profilelocation.h"
#include "app/profilelock.h"
#include "app/version.h"

#include "sampleprofile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mq;

// Lets CommandLine::Action be used as a QTest data column and carried in a QVariant.
Q_DECLARE_METATYPE(mq::CommandLine::Action)

namespace {

// An executable shell script in `dir`.
void script(const QString &dir, const QString &name, const QByteArray &body)
{
    const QString path = QDir(dir).filePath(name);
    writeBytes(path, "#!/bin/sh\n" + body + "\n");
    // Only the owner may read, write and run the script. A failing QVERIFY here returns from this
    // helper only, not from the calling test.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// PATH with `dir` first, for as long as it lives.
struct PathFirst
{
    // Puts dir and a colon before the saved PATH. The destructor writes the saved bytes back, so
    // PATH is restored when the object leaves scope, even if the test fails partway.
    explicit PathFirst(const QString &dir) : saved(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(dir) + ':' + saved); }
    ~PathFirst() { qputenv("PATH", saved); }
    QByteArray saved;
};

// A program installed under `prefix` as the install lays it out.
void installLayout(const QString &prefix)
{
    // A bin folder plus the desktop entry under share/applications is what these tests treat as an
    // installed layout; profileLocation checks isInstalled against it.
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/share/applications")));
    writeBytes(prefix + QStringLiteral("/share/applications/") + desktopEntryName(), "[Desktop Entry]\n");
}

// The second start of another process, as far as the lock goes: claimed on a thread of its
// own while this one answers as the running copy.
ProfileLock::Claim claimElsewhere(const QString &profile, const QString &runtime, int answerMs = 3000,
                                  const Activation &activation = {})
{
    // -1 means the claim has not finished. The thread stores the Claim as an int, and the main
    // thread polls it while qWaitFor keeps the event loop running, so this process's own lock can
    // answer the claim.
    std::atomic<int> result{-1};
    std::thread second([&] { result = int(ProfileLock(profile, runtime, answerMs).claim(activation)); });
    // Joined whatever happens; a claim that never ends fails the test below.
    const bool ended = QTest::qWaitFor([&] { return result >= 0; }, answerMs + 5000);
    second.join();
    // A claim that did not end within the wait is reported as Claim(-1) instead of whatever the
    // thread stored after it.
    if (!ended)
        return ProfileLock::Claim(-1);
    return ProfileLock::Claim(result.load());
}

// A connection to the socket of the copy that runs on `profile`, as any local program may
// open one; -1 if it cannot be made.
int connectTo(const QString &runtime, const QString &profile)
{
    // The socket lives in the runtime folder under nameFor(profile) plus .socket, the same base
    // name the lock file uses.
    const QByteArray path = QFile::encodeName(QDir(runtime).filePath(ProfileLock::nameFor(profile) + QStringLiteral(".socket")));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // address is zero-initialised, so the copied path stays NUL-terminated as long as it is
    // shorter than sun_path.
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // A failed connect closes the descriptor and returns -1; a failed socket() already returns -1
    // through fd.
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the other end has closed the connection or answered: something to read, or its end.
bool heardFrom(int fd)
{
    // A zero timeout checks the current state without waiting. POLLIN is reported both for pending
    // data and for the peer's end of stream.
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

// Everything the other end sent until it closed, or until `waitMs` passed.
QByteArray replyOf(int fd, int waitMs = 5000)
{
    // Each poll drains what is readable in 64-byte chunks. It stops on end of stream (read returns
    // 0) or on an error other than EAGAIN or EINTR, and otherwise keeps processing events until
    // waitMs passes. The wait's result is ignored, so a peer that never closes yields whatever
    // arrived in time.
    QByteArray reply;
    (void)QTest::qWaitFor(
        [&] {
            char chunk[64];
            for (;;) {
                const ssize_t n = ::read(fd, chunk, sizeof chunk);
                if (n > 0) {
                    reply.append(chunk, n);
                    continue;
                }
                return n == 0 || (errno != EAGAIN && errno != EINTR);
            }
        },
        waitMs);
    return reply;
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("profile");
        using A = CommandLine::Action;
        using S = QStringList;
        QTest::newRow("nothing") << S{} << A::Run << QString();
        QTest::newRow("--profile FILE") << S{"--profile", "花子.txt"} << A::Run << "花子.txt";
        QTest::newRow("--profile=FILE") << S{"--profile=/tmp/a b.txt"} << A::Run << "/tmp/a b.txt";
        QTest::newRow("--help") << S{"--help"} << A::Help << QString();
        QTest::newRow("-h") << S{"-h"} << A::Help << QString();
        QTest::newRow("--version") << S{"--version"} << A::Version << QString();
        QTest::newRow("help wins over version") << S{"--version", "--help"} << A::Help << QString();
        QTest::newRow("--profile without a file") << S{"--profile"} << A::Refuse << QString();
        QTest::newRow("--profile= empty") << S{"--profile="} << A::Refuse << QString();
        QTest::newRow("two profiles") << S{"--profile", "a", "--profile", "b"} << A::Refuse << QString();
        QTest::newRow("unknown option") << S{"--verbose"} << A::Refuse << QString();
        // Anything not recognised is refused rather than passed on. This includes Qt's own options
        // such as -platform, and a bare file name given without --profile.
        QTest::newRow("Qt's own option") << S{"-qwindowtitle", "x"} << A::Refuse << QString();
        QTest::newRow("Qt's platform option") << S{"-platform", "offscreen"} << A::Refuse << QString();
        QTest::newRow("a bare file name") << S{"NAME.txt"} << A::Refuse << QString();
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, profile);
        const CommandLine c = parseCommandLine(arguments);
        QCOMPARE(c.action, action);
        QCOMPARE(c.profile, profile);
        // The problem text is empty exactly when the action is not Refuse, and it never spans more
        // than one line.
        QCOMPARE(c.problem.isEmpty(), action != CommandLine::Action::Refuse);
        QVERIFY(!c.problem.contains(QLatin1Char('\n')));
    }

    // main's arguments are bytes: a file name is kept as given, or refused when Qt cannot
    // carry it to the file unchanged.
    void commandLineBytes_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("profile");
        using A = CommandLine::Action;
        using B = QList<QByteArray>;
        // A UTF-8 name decodes to the QString shown. Rows whose names use other byte encodings
        // must be refused.
        QTest::newRow("UTF-8 name") << B{"--profile", "/tmp/\xE8\x8A\xB1\xE5\xAD\x90.txt"} << A::Run
                                    << QStringLiteral("/tmp/花子.txt");
        QTest::newRow("code page 932 name") << B{"--profile", "/tmp/\x89\xD4\x8E\x71.txt"} << A::Refuse << QString();
        QTest::newRow("--profile= with a Latin-1 name") << B{"--profile=/tmp/caf\xE9"} << A::Refuse << QString();
        QTest::newRow("a folder that is not UTF-8") << B{"--profile", "/tmp/\xFF/NAME.txt"} << A::Refuse << QString();
        // A stray byte after --help is refused, because help takes no argument, but a bad
        // --profile value is overridden when --help follows it.
        QTest::newRow("help needs no file") << B{"--help", "\xFF"} << A::Refuse << QString();
        QTest::newRow("--help with a bad --profile") << B{"--profile", "\xFF", "--help"} << A::Help << QString();
    }
    void commandLineBytes()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, profile);
        // Like main's argv, the list starts with a program name. The pointers refer to the row's
        // QByteArrays, which outlive the parse.
        std::vector<const char *> argv{"mq"};
        for (const QByteArray &a : arguments)
            argv.push_back(a.constData());
        const CommandLine c = parseCommandLine(int(argv.size()), argv.data());
        QCOMPARE(c.action, action);
        if (action != CommandLine::Action::Help) // help reads no file
            QCOMPARE(c.profile, profile);
        // On Run the profile must encode back to exactly the bytes given, so no character was lost
        // or replaced on the way into the QString.
        if (action == CommandLine::Action::Run)
            QCOMPARE(QFile::encodeName(c.profile), arguments.last());
        // A refusal caused by --profile must say UTF-8 in its problem text.
        if (action == CommandLine::Action::Refuse && arguments.first().startsWith("--profile"))
            QVERIFY2(c.problem.contains(QStringLiteral("UTF-8")), qPrintable(c.problem));
    }

    void usageAndVersion()
    {
        QVERIFY(usageText().contains(QStringLiteral("--profile")));
        QVERIFY(usageText().contains(QStringLiteral("~/.local/share/mq/NAME.txt")));
        // The version line is built from the build constants and ends with a newline.
        QCOMPARE(versionText(), QStringLiteral("mq %1.%2.%3\n")
                                    .arg(build::VersionMajor)
                                    .arg(build::VersionMinor)
                                    .arg(build::VersionPatch));
    }

    // Where NAME.txt lives follows how the program is laid out, never whether its folder
    // can be written to.
    void profileLocation_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("expected"); // relative to the test's folder; ~ for home
        QTest::addColumn<bool>("ownFolder");
        // Without an installed layout, the profile sits beside the program whatever the data home
        // says. An installed program uses XDG_DATA_HOME/mq when that path is absolute and
        // ~/.local/share/mq otherwise. A named file is used as given, and ownFolder is true only
        // in the data-folder rows.
        QTest::newRow("built: beside the program") << false << QString() << QString() << "prefix/bin/NAME.txt" << false;
        QTest::newRow("built, data home set: still beside it")
            << false << QString() << "/elsewhere" << "prefix/bin/NAME.txt" << false;
        QTest::newRow("installed: the data folder") << true << QString() << QString() << "~/.local/share/mq/NAME.txt"
                                                    << true;
        QTest::newRow("installed, data home set") << true << QString() << "/data" << "/data/mq/NAME.txt" << true;
        QTest::newRow("installed, relative data home ignored")
            << true << QString() << "relative" << "~/.local/share/mq/NAME.txt" << true;
        QTest::newRow("named, installed") << true << "/tmp/家族/花子.txt" << QString() << "/tmp/家族/花子.txt" << false;
        QTest::newRow("named, built") << false << "/tmp/x.txt" << QString() << "/tmp/x.txt" << false;
    }
    void profileLocation()
    {
        QFETCH(bool, installed);
        QFETCH(QString, named);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expected);
        QFETCH(bool, ownFolder);
        QTemporaryDir dir;
        const QString prefix = dir.filePath(QStringLiteral("prefix"));
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
        if (installed)
            installLayout(prefix);
        const QString home = dir.filePath(QStringLiteral("home"));
        // home is passed in rather than read from the environment, so the ~ results land inside
        // the temporary folder.
        const ProfileLocation l = mq::profileLocation(named, prefix + QStringLiteral("/bin"), xdgDataHome, home);
        // expected becomes absolute: a leading ~ is replaced by home, and a relative path is taken
        // under the test's folder.
        QString want = expected;
        if (want.startsWith(QLatin1Char('~')))
            want = home + want.mid(1);
        else if (!want.startsWith(QLatin1Char('/')))
            want = dir.filePath(want);
        // cleanPath on both sides keeps doubled or trailing separators from mattering.
        QCOMPARE(QDir::cleanPath(l.path), QDir::cleanPath(want));
        QCOMPARE(l.ownFolder, ownFolder);
        QCOMPARE(isInstalled(prefix + QStringLiteral("/bin")), installed);
    }

    void aNamedRelativeProfileIsMadeAbsolute()
    {
        const ProfileLocation l = mq::profileLocation(QStringLiteral("花子.txt"), QStringLiteral("/nowhere"), {}, {});
        // A relative name is resolved against the current folder, not against the program folder
        // passed as /nowhere.
        QCOMPARE(l.path, QDir::current().filePath(QStringLiteral("花子.txt")));
    }

    void launcherReportsTheExit_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("success") << QByteArray("exit 0") << 0;
        QTest::newRow("no browser configured") << QByteArray("exit 3") << 3;
        // A launcher killed by a signal reports -1 rather than an exit status.
        QTest::newRow("killed") << QByteArray("kill -9 $$") << -1;
    }
    void launcherReportsTheExit()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QTemporaryDir dir;
        script(dir.path(), QStringLiteral("launch"), body);
        // No row expects -2, so QTRY_COMPARE keeps retrying until the callback has run.
        int got = -2;
        QVERIFY(startWatched(dir.filePath(QStringLiteral("launch")), {}, [&](int s) { got = s; }));
        QTRY_COMPARE(got, status);
    }

    // The call returns while the launcher runs; its end is told later.
    void launcherIsNotWaitedFor()
    {
        QTemporaryDir dir;
        const QString flag = dir.filePath(QStringLiteral("go"));
        // The script loops until the file named by its first argument exists, so it keeps running
        // until the test creates flag.
        script(dir.path(), QStringLiteral("launch"), "while [ ! -e \"$1\" ]; do sleep 0.05; done");
        bool ended = false;
        QVERIFY(startWatched(dir.filePath(QStringLiteral("launch")), {flag}, [&](int) { ended = true; }));
        // After 200 ms of event processing the callback must not have fired, which shows
        // startWatched returned while the script was still running.
        QTest::qWait(200);
        QVERIFY(!ended);
        writeBytes(flag, "");
        QTRY_VERIFY(ended);
    }

    void aLauncherThatIsMissingCannotBeStarted()
    {
        bool called = false;
        // A missing absolute path and a name not found on PATH both make startWatched return
        // false. The callback never runs, even after events have been processed.
        QVERIFY(!startWatched(QStringLiteral("/nonexistent/xdg-open"), {}, [&](int) { called = true; }));
        QVERIFY(!startWatched(QStringLiteral("mq-no-such-program"), {}, [&](int) { called = true; }));
        QTest::qWait(100);
        QVERIFY(!called);
    }

    // xdg-open that starts but finds no browser: the same report as no browser at all,
    // once its exit is known; one that succeeds says nothing.
    void theBrowserOpener_data()
    {
        QTest::addColumn<QByteArray>("xdgOpen"); // empty: none on PATH
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("reports");
        // The script in this row writes its first argument to a file named url next to itself,
        // which the test reads back.
        QTest::newRow("opens") << QByteArray("echo \"$1\" > \"$(dirname \"$0\")/url\"") << true << 0;
        QTest::newRow("no browser configured") << QByteArray("exit 3") << true << 1;
    }
    void theBrowserOpener()
    {
        QFETCH(QByteArray, xdgOpen);
        QFETCH(bool, started);
        QFETCH(int, reports);
        QTemporaryDir dir;
        script(dir.path(), QStringLiteral("xdg-open"), xdgOpen);
        // The script named xdg-open is found first on PATH until path leaves scope.
        PathFirst path(dir.path());
        QStringList messages;
        // Only the first argument of each report is collected.
        const auto open = browserOpener([&](const QString &text, const QString &) { messages << text; });
        // The return value says whether the opener started; a failed exit is reported later
        // through the callback.
        QCOMPARE(open(QUrl(QStringLiteral("https://www.example.com/a b"))), started);
        if (reports)
            QTRY_COMPARE(messages.size(), reports);
        else
            QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("url"))));
        // The extra 100 ms checks that no late or second report arrives.
        QTest::qWait(100);
        QCOMPARE(messages.size(), reports);
        for (const QString &m : messages)
            QCOMPARE(m, QStringLiteral("ブラウザを起動できません。\r\r【エラーコード＝429】"));
        if (!reports)
            QCOMPARE(readBytes(dir.filePath(QStringLiteral("url"))), QByteArray("https://www.example.com/a%20b\n"));
    }

    void japaneseFonts()
    {
        QTemporaryDir dir;
        // A configuration that knows no fonts at all.
        const QString none = dir.filePath(QStringLiteral("none.conf"));
        // This fontconfig file names only a cache folder and no font folders, so the check must
        // answer false. Its cache is kept inside the temporary folder.
        writeBytes(none, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                         "<cachedir>" + QFile::encodeName(dir.path()) + "</cachedir>\n</fontconfig>\n");
        QVERIFY(!japaneseFontInstalled(QFile::encodeName(none)));
        // The desktop's own, which the tests' machine has a Japanese font in.
        QVERIFY(japaneseFontInstalled());
    }

    void oneCopyPerProfile()
    {
        QTemporaryDir dir;
        const QString profile = dir.filePath(QStringLiteral("NAME.txt"));
        // The second argument is the runtime folder that holds the lock and the socket.
        ProfileLock first(profile, dir.path());
        QSignalSpy raised(&first, &ProfileLock::raiseRequested);
        QCOMPARE(first.claim(), ProfileLock::Claim::First);
        // A second claim for the same profile hands over, and the first lock then emits
        // raiseRequested exactly once.
        QCOMPARE(claimElsewhere(profile, dir.path()), ProfileLock::Claim::HandedOver);
        QTRY_COMPARE(raised.count(), 1);
        // Nothing was put beside the profile.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("NAME*")}, QDir::AllEntries | QDir::Hidden), QStringList());

        // Another profile runs a copy of its own.
        QCOMPARE(claimElsewhere(dir.filePath(QStringLiteral("花子.txt")), dir.path()), ProfileLock::Claim::First);
        // The other profile's claim never reached this lock, so the count stays at one.
        QCOMPARE(raised.count(), 1);
    }

    // The same file however it is spelled: through a link to its folder, with "..".
    void oneNamePerFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("link"))));
        const QString plain = dir.filePath(QStringLiteral("real/NAME.txt"));
        // nameFor must give one name for every spelling of the same file. The comparisons run
        // before the file exists and again after it is written.
        const QString name = ProfileLock::nameFor(plain);
        QCOMPARE(ProfileLock::nameFor(dir.filePath(QStringLiteral("link/NAME.txt"))), name);
        QCOMPARE(ProfileLock::nameFor(dir.filePath(QStringLiteral("real/../real/NAME.txt"))), name);
        writeBytes(plain, sample::file());
        QCOMPARE(ProfileLock::nameFor(dir.filePath(QStringLiteral("link/NAME.txt"))), name);
        // A different file in the same folder gets a different name.
        QVERIFY(ProfileLock::nameFor(dir.filePath(QStringLiteral("real/OTHER.txt"))) != name);
    }

    // A copy that was killed left its lock and its socket behind: the next start runs.
    void aStaleLockDoesNotBlock()
    {
        QTemporaryDir dir;
        const QString profile = dir.filePath(QStringLiteral("NAME.txt"));
        const QString base = dir.filePath(ProfileLock::nameFor(profile));
        // What QLockFile writes: the process, the program's name, the host; this process has ended.
        pid_t gone = fork();
        if (gone == 0)
            _exit(0);
        QVERIFY(gone > 0);
        ::waitpid(gone, nullptr, 0);
        writeBytes(base + QStringLiteral(".lock"),
                   QByteArray::number(gone) + "\nmq\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        // An empty plain file stands at the socket's path, and the claim must get past it.
        writeBytes(base + QStringLiteral(".socket"), "");
        ProfileLock next(profile, dir.path());
        // The new copy takes over the stale lock and then serves: a later claim hands over to it.
        QCOMPARE(next.claim(), ProfileLock::Claim::First);
        QCOMPARE(claimElsewhere(profile, dir.path()), ProfileLock::Claim::HandedOver);
    }

    // Without a runtime folder the program runs unguarded, and locks nothing in the
    // current folder, which may be the profile's.
    void noRuntimeFolder()
    {
        QTemporaryDir dir;
        const QString saved = QDir::currentPath();
        // The current folder is switched to the profile's folder only during claim and restored
        // before any check, so a failing comparison cannot leave it changed.
        QVERIFY(QDir::setCurrent(dir.path()));
        ProfileLock lock(dir.filePath(QStringLiteral("NAME.txt")), QString());
        const ProfileLock::Claim claim = lock.claim();
        QDir::setCurrent(saved);
        QCOMPARE(claim, ProfileLock::Claim::First);
        // Nothing may appear there, not even hidden files.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // What a second start sends, and what the running copy makes of it: bounded, and
    // whatever it does not understand passed over or dropped, never waited on.
    void requests_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("startupId");
        // States are compared as ints because the data column carries a plain int.
        const int incomplete = int(Request::State::Incomplete), complete = int(Request::State::Complete),
                  garbled = int(Request::State::Garbled);
        QTest::newRow("nothing yet") << QByteArray() << incomplete << QString() << QString();
        // A lone raise line is complete at once, while an activate request needs an empty line to
        // end it.
        QTest::newRow("an older copy's request") << QByteArray("raise\n") << complete << QString() << QString();
        QTest::newRow("half of it") << QByteArray("rai") << incomplete << QString() << QString();
        QTest::newRow("token and startup id")
            << QByteArray("activate\ntoken=kwin-1f2e\nstartup-id=xdg-open-12-host_TIME4242\n\n") << complete
            << QStringLiteral("kwin-1f2e") << QStringLiteral("xdg-open-12-host_TIME4242");
        QTest::newRow("not ended yet") << QByteArray("activate\ntoken=abc\n") << incomplete << QString() << QString();
        QTest::newRow("nothing passed on") << QByteArray("activate\n\n") << complete << QString() << QString();
        // An unknown key, a line without a key, and a value with a control character, invalid
        // UTF-8 or too much length are each dropped on their own, while the rest of the request
        // still counts. For example, a 2000-byte token is dropped, but 5000 bytes in one line make
        // the whole request Garbled.
        QTest::newRow("a key of a later version")
            << QByteArray("activate\nflavour=x\ntoken=abc\n\n") << complete << QStringLiteral("abc") << QString();
        QTest::newRow("a line without a key")
            << QByteArray("activate\nnonsense\n=x\ntoken=abc\n\n") << complete << QStringLiteral("abc") << QString();
        QTest::newRow("a control character") << QByteArray("activate\ntoken=a\x01" "b\nstartup-id=s\n\n") << complete
                                             << QString() << QStringLiteral("s");
        QTest::newRow("not UTF-8") << QByteArray("activate\ntoken=\xff\xfe\n\n") << complete << QString() << QString();
        QTest::newRow("a value too long") << QByteArray("activate\ntoken=" + QByteArray(2000, 'a') + "\n\n") << complete
                                          << QString() << QString();
        // Text that does not start with a request this code knows is Garbled rather than
        // Incomplete, so it is never waited on.
        QTest::newRow("someone else's") << QByteArray("GET / HTTP/1.0\r\n") << garbled << QString() << QString();
        QTest::newRow("a line never ended") << QByteArray("activate\n" + QByteArray(5000, 'x')) << garbled << QString()
                                            << QString();
        QTest::newRow("ended too late")
            << QByteArray("activate\ntoken=" + QByteArray(5000, 'x') + "\n\n") << garbled << QString() << QString();
    }
    void requests()
    {
        QFETCH(QByteArray, received);
        QFETCH(int, state);
        const Request request = readRequest(received);
        QCOMPARE(int(request.state), state);
        QTEST(request.activation.token, "token");
        QTEST(request.activation.startupId, "startupId");
    }

    // What a second start sends reads back as what it had; what cannot be sent is left out,
    // and with nothing to pass on it asks as older copies do, which every copy understands.
    void requestsRoundTrip_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("startupId");
        QTest::addColumn<QString>("tokenRead");
        QTest::addColumn<QString>("startupIdRead");
        QTest::newRow("both") << QStringLiteral("tok=en 1") << QStringLiteral("id_TIME9") << QStringLiteral("tok=en 1")
                              << QStringLiteral("id_TIME9");
        QTest::newRow("only a startup id") << QString() << QStringLiteral("山田_TIME1") << QString()
                                           << QStringLiteral("山田_TIME1");
        // The newline would add a line of its own, so the token is left out entirely and the
        // request falls back to raise.
        QTest::newRow("a line smuggled in") << QStringLiteral("a\nstartup-id=evil") << QString() << QString() << QString();
    }
    void requestsRoundTrip()
    {
        QFETCH(QString, token);
        QFETCH(QString, startupId);
        const QByteArray request = activationRequest({token, startupId});
        // A request that carries nothing readable must be the single raise line that older copies
        // understand.
        if (readRequest(request).activation.token.isEmpty() && readRequest(request).activation.startupId.isEmpty())
            QCOMPARE(request, QByteArray("raise\n"));
        const Request read = readRequest(request);
        QCOMPARE(int(read.state), int(Request::State::Complete));
        QTEST(read.activation.token, "tokenRead");
        QTEST(read.activation.startupId, "startupIdRead");
    }

    // The running copy is handed what the second start was started with.
    void aSecondStartPassesOnItsActivation()
    {
        QTemporaryDir dir;
        const QString profile = dir.filePath(QStringLiteral("NAME.txt"));
        ProfileLock first(profile, dir.path());
        QSignalSpy raised(&first, &ProfileLock::raiseRequested);
        QCOMPARE(first.claim(), ProfileLock::Claim::First);
        const Activation activation{QStringLiteral("token-42"), QStringLiteral("launcher-7_TIME123456")};
        QCOMPARE(claimElsewhere(profile, dir.path(), 3000, activation), ProfileLock::Claim::HandedOver);
        QTRY_COMPARE(raised.count(), 1);
        // raiseRequested carries the token first and the startup id second.
        QCOMPARE(raised.at(0).at(0).toString(), activation.token);
        QCOMPARE(raised.at(0).at(1).toString(), activation.startupId);
    }

    // Whatever connects and how it writes: answered only when it asked, split anywhere,
    // and the copy keeps serving after what it did not understand.
    void connectionsAnswered_data()
    {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<bool>("endWriting");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("token");
        QTest::newRow("an older copy") << QByteArrayList{"raise\n"} << false << true << QString();
        QTest::newRow("split anywhere") << QByteArrayList{"activ", "ate\ntok", "en=t1\n", "\n"} << false << true
                                        << QStringLiteral("t1");
        QTest::newRow("garbled") << QByteArrayList{"hello\n"} << false << false << QString();
        QTest::newRow("too long") << QByteArrayList{"activate\n" + QByteArray(8000, 'x')} << false << false << QString();
        QTest::newRow("ends before the end") << QByteArrayList{"activate\ntoken=t1\n"} << true << false << QString();
        QTest::newRow("nothing at all") << QByteArrayList{} << true << false << QString();
    }
    void connectionsAnswered()
    {
        QFETCH(QByteArrayList, pieces);
        QFETCH(bool, endWriting);
        QFETCH(bool, answered);
        QTemporaryDir dir;
        const QString profile = dir.filePath(QStringLiteral("NAME.txt"));
        // The third argument is the answer wait, as in claimElsewhere. The fourth is 60000 here,
        // long enough that no connection is dropped for idleness during the test; the 100 used
        // below drops one quickly.
        ProfileLock first(profile, dir.path(), 3000, 60000);
        QSignalSpy raised(&first, &ProfileLock::raiseRequested);
        QCOMPARE(first.claim(), ProfileLock::Claim::First);
        const int fd = connectTo(dir.path(), profile);
        QVERIFY(fd >= 0);
        for (const QByteArray &piece : pieces) {
            // Each piece is sent on its own with 20 ms of event processing after it, so the copy
            // sees the request arrive in fragments. MSG_NOSIGNAL stops a closed peer from raising
            // SIGPIPE.
            QCOMPARE(::send(fd, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL), ssize_t(piece.size()));
            QTest::qWait(20);
        }
        if (endWriting)
            ::shutdown(fd, SHUT_WR);
        const QByteArray reply = replyOf(fd);
        ::close(fd);
        // Only a complete, understood request gets ok and one raise; every other row gets no
        // reply.
        QCOMPARE(reply, answered ? QByteArray("ok\n") : QByteArray());
        QCOMPARE(raised.count(), answered ? 1 : 0);
        if (answered)
            QTEST(raised.at(0).at(0).toString(), "token");
        // Still serving.
        QCOMPARE(claimElsewhere(profile, dir.path()), ProfileLock::Claim::HandedOver);
        // The claim made afterwards adds one more raise on top of what this row caused.
        QTRY_COMPARE(raised.count(), answered ? 2 : 1);
    }

    // A connection that never sends holds nothing up: a second start is answered while it
    // is still open; it is dropped once idle for long.
    void aSilentConnectionIsNotWaitedOn()
    {
        QTemporaryDir dir;
        const QString profile = dir.filePath(QStringLiteral("NAME.txt"));
        ProfileLock first(profile, dir.path(), 3000, 60000);
        QSignalSpy raised(&first, &ProfileLock::raiseRequested);
        QCOMPARE(first.claim(), ProfileLock::Claim::First);
        // Three connections are opened and left silent before the second start. None of them may
        // have been answered or closed by the time that start has been handed over.
        int silent[3];
        for (int &fd : silent) {
            fd = connectTo(dir.path(), profile);
            QVERIFY(fd >= 0);
        }
        QCOMPARE(claimElsewhere(profile, dir.path()), ProfileLock::Claim::HandedOver);
        QTRY_COMPARE(raised.count(), 1);
        for (const int fd : silent) {
            QVERIFY2(!heardFrom(fd), "a silent connection was waited on and closed before the second start was answered");
            ::close(fd);
        }

        // With a 100 ms idle limit, a connection that sent only an unfinished activate line is
        // closed without any reply.
        ProfileLock impatient(dir.filePath(QStringLiteral("OTHER.txt")), dir.path(), 3000, 100);
        QCOMPARE(impatient.claim(), ProfileLock::Claim::First);
        const int idle = connectTo(dir.path(), dir.filePath(QStringLiteral("OTHER.txt")));
        QVERIFY(idle >= 0);
        QVERIFY(::send(idle, "activate\n", 9, MSG_NOSIGNAL) == 9);
        QTRY_VERIFY(heardFrom(idle));
        QCOMPARE(replyOf(idle), QByteArray());
        ::close(idle);
    }

    // A copy of an older version closes on "activate"; the second start asks again as it
    // understands, and that copy comes forward without the token.
    void anOlderCopyIsAskedPlainly()
    {
        QTemporaryDir dir;
        const QString profile = dir.filePath(QStringLiteral("NAME.txt"));
        // Holding the lock file directly makes the claim below see a running copy, whose socket
        // this test then serves itself.
        QLockFile held(dir.filePath(ProfileLock::nameFor(profile) + QStringLiteral(".lock")));
        QVERIFY(held.tryLock(0));
        const QByteArray path = QFile::encodeName(dir.filePath(ProfileLock::nameFor(profile) + QStringLiteral(".socket")));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        QVERIFY(::listen(listening, 4) == 0);
        // What the older copy did: read six bytes, answer if they were "raise\n".
        std::atomic<int> raised{0};
        std::thread older([&] {
            // At most two connections are accepted, stopping once one has raised. The first reads
            // the start of the activate request and is closed unanswered; the second should be the
            // plain raise.
            for (int i = 0; i < 2 && raised == 0; ++i) {
                const int peer = ::accept(listening, nullptr, nullptr);
                char request[7] = {};
                if (::read(peer, request, 6) == 6 && std::strcmp(request, "raise\n") == 0) {
                    (void)!::write(peer, "ok\n", 3);
                    ++raised;
                }
                ::close(peer);
            }
        });
        const ProfileLock::Claim claim
            = claimElsewhere(profile, dir.path(), 3000, {QStringLiteral("tok"), QStringLiteral("id_TIME1")});
        ::shutdown(listening, SHUT_RDWR);
        older.join();
        ::close(listening);
        QCOMPARE(claim, ProfileLock::Claim::HandedOver);
        // Exactly one raise was answered.
        QCOMPARE(raised.load(), 1);
    }

    void startupIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<uint>("time");
        QTest::addColumn<QByteArray>("remove");
        // startupTime reads the number after _TIME and gives 0 when there is none or it is not a
        // number. The remove message quotes the id, with a backslash put before each quote and
        // backslash.
        QTest::newRow("a launcher's") << QStringLiteral("xdg-open-1234-host-mq-0_TIME87654321") << 87654321u
                                      << QByteArray("remove: ID=\"xdg-open-1234-host-mq-0_TIME87654321\"");
        QTest::newRow("no time") << QStringLiteral("gnome-shell/mq/2") << 0u << QByteArray("remove: ID=\"gnome-shell/mq/2\"");
        QTest::newRow("not a number") << QStringLiteral("x_TIMEsoon") << 0u << QByteArray("remove: ID=\"x_TIMEsoon\"");
        QTest::newRow("quotes and backslashes") << QStringLiteral("a\"b\\c d_TIME5") << 5u
                                                << QByteArray("remove: ID=\"a\\\"b\\\\c d_TIME5\"");
    }
    void startupIds()
    {
        QFETCH(QString, id);
        QTEST(startupTime(id), "time");
        QTEST(startupRemoveMessage(id), "remove");
    }

    // Brought forward on a platform with neither tokens nor startup ids: shown, and no token
    // left in the environment for a later activation to misuse.
    void bringToFrontForLeavesNoToken()
    {
        QWidget window;
        // The window starts minimized, so it only counts as brought forward if it ends up neither
        // hidden nor minimized.
        window.showMinimized();
        bringToFrontFor(&window, QStringLiteral("token"), QStringLiteral("id_TIME1"));
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        // XDG_ACTIVATION_TOKEN must be unset or empty after the call.
        QVERIFY(qEnvironmentVariableIsEmpty("XDG_ACTIVATION_TOKEN"));
    }

    // SIGTERM, SIGHUP and SIGINT end the event loop once what runs has finished, and what
    // the signal did before comes back afterwards.
    void endsOnSignals_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void endsOnSignals()
    {
        QFETCH(int, signal);
        int ended = -1;
        bool finished = false;
        bool finishedWhenReceived = false;
        // The handler in place before EndOnSignals is saved so it can be compared after ending is
        // destroyed.
        struct sigaction before {};
        ::sigaction(signal, nullptr, &before);
        {
            EndOnSignals ending;
            QSignalSpy received(&ending, &EndOnSignals::received);
            connect(&ending, &EndOnSignals::received, this, [&] { finishedWhenReceived = finished; });
            // The signal is raised from inside a running callback, which then sleeps 50 ms and
            // marks finished. received must be emitted only after that callback returns.
            QTimer::singleShot(0, [&] {
                ::kill(::getpid(), signal);
                // A save under way goes on to its end.
                QTest::qSleep(50);
                finished = true;
            });
            // Not a hang if the signal is lost: the test fails instead.
            QTimer::singleShot(10000, [] { QCoreApplication::exit(3); });
            // exec returns 0 when EndOnSignals ends the loop, and 3 only if the safety timer
            // fired.
            ended = QCoreApplication::exec();
            QCOMPARE(received.count(), 1);
            QCOMPARE(received.at(0).at(0).toInt(), signal);
        }
        // Taken up only once the work that the signal interrupted had ended.
        QVERIFY(finishedWhenReceived);
        QCOMPARE(ended, 0);
        struct sigaction now {};
        ::sigaction(signal, nullptr, &now);
        // Leaving the scope destroyed ending, which must have put back the handler saved before.
        QVERIFY(now.sa_handler == before.sa_handler);
    }

    // A copy that holds the lock but never answers is not taken over.
    void aCopyThatDoesNotAnswer()
    {
        QTemporaryDir dir;
        const QString profile = dir.filePath(QStringLiteral("NAME.txt"));
        QLockFile held(dir.filePath(ProfileLock::nameFor(profile) + QStringLiteral(".lock")));
        QVERIFY(held.tryLock(0));
        // With a 300 ms answer wait and nothing serving the socket, the claim reports NoAnswer.
        QCOMPARE(claimElsewhere(profile, dir.path(), 300), ProfileLock::Claim::NoAnswer);
    }
};

// QTEST_MAIN creates a widgets application here, which bringToFrontFor needs for its QWidget.
QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
