/* wltoken: asks the compositor for an xdg-activation token, as a launcher does for the
   program it starts, and prints it. usage: wltoken [APP_ID] */
#include <wayland-client.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The protocol's interfaces, as its description gives their requests and events. */
static const struct wl_interface token_interface;
/* Eight null types serve the messages whose arguments name no interface; each argument of a
   message reads one entry. */
static const struct wl_interface *scalars[8];
static const struct wl_interface *get_token_types[] = {&token_interface};
static const struct wl_interface *activate_types[] = {NULL, &wl_surface_interface};
static const struct wl_interface *serial_types[] = {NULL, &wl_seat_interface};
static const struct wl_interface *surface_types[] = {&wl_surface_interface};

/* The order here fixes the opcodes: set_serial 0, set_app_id 1, set_surface 2, commit 3, destroy
   4. */
static const struct wl_message token_requests[] = {
    {"set_serial", "uo", serial_types}, {"set_app_id", "s", scalars}, {"set_surface", "o", surface_types},
    {"commit", "", scalars},            {"destroy", "", scalars},
};
static const struct wl_message token_events[] = {{"done", "s", scalars}};
static const struct wl_interface token_interface = {"xdg_activation_token_v1", 1, 5, token_requests, 1, token_events};
static const struct wl_message activation_requests[] = {
    {"destroy", "", scalars}, {"get_activation_token", "n", get_token_types}, {"activate", "so", activate_types}};
static const struct wl_interface activation_interface = {"xdg_activation_v1", 1, 3, activation_requests, 0, NULL};

/* Opcodes count within each interface, so GetActivationToken (on xdg_activation_v1) and SetAppId
   (on the token) are both 1. */
enum { GetActivationToken = 1, SetAppId = 1, Commit = 3 };

static struct wl_proxy *activation;
static char *token;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data;
    (void)version;
    /* Version 1 is bound whatever version the compositor offers. */
    if (strcmp(interface, activation_interface.name) == 0)
        activation = wl_registry_bind(registry, name, &activation_interface, 1);
}
static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static void done(void *data, struct wl_proxy *proxy, const char *value)
{
    (void)data;
    (void)proxy;
    /* Copied, because the string belongs to the event; once token is set, the loop in main stops. */
    token = strdup(value);
}
/* A single function pointer, laid out as the listener array wl_proxy_add_listener expects: one
   slot for each event in token_events. */
static const struct {
    void (*done)(void *, struct wl_proxy *, const char *);
} token_listener = {done};

int main(int argc, char **argv)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wltoken: no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    /* The round trip returns after the registry has announced every global, so activation is set
       here if the compositor offers it. */
    wl_display_roundtrip(display);
    if (!activation) {
        fprintf(stderr, "wltoken: the compositor offers no xdg_activation_v1\n");
        return 1;
    }
    /* The NULL fills the "n" argument, whose new id becomes the returned token proxy. */
    struct wl_proxy *request = wl_proxy_marshal_constructor(activation, GetActivationToken, &token_interface, NULL);
    wl_proxy_add_listener(request, (void (**)(void))&token_listener, NULL);
    if (argc > 1)
        wl_proxy_marshal(request, SetAppId, argv[1]);
    wl_proxy_marshal(request, Commit);
    /* Each dispatch blocks until events arrive; a negative result means the connection failed,
       which also ends the loop. */
    while (!token && wl_display_dispatch(display) >= 0) {
    }
    if (!token) {
        fprintf(stderr, "wltoken: no token came\n");
        return 1;
    }
    printf("%s\n", token);
    wl_display_disconnect(display);
    return 0;
}
