#include "app/sessionsetup.h"

#include <QFileInfo>
#include <QLibraryInfo>

#include <dbus/dbus.h>
#include <wayland-client-protocol.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

extern char **environ;

namespace mq {

namespace {

// The text-input protocols Qt 6.4's Wayland client speaks.
const char *const QtTextInputs[] = {"zwp_text_input_manager_v1", "zwp_text_input_manager_v2",
                                    "zwp_text_input_manager_v4", "qt_text_input_method_manager_v1"};
constexpr char ServerDecorations[] = "zxdg_decoration_manager_v1";

// The names set here, so that children get the environment this program was given.
QList<QByteArray> &setHere()
{
    static QList<QByteArray> names;
    return names;
}

void collectGlobal(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    static_cast<QStringList *>(data)->append(QString::fromLatin1(interface));
}

void ignoreRemoval(void *, wl_registry *, uint32_t) {}

// The Wayland client library is loaded only here, when Qt is about to run on Wayland and
// load it anyway: linked, it and its own dependencies would cost every start on X11.
QStringList waylandGlobals()
{
    QStringList globals;
    void *library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return globals;
    const auto connect = reinterpret_cast<wl_display *(*)(const char *)>(dlsym(library, "wl_display_connect"));
    const auto disconnect = reinterpret_cast<void (*)(wl_display *)>(dlsym(library, "wl_display_disconnect"));
    const auto roundtrip = reinterpret_cast<int (*)(wl_display *)>(dlsym(library, "wl_display_roundtrip"));
    const auto construct = reinterpret_cast<wl_proxy *(*)(wl_proxy *, uint32_t, const wl_interface *, ...)>(
        dlsym(library, "wl_proxy_marshal_constructor"));
    const auto addListener = reinterpret_cast<int (*)(wl_proxy *, void (**)(void), void *)>(
        dlsym(library, "wl_proxy_add_listener"));
    const auto destroy = reinterpret_cast<void (*)(wl_proxy *)>(dlsym(library, "wl_proxy_destroy"));
    const auto *registryInterface = static_cast<const wl_interface *>(dlsym(library, "wl_registry_interface"));
    wl_display *display = nullptr;
    if (connect && disconnect && roundtrip && construct && addListener && destroy && registryInterface)
        display = connect(nullptr);
    if (display) {
        static const wl_registry_listener listener{collectGlobal, ignoreRemoval};
        // What wl_display_get_registry and wl_registry_add_listener do, through the
        // library's entry points.
        wl_proxy *registry = construct(reinterpret_cast<wl_proxy *>(display), WL_DISPLAY_GET_REGISTRY, registryInterface,
                                       nullptr);
        if (registry) {
            addListener(registry, reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener *>(&listener)),
                        &globals);
            roundtrip(display);
            destroy(registry);
        }
        disconnect(display);
    }
    dlclose(library);
    return globals;
}

// Names that are owned: an input method that is not running is not the user's, and
// asking never starts one.
struct SessionBus
{
    DBusConnection *connection = nullptr;

    SessionBus()
    {
        DBusError error;
        dbus_error_init(&error);
        connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
        dbus_error_free(&error);
        if (connection)
            dbus_connection_set_exit_on_disconnect(connection, false);
    }
    ~SessionBus()
    {
        if (connection) {
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        }
    }
    SessionBus(const SessionBus &) = delete;
    SessionBus &operator=(const SessionBus &) = delete;

    bool call(const char *method, const char *name)
    {
        if (!connection)
            return false;
        DBusMessage *message = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                            "org.freedesktop.DBus", method);
        if (!message)
            return false;
        dbus_message_append_args(message, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
        DBusError error;
        dbus_error_init(&error);
        DBusMessage *reply = dbus_connection_send_with_reply_and_block(connection, message, 500, &error);
        dbus_message_unref(message);
        dbus_bool_t yes = false;
        if (reply) {
            if (!dbus_message_get_args(reply, &error, DBUS_TYPE_BOOLEAN, &yes, DBUS_TYPE_INVALID))
                yes = false;
            dbus_message_unref(reply);
        }
        dbus_error_free(&error);
        return yes;
    }

