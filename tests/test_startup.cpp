/*
 * Tests the program's startup: the caption, the order of launching the browser and loading the
 * profile, the messages shown when the browser or profile fails, and what the built program prints
 * and returns when there is no display or the profile name is not UTF-8. In-process tests build a
 * Shell on a FakeDesktop's services and call loadForm1 on its palette. Browser launches and
 * messages are recorded by the FakeDesktop. The display and file-name cases instead run the built
 * program in a shell and check its exit status and standard error.
 */
#include "app/displaywatch.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/version.h"
#include "windows/form1.h"

#include "fakedesktop.h"
#include "sampleprofile.h"

#include <QtTest>

#include <chrono>

using namespace mq;

namespace {

struct Run
{
    // status is left at -1 when the run timed out and was killed, or when it ended abnormally; in
    // the second case errors is still filled.
    int status = -1; // -1: did not end, or ended by a signal
    QByteArray errors;
};

// The built program, with the given arguments and environment changes (an empty value
// unsets the variable); ended if it has not ended in time.
Run runProgram(const QList<QByteArray> &arguments, const QList<QPair<QString, QString>> &environment)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : environment) {
        // An empty value removes the variable, so a row can unset DISPLAY or QT_QPA_PLATFORM
        // outright rather than set it to an empty string.
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    p.setProcessEnvironment(env);
    // Bytes as given: QProcess would take arguments as UTF-8 text, so the shell's printf
    // makes each from octal escapes.
    QByteArray script = "exec \"$0\"";
    for (const QByteArray &a : arguments) {
        script += " \"$(printf '";
        for (const char c : a)
            script += '\\' + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
        script += "')\"";
    }
    p.setProgram(QStringLiteral("/bin/sh"));
    // The program path is passed as the shell's $0, so the script's exec "$0" replaces the shell
    // with the program, and its status and stderr are the program's own.
    p.setArguments({QStringLiteral("-c"), QString::fromLatin1(script), QStringLiteral(MQ_PROGRAM)});
    p.start();
    Run r;
    // Sixty seconds at most; after kill the second wait reaps the process, and r goes back with
    // status -1 and no errors.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.errors = p.readAllStandardError();
    if (p.exitStatus() == QProcess::NormalExit)
        r.status = p.exitCode();
    return r;
}

