#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <utility>
#include <vector>

namespace mq {

// What the desktop session offers, seen before the application object is made.
struct DesktopOffer
{
    bool wayland = false;          // Qt will run as a Wayland client
    QStringList waylandGlobals;    // the interfaces the compositor announces
    bool fcitx5 = false;           // Fcitx5 runs on the session bus
    bool ibus = false;             // IBus runs on the session bus
    bool ibusPortal = false;       // IBus's portal runs on the session bus (Fcitx5 keeps one)
    bool fcitx5Module = false;     // Qt's Fcitx5 module is installed
};

// What the user set in the environment, which always wins.
struct UserSettings
{
    bool inputMethod = false; // QT_IM_MODULE
    bool decoration = false;  // QT_WAYLAND_DECORATION or QT_WAYLAND_DISABLE_WINDOWDECORATION
};

struct SessionSetUp
{
    // Variables to set before Qt starts; none of them was set before.
    QList<std::pair<QByteArray, QByteArray>> environment;
    // The compositor draws no frames and Qt's own would offer minimise and maximise: the
    // windows draw a title bar of their own.
    bool ownTitleBar = false;
};

// Qt 6.4 reaches an input method on Wayland only through text-input v1, v2 or its own
// protocol; GNOME's and the wlroots compositors offer text-input v3 alone, and typing
// there would give romaji. Then the input method on the session bus is asked for by name.
SessionSetUp chooseSessionSetUp(const UserSettings &user, const DesktopOffer &offer);

// Whether Qt will pick Wayland, from the variables it decides by.
bool waylandLikely();

// Looks at the compositor and the session bus; only what chooseSessionSetUp needs.
DesktopOffer probeDesktop(const UserSettings &user);

UserSettings userSettings();

// Chooses and sets the variables. Call before the application object is made.
SessionSetUp setUpSession();

// The environment for programs this one starts: without the variables set here, which
// were meant for this program's toolkit alone.
std::vector<char *> environmentForChildren();
// The same of any environment: `environment` without the named variables.
std::vector<char *> withoutVariables(char **environment, const QList<QByteArray> &names);

} // namespace mq
