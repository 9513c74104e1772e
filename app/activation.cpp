#include "app/activation.h"

#include "toolkit/fixedwindow.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace mq {

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

void sendToRoot(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type, uint8_t format,
                const void *data, uint32_t mask)
{
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = format;
    event.window = window;
    event.type = type;
    std::memcpy(event.data.data8, data, sizeof event.data.data8);
    xcb_send_event(connection, 0, root, mask, reinterpret_cast<const char *>(&event));
}

void activateOnX11(QWidget *window, const QString &startupId)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || startupId.isEmpty())
        return;
    const auto id = xcb_window_t(window->winId());
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    if (!geometry)
        return;
    const xcb_window_t root = geometry->root;
    std::free(geometry);

    // Qt asks too, with the time of the last event the palette saw, which a window
    // manager that prevents focus stealing takes as older than the user's latest click.
    if (const quint32 time = startupTime(startupId)) {
        const uint32_t data[5] = {1 /* from an application */, time, 0, 0, 0};
        sendToRoot(connection, root, id, atom(connection, "_NET_ACTIVE_WINDOW"), 32, data,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
    }
    // In pieces of 20 bytes, the first one marked, the last ending with its NUL.
    const QByteArray message = startupRemoveMessage(startupId) + '\0';
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    for (qsizetype at = 0; at < message.size(); at += 20) {
        char piece[20] = {};
        std::memcpy(piece, message.constData() + at, size_t(qMin<qsizetype>(20, message.size() - at)));
        sendToRoot(connection, root, id, at == 0 ? begin : more, 8, piece, XCB_EVENT_MASK_PROPERTY_CHANGE);
    }
    xcb_flush(connection);
}

} // namespace

quint32 startupTime(const QString &startupId)
{
    const qsizetype at = startupId.lastIndexOf(QStringLiteral("_TIME"));
    if (at < 0)
        return 0;
    bool ok = false;
    const quint32 time = startupId.mid(at + 5).toUInt(&ok);
    return ok ? time : 0;
}

QByteArray startupRemoveMessage(const QString &startupId)
{
    QByteArray quoted;
    for (const char c : startupId.toUtf8()) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return "remove: ID=\"" + quoted + '"';
}

void bringToFrontFor(QWidget *window, const QString &token, const QString &startupId)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // Qt's Wayland client activates with the token it finds here, and takes it out.
        // Without a token, the startup id is tried as one, as GTK does: GNOME's compositor
        // knows the startup ids of its launches as tokens.
        const QString use = token.isEmpty() ? startupId : token;
        if (!use.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", use.toUtf8());
        bringToFront(window);
        // Used once at most, whether the compositor offered activation or not.
        qunsetenv("XDG_ACTIVATION_TOKEN");
        return;
    }
    bringToFront(window);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        activateOnX11(window, startupId);
}

} // namespace mq
