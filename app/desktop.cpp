/*
 * Builds the Services for a real desktop: a message function that shows a warning box and echoes
 * the report to stderr, a browser opener that reports through that same function, and the profile
 * path with its ownFolder flag from location.
 */
#include "app/desktop.h"

#include "app/launcher.h"
#include "app/startup.h"
#include "toolkit/errorreport.h"

#include <QMessageBox>

#include <cstdio>

namespace mq {

std::function<bool(const QUrl &)> browserOpener(std::function<void(const QString &, const QString &)> showMessage)
{
    Services reportOnly;
    reportOnly.showMessage = std::move(showMessage);
    // The result is startWatched's, false only when xdg-open cannot be started; a non-zero exit
    // status is reported later with the browser failure's number.
    return [reportOnly](const QUrl &url) {
        return startWatched(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)}, [reportOnly](int status) {
            if (status != 0) {
                const Failure f = browserFailure();
                reportFailure(reportOnly, f.number, f.description);
            }
        });
    };
}

Services desktopServices(const ProfileLocation &location)
{
    Services s;
    s.showMessage = [](const QString &text, const QString &title) {
        // The report separates its lines with lone CRs; a Qt label breaks lines at LF only.
        QString shown = text;
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QString line = text;
        // Double CRs are replaced first, so "a\r\rb\rc" prints as "a b c" and not with two spaces.
        line.replace(QStringLiteral("\r\r"), QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '));
        std::fprintf(stderr, "mq: %s\n", qPrintable(line));
        QMessageBox box(QMessageBox::Warning, title, shown, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    // Built from the message function just set, so a failing browser is reported the same way as
    // anything else.
    s.openUrl = browserOpener(s.showMessage);
    s.profilePath = location.path;
    s.ownProfileFolder = location.ownFolder;
    return s;
}

} // namespace mq
