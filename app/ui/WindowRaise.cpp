/*
 * Finds the windows of a process through the properties that X11 window managers and programs
 * publish, then asks for each to be mapped and activated. The root window's client list gives the
 * candidates, and each one's process id property decides whether it belongs. Every lookup yields
 * an empty result on failure, so a missing property simply means no match.
 */
#include "WindowRaise.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace kestrava {

namespace {

    struct FreeReply
    {
        void operator()(void* reply) const { std::free(reply); }
    };
    template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

    xcb_atom_t atom(xcb_connection_t* connection, const char* name)
    {
        // The 1 asks for existing atoms only: a name nobody has registered gives XCB_ATOM_NONE
        // instead of being created.
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    /// The 32-bit values of a window property (at most 4096 of them).
    std::vector<uint32_t> property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
    {
        const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 4096), nullptr));
        // A property that is not set comes back with format 0, so it ends here too.
        if (!reply || reply->format != 32)
            return {};
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes: 12 bytes are 3 values.
        return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
    }

} // namespace

bool raiseWindowsOfProcess(long long pid)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || pid <= 0)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t clients = atom(connection, "_NET_CLIENT_LIST");
    const xcb_atom_t wmPid = atom(connection, "_NET_WM_PID");
    const xcb_atom_t active = atom(connection, "_NET_ACTIVE_WINDOW");
    bool raised = false;
    for (const uint32_t window : property(connection, root, clients, XCB_ATOM_WINDOW)) {
        const std::vector<uint32_t> owner = property(connection, window, wmPid, XCB_ATOM_CARDINAL);
        if (owner.empty() || owner.front() != uint32_t(pid))
            continue;
        // What a taskbar does when the user picks the window: restore it and make it active.
        xcb_map_window(connection, window);
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = active;
        message.data.data32[0] = 2; // asked for by the user through a pager
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Sent to the root window with these masks, the message reaches the window manager, which
        // listens there, rather than the window itself.
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        raised = true;
    }
    // Requests are buffered, so without the flush they might not leave the program. True means the
    // requests were made, not that the window manager followed them.
    xcb_flush(connection);
    return raised;
}

} // namespace kestrava
