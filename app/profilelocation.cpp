/*
 * Chooses where NAME.txt lives: a named file as given, beside the program when it is not
 * installed, otherwise in an mq folder under the XDG data folder; the flag is true only in that
 * last case.
 */
#include "app/profilelocation.h"

#include "app/version.h"
#include "profile/profilefile.h"

#include <QDir>
#include <QFileInfo>

namespace mq {

QString desktopEntryName()
{
    return QString::fromLatin1(build::AppId) + QStringLiteral(".desktop");
}

bool isInstalled(const QString &programDir)
{
    // With the program in /usr/bin this checks for /usr/share/applications/ followed by the AppId
    // and ".desktop".
    return QFileInfo::exists(QDir(programDir).filePath(QStringLiteral("../share/applications/") + desktopEntryName()));
}

ProfileLocation profileLocation(const QString &named, const QString &programDir, const QString &xdgDataHome,
                                const QString &home)
{
    if (!named.isEmpty())
        return {QFileInfo(named).absoluteFilePath(), false};
    if (!isInstalled(programDir))
        return {QDir(programDir).filePath(profileFileName()), false};
    // A relative XDG_DATA_HOME is to be ignored, as if it were not set.
    const QString data = QDir::isAbsolutePath(xdgDataHome) ? xdgDataHome : QDir(home).filePath(QStringLiteral(".local/share"));
    // XDG_DATA_HOME "data" with home /home/u falls back to /home/u/.local/share/mq/ and the
    // profile's name there.
    return {QDir(QDir(data).filePath(QStringLiteral("mq"))).filePath(profileFileName()), true};
}

} // namespace mq