// The caption of this build: its version as CMake's project() gives it.
QString buildCaption()
{
    // Built from MQ_VERSION rather than captionFor, so the tests below compare the program's
    // caption against the configured version string.
    return QStringLiteral("ＭＱ (β") + QLatin1String(MQ_VERSION) + QLatin1Char(')');
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Caption, then the browser, then the profile: the launch sees the caption set and the
    // palette still unread, and the load does not wait for the browser to finish.
    void normalStart()
    {
        FakeDesktop d;
        writeBytes(d.namePath(), sample::file());
        auto s = d.services();
        Shell shell(s);
        Form1 &f = shell.palette();
        QString captionAtLaunch;
        QString firstBoxAtLaunch;
        // Replacing openUrl after the Shell is built lets the fake browser snapshot the palette at
        // the moment of launch: the caption must already be set and the first box must still hold
        // the placeholder.
        s.openUrl = [&](const QUrl &url) {
            d.opened << url;
            captionAtLaunch = f.windowTitle();
            firstBoxAtLaunch = f.values()[0];
            return true;
        };
        loadForm1(f, shell.profile(), s);
        QCOMPARE(f.windowTitle(), buildCaption());
        QCOMPARE(d.opened, QList<QUrl>{QUrl(QString::fromLatin1(build::HomePage))});
        QCOMPARE(captionAtLaunch, buildCaption());
        QCOMPARE(firstBoxAtLaunch, QStringLiteral("■■■■■■"));
        QVERIFY(d.messages.isEmpty());
        QCOMPARE(f.values(), sample::values());
    }

    void noBrowserSkipsTheProfile()
    {
        FakeDesktop d;
        writeBytes(d.namePath(), sample::file());
        auto s = d.services();
        // The browser fails here; the expected result is one message with code 429 and every box
        // left at its placeholder, so the profile is never read.
        s.openUrl = [&](const QUrl &url) {
            d.opened << url;
            return false;
        };
        Shell shell(s);
        Form1 &f = shell.palette();
        loadForm1(f, shell.profile(), s);
        QCOMPARE(f.windowTitle(), buildCaption());
        QCOMPARE(d.opened.size(), 1);
        QCOMPARE(d.messages, QStringList{QStringLiteral("ブラウザを起動できません。\r\r【エラーコード＝429】")});
        for (const QString &value : f.values())
            QCOMPARE(value, QStringLiteral("■■■■■■"));
    }

    void missingProfileIsReportedOnce()
    {
        FakeDesktop d;
        // No profile file is written, so loading fails: the browser is still opened once and
        // exactly one message, ending in code 53, is shown.
        Shell shell(d.services());
        Form1 &f = shell.palette();
        loadForm1(f, shell.profile(), d.services());
        QCOMPARE(d.opened.size(), 1);
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.messages[0].endsWith(QStringLiteral("【エラーコード＝53】")));
        QCOMPARE(f.values()[0], QStringLiteral("■■■■■■"));
    }

    void missingJapaneseFontNamesAPackage()
    {
        FakeDesktop d;
        reportMissingJapaneseFont(d.services());
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.messages[0].contains(QStringLiteral("fonts-ipafont-gothic")));
        QVERIFY(d.messages[0].endsWith(QStringLiteral("【エラーコード＝1003】")));
    }

    void caption_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("patch");
        QTest::addColumn<QString>("caption");
        // Parts are printed as plain decimals, with no padding and no cap on width, as the 2.10.3
        // and 32767 rows show.
        QTest::newRow("1.0.0") << 1 << 0 << 0 << QStringLiteral("ＭＱ (β1.0.0)");
        QTest::newRow("no leading zeros") << 2 << 10 << 3 << QStringLiteral("ＭＱ (β2.10.3)");
        QTest::newRow("large") << 32767 << 100 << 9 << QStringLiteral("ＭＱ (β32767.100.9)");
    }
    void caption()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, patch);
        QFETCH(QString, caption);
        QCOMPARE(captionFor(major, minor, patch), caption);
    }

    void programCaptionComesFromTheBuild()
    {
        // The caption follows the version the build was configured with, not a literal of its own.
        QCOMPARE(programCaption(), buildCaption());
        // Position 0 is the fullwidth M and position 4 the β of "ＭＱ (β", compared as code points
        // rather than against the source literal.
        QCOMPARE(programCaption().at(0), QChar(0xFF2D));
        QCOMPARE(programCaption().at(4), QChar(0x03B2));
    }
    // Without a display Qt would abort with English advice: one line in Japanese, status 1.
    void noDisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::newRow("no display at all") << QString() << QString();
        QTest::newRow("an X display that is not there") << QStringLiteral(":7391") << QString();
        QTest::newRow("a Wayland display that is not there, and no X") << QString() << QStringLiteral("wayland-7391");
    }
    void noDisplay()
    {
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The profile path lies in an empty temporary folder, so the last check can tell whether
        // the program created the profile before giving up.
        const QByteArray profile = QFile::encodeName(dir.filePath(QStringLiteral("NAME.txt")));
        const Run r = runProgram({"--profile", profile},
                                 {{QStringLiteral("DISPLAY"), display},
                                  {QStringLiteral("WAYLAND_DISPLAY"), wayland},
                                  {QStringLiteral("QT_QPA_PLATFORM"), QString()},
                                  {QStringLiteral("XDG_RUNTIME_DIR"), dir.path()}});
        QCOMPARE(r.status, 1);
        const QString said = QString::fromUtf8(r.errors);
        // Exactly one newline means the program wrote a single line and none of Qt's own
        // multi-line text got through.
        QCOMPARE(said.count(QLatin1Char('\n')), 1);
        QVERIFY2(said.startsWith(QStringLiteral("mq: 画面（ディスプレイ）")), qPrintable(said));
        QVERIFY2(!said.contains(QLatin1String("Reinstalling")), qPrintable(said));
        if (!display.isEmpty())
            QVERIFY(said.contains(display));
        QVERIFY(!QFile::exists(QFile::decodeName(profile)));
    }

    void noDisplayIsToldFromQtsWords_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("noDisplay");
        // Every row ends with this same fatal line, so only the lines before it can tell a missing
        // display from a missing plugin.
        const QString fatal = QStringLiteral(
            "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
            "application may fix this problem.");
        QTest::newRow("X11") << QStringList{QStringLiteral("could not connect to display :9"),
                                            QStringLiteral("Could not load the Qt platform plugin \"xcb\" in \"\" "
                                                           "even though it was found."),
                                            fatal}
                             << true;
        QTest::newRow("Wayland") << QStringList{QStringLiteral("Failed to create wl_display (No such file or directory)"),
                                                fatal}
                                 << true;
        QTest::newRow("a platform that does not exist")
            << QStringList{QStringLiteral("Could not find the Qt platform plugin \"nothing\" in \"\""), fatal} << false;
    }
    void noDisplayIsToldFromQtsWords()
    {
        QFETCH(QStringList, messages);
        QFETCH(bool, noDisplay);
        QCOMPARE(meansNoDisplay(messages), noDisplay);
        // A message built with no display named still fits on one line, and one built with a
        // display names it as DISPLAY=:5.
        QVERIFY(!noDisplayMessage(QString(), QString()).contains(QLatin1Char('\n')));
        QVERIFY(noDisplayMessage(QStringLiteral(":5"), QString()).contains(QStringLiteral("DISPLAY=:5")));
    }

    // With a display, what Qt said while the application was made still comes out.
    void displayWatchGivesOutWhatItHeld()
    {
        // ignoreMessage makes the test fail unless the warning is actually printed, so the
        // held-back message must be given out by end().
        QTest::ignoreMessage(QtWarningMsg, "held back");
        DisplayWatch watch;
        qWarning("held back");
        watch.end();
        // After end() the watch holds nothing back: a new warning is printed immediately.
        QTest::ignoreMessage(QtWarningMsg, "after the watch");
        qWarning("after the watch");
    }

    // A file name that is not UTF-8 would name another file: refused before anything is
    // read or written, and nothing made in its folder.
    void profileNameNotUtf8()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray name = QFile::encodeName(dir.path()) + "/\x8E\x52\x93\x63.txt"; // 山田 in code page 932
        // XDG_RUNTIME_DIR points into the same folder, so the emptiness check below also catches
        // runtime files the program might create there.
        const Run r = runProgram({"--profile", name}, {{QStringLiteral("XDG_RUNTIME_DIR"), dir.path()}});
        QCOMPARE(r.status, 2);
        QVERIFY2(QString::fromUtf8(r.errors).contains(QStringLiteral("UTF-8")), r.errors.constData());
        // Hidden entries are included as well, so the folder must be completely empty.
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
