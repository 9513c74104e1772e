/* Prints the messages sent to the root window that ask for a window's activation and
 * that end a launch's feedback, one a line, until killed:
 *   active WINDOW SOURCE TIME          a _NET_ACTIVE_WINDOW request
 *   startup WINDOW MESSAGE             a whole startup notification message
 * Prints "watching" once it listens. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

static xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : (xcb_atom_t)XCB_ATOM_NONE;
    free(r);
    return a;
}

int main(void)
{
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "startup_watch: no X display\n");
        return 1;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_atom_t active = atom(c, "_NET_ACTIVE_WINDOW");
    xcb_atom_t begin = atom(c, "_NET_STARTUP_INFO_BEGIN");
    xcb_atom_t more = atom(c, "_NET_STARTUP_INFO");
    /* What openbox does not hold: SubstructureRedirect is the window manager's. */
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_void_cookie_t ck = xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_generic_error_t *e = xcb_request_check(c, ck);
    if (e) {
        fprintf(stderr, "startup_watch: cannot watch the root window\n");
        return 1;
    }
    printf("watching\n");
    fflush(stdout);
    char message[4096];
    size_t length = 0;
    xcb_generic_event_t *ev;
    while ((ev = xcb_wait_for_event(c))) {
        if ((ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            xcb_client_message_event_t *m = (xcb_client_message_event_t *)ev;
            if (m->type == active && m->format == 32) {
                printf("active 0x%x %u %u\n", m->window, m->data.data32[0], m->data.data32[1]);
            } else if ((m->type == begin || m->type == more) && m->format == 8) {
                if (m->type == begin)
                    length = 0;
                for (int i = 0; i < 20; ++i) {
                    char ch = (char)m->data.data8[i];
                    if (ch == '\0') {
                        message[length] = '\0';
                        printf("startup 0x%x %s\n", m->window, message);
                        length = 0;
                        break;
                    }
                    if (length < sizeof message - 1)
                        message[length++] = ch;
                }
            }
            fflush(stdout);
        }
        free(ev);
    }
    return 0;
}
