#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace mq {

// Brings `window` to the front for a second start, with what the desktop started that one
// with: on Wayland the activation token (a compositor raises a window only with one), on
// X11 the startup id, whose time lets the window manager tell a user's request from a
// window stealing the focus, and whose launch feedback ends here since that start shows no
// window. Where the desktop still refuses, the window stays where it is.
void bringToFrontFor(QWidget *window, const QString &token, const QString &startupId);

// The X server time a startup id carries ("..._TIME1234"), 0 if it carries none.
quint32 startupTime(const QString &startupId);

// The startup notification message that ends the launch feedback of `startupId`.
QByteArray startupRemoveMessage(const QString &startupId);

} // namespace mq
