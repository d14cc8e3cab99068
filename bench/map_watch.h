/*
 * Connects to the display, records the first map time of each process on a background thread and
 * lets callers block until a given process has an entry. The thread stamps an event, asks the
 * server for the window's process id and stores the pair under the mutex, which wakes the waiters.
 * Build it before starting the processes to be timed, since maps before the subscription are not
 * reported.
 */
#pragma once
// When each process first mapped a top-level window on the current X display:
// a thread of its own watches the root window's children being mapped and
// names each by its _NET_WM_PID. Without a window manager a map request is
// the map itself.
#include <poll.h>
#include <sys/types.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace bench {

class MapWatch {
public:
    using Clock = std::chrono::steady_clock;

    MapWatch()
    {
        conn_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(conn_)) {
            std::fprintf(stderr, "no X display to watch (is DISPLAY set?)\n");
            std::exit(1);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        // Waiting for this reply also flushes the event selection above, which the server handles
        // first, so maps are reported from here on.
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, std::strlen(name), name), nullptr);
        if (atom)
            pidAtom_ = atom->atom;
        std::free(atom);
        // Started last, because the thread reads the connection and the atom without a lock.
        thread_ = std::thread([this] { run(); });
    }

    ~MapWatch()
    {
        stop_ = true;
        // The join comes before the disconnect because the thread still uses the connection.
        thread_.join();
        xcb_disconnect(conn_);
    }

    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    // When pid first mapped a window; empty if it has not within the timeout.
    std::optional<Clock::time_point> waitFor(pid_t pid, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The condition is tested before sleeping, so a map already recorded returns at once.
        if (!mapped_.wait_for(lock, timeout, [&] { return firstMap_.count(pid) != 0; }))
            return std::nullopt;
        return firstMap_[pid];
    }

private:
    void run()
    {
        pollfd fd{xcb_get_file_descriptor(conn_), POLLIN, 0};
        while (!stop_) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
                // Taken before the property round trip, so that its delay stays out of the figure.
                const auto at = Clock::now();
                // The top bit marks an event sent by a client: 0x93 & 0x7f gives 0x13, a map
                // notify.
                if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY)
                    noteMap(reinterpret_cast<xcb_map_notify_event_t*>(e)->window, at);
                std::free(e);
            }
            if (xcb_connection_has_error(conn_))
                return;
            // The 50 ms limit bounds how long the destructor waits for the thread to see stop_.
            poll(&fd, 1, 50);
        }
    }

    void noteMap(xcb_window_t window, Clock::time_point at)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        if (reply && xcb_get_property_value_length(reply) == 4) {
            const pid_t pid = static_cast<pid_t>(*static_cast<std::uint32_t*>(xcb_get_property_value(reply)));
            std::lock_guard<std::mutex> lock(mutex_);
            // emplace leaves an existing entry alone, so later windows of the process do not move
            // its time.
            firstMap_.emplace(pid, at);
            mapped_.notify_all();
        }
        std::free(reply);
    }

    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable mapped_;
    std::map<pid_t, Clock::time_point> firstMap_;
};

} // namespace bench
