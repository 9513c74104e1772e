#include "app/activation.h"
#include "app/commandline.h"
#include "app/desktop.h"
#include "app/displaywatch.h"
#include "app/endonsignals.h"
#include "app/fontsetup.h"
#include "app/profilelocation.h"
#include "app/profilelock.h"
#include "app/sessionsetup.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/version.h"
#include "toolkit/errorreport.h"
#include "toolkit/fixedwindow.h"
#include "toolkit/look.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char *argv[])
{
    const mq::CommandLine command = mq::parseCommandLine(argc, argv);
    switch (command.action) {
    case mq::CommandLine::Action::Help:
        std::fputs(qPrintable(mq::usageText()), stdout);
        return 0;
    case mq::CommandLine::Action::Version:
        std::fputs(qPrintable(mq::versionText()), stdout);
        return 0;
    case mq::CommandLine::Action::Refuse:
        std::fprintf(stderr, "mq: %s（mq --help で使い方を表示します）\n", qPrintable(command.problem));
        return 2;
    case mq::CommandLine::Action::Run:
        break;
    }

    // Before Qt starts: its X11 platform takes the startup id out of the environment.
    const mq::Activation started = mq::activationFromEnvironment();
    // The environment is changed before any other thread may read it (fontconfig's does).
    const mq::SessionSetUp session = mq::setUpSession();
    mq::FontSetUp fonts;
    // Qt is given no arguments: its own options are not the program's.
    int qtArgc = 1;
    mq::DisplayWatch display; // no display: one line of its own, and status 1
    QApplication app(qtArgc, argv);
    display.end();
    mq::FixedWindow::setOwnTitleBars(session.ownTitleBar && QGuiApplication::platformName() == QLatin1String("wayland"));
    // How the desktop finds the menu entry and icon of a window (Wayland's app id).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(mq::build::AppId));
    const mq::EndOnSignals ending; // a logout ends it as closing the palette does
    const bool japanese = fonts.wait();
    mq::applyLook(app);

    const mq::Services services = mq::desktopServices(mq::profileLocation(
        command.profile, QCoreApplication::applicationDirPath(), qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath()));

    // A second start on the same profile brings the running palette forward, and opens no
    // browser page: the user asked for the palette, not for another page.
    mq::ProfileLock lock(services.profilePath, QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    switch (lock.claim(started)) {
    case mq::ProfileLock::Claim::First:
        break;
    case mq::ProfileLock::Claim::HandedOver:
        return 0;
    case mq::ProfileLock::Claim::NoAnswer:
        mq::reportFailure(services, mq::err::AlreadyRunning,
                          QStringLiteral("同じ %1 を使う ＭＱ がすでに動いていますが、応答しません。")
                              .arg(QDir::toNativeSeparators(services.profilePath)));
        return 1;
    }

    mq::Shell shell(services);
    QObject::connect(&lock, &mq::ProfileLock::raiseRequested, &shell.palette(),
                     [&shell, &services](const QString &token, const QString &startupId) {
                         mq::trap(services, [&] { mq::bringToFrontFor(&shell.palette(), token, startupId); });
                     });
    mq::loadForm1(shell.palette(), shell.profile(), services);
    if (!japanese)
        mq::reportMissingJapaneseFont(services);
    shell.palette().show();
    return app.exec();
}