    bool owned(const char *name) { return call("NameHasOwner", name); }
};

bool hasAny(const QStringList &globals, const char *const *names, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (globals.contains(QLatin1String(names[i])))
            return true;
    return false;
}

} // namespace

SessionSetUp chooseSessionSetUp(const UserSettings &user, const DesktopOffer &offer)
{
    SessionSetUp setUp;
    auto set = [&](const char *name, const char *value) { setUp.environment.append({QByteArray(name), QByteArray(value)}); };
    if (!offer.wayland)
        return setUp;
    const bool qtReachesInputMethod = hasAny(offer.waylandGlobals, QtTextInputs, std::size(QtTextInputs));
    if (!user.inputMethod && !qtReachesInputMethod) {
        if (offer.fcitx5 && offer.fcitx5Module) {
            set("QT_IM_MODULE", "fcitx");
        } else if (offer.ibus) {
            set("QT_IM_MODULE", "ibus");
        } else if (offer.fcitx5 && offer.ibusPortal) {
            // Without Qt's Fcitx5 module, Fcitx5 still answers IBus's clients, through the
            // portal it keeps on the session bus.
            set("QT_IM_MODULE", "ibus");
            set("IBUS_USE_PORTAL", "1");
        }
    }
    if (!user.decoration && !offer.waylandGlobals.isEmpty() &&
        !offer.waylandGlobals.contains(QLatin1String(ServerDecorations))) {
        set("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
        setUp.ownTitleBar = true;
    }
    return setUp;
}

bool waylandLikely()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("wayland");
    // Qt tries Wayland first in a Wayland session, and falls back to it without X11.
    return qgetenv("XDG_SESSION_TYPE") == "wayland" || qEnvironmentVariableIsEmpty("DISPLAY");
}

UserSettings userSettings()
{
    UserSettings user;
    user.inputMethod = qEnvironmentVariableIsSet("QT_IM_MODULE");
    user.decoration =
        qEnvironmentVariableIsSet("QT_WAYLAND_DECORATION") || qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION");
    return user;
}

DesktopOffer probeDesktop(const UserSettings &user)
{
    DesktopOffer offer;
    if (!waylandLikely())
        return offer;
    // A descriptor handed over in WAYLAND_SOCKET can be used once, and it is Qt's.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) {
        offer.wayland = true;
        return offer;
    }
    offer.waylandGlobals = waylandGlobals();
    offer.wayland = !offer.waylandGlobals.isEmpty();
    if (!offer.wayland || user.inputMethod ||
        hasAny(offer.waylandGlobals, QtTextInputs, std::size(QtTextInputs)))
        return offer;
    SessionBus bus;
    offer.fcitx5 = bus.owned("org.fcitx.Fcitx5");
    if (offer.fcitx5)
        offer.fcitx5Module = QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                               QStringLiteral("/platforminputcontexts/libfcitx5platforminputcontextplugin.so"));
    // Only what chooseSessionSetUp would look at next: each question is a round trip at start-up.
    if (offer.fcitx5 && offer.fcitx5Module)
        return offer;
    offer.ibus = bus.owned("org.freedesktop.IBus");
    if (offer.fcitx5 && !offer.ibus)
        offer.ibusPortal = bus.owned("org.freedesktop.portal.IBus");
    return offer;
}

SessionSetUp setUpSession()
{
    const UserSettings user = userSettings();
    const SessionSetUp setUp = chooseSessionSetUp(user, probeDesktop(user));
    for (const auto &[name, value] : setUp.environment) {
        // What the user set stays as it was, for this program and for those it starts.
        if (qEnvironmentVariableIsSet(name.constData()))
            continue;
        qputenv(name.constData(), value);
        setHere().append(name);
    }
    return setUp;
}

std::vector<char *> environmentForChildren()
{
    return withoutVariables(environ, setHere());
}

std::vector<char *> withoutVariables(char **environment, const QList<QByteArray> &names)
{
    std::vector<char *> kept;
    for (char **e = environment; *e; ++e) {
        const QByteArrayView entry(*e);
        bool named = false;
        for (const QByteArray &name : names)
            named = named || (entry.startsWith(name) && entry.size() > name.size() && entry.at(name.size()) == '=');
        if (!named)
            kept.push_back(*e);
    }
    kept.push_back(nullptr);
    return kept;
}

} // namespace mq
