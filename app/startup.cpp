/*
 * Builds the window caption from the build's version numbers and runs the palette's start-up steps
 * inside trap, so a thrown Failure is reported there rather than passed to the caller.
 */
#include "app/startup.h"

#include "app/version.h"
#include "profile/profile.h"
#include "toolkit/errorreport.h"
#include "windows/form1.h"

namespace mq {

QString captionFor(int major, int minor, int patch)
{
    return QStringLiteral("ＭＱ (β") + QString::number(major) + QLatin1Char('.') + QString::number(minor)
        + QLatin1Char('.') + QString::number(patch) + QLatin1Char(')');
}

QString programCaption()
{
    return captionFor(build::VersionMajor, build::VersionMinor, build::VersionPatch);
}

Failure browserFailure()
{
    return {err::CannotCreateObject, QStringLiteral("ブラウザを起動できません。")};
}

void loadForm1(Form1 &form, Profile &profile, const Services &services)
{
    // An unset openUrl service counts as a failure just as one that returns false does; both throw
    // browserFailure() before the profile is loaded.
    trap(services, [&] {
        form.setWindowTitle(programCaption());
        // Started, not waited for: its answer, if it fails later, comes as a report of its own.
        if (!services.openUrl || !services.openUrl(QUrl(QString::fromLatin1(build::HomePage))))
            throw browserFailure();
        // Reached only after the home page was opened.
        profile.load();
    });
}

void reportMissingJapaneseFont(const Services &services)
{
    reportFailure(services, err::NoJapaneseFont,
                  QStringLiteral("日本語を表示できるフォントがありません。fonts-ipafont-gothic パッケージを"
                                 "インストールしてください（sudo apt-get install fonts-ipafont-gothic）。"));
}

} // namespace mq
