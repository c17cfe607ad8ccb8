// Watches, from the X server, what a program draws on the screen: it starts
// the program, counts every change of the screen's contents that the
// server reports through its DAMAGE extension (the root window's damage,
// which takes in every window on it), and once the screen has been still
// for the quiet time after the first change it prints when the first and
// the last change came, in milliseconds since it started the program, ends
// the program and exits. The program's own output goes where the probe's
// goes.
//   damage_probe <quiet ms> <program> [arguments...]
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The program gets this long to show anything at all.
const int kGiveUpMs = 60000;
// How often it looks whether the program has ended meanwhile.
const int kEndLookMs = 50;

double nowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Damage of the root window as raw rectangles, one event per drawing.
bool watchRoot(xcb_connection_t* x, const xcb_screen_t* screen, int* damageEvent)
{
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x, &xcb_damage_id);
    if (!ext || !ext->present)
        return false;
    *damageEvent = ext->first_event + XCB_DAMAGE_NOTIFY;
    xcb_damage_query_version_reply_t* version = xcb_damage_query_version_reply(
        x, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr);
    if (!version)
        return false;
    free(version);
    const xcb_damage_damage_t damage = xcb_generate_id(x);
    xcb_damage_create(x, damage, screen->root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // The new damage object reports the whole screen once: a round trip
    // makes sure that report is here, and it is dropped.
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(x))
        free(event);
    return true;
}

pid_t start(char** argv)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        std::fprintf(stderr, "damage_probe: cannot start %s\n", argv[0]);
        _exit(127);
    }
    return pid;
}

// The program has ended (crashed, or given up on its start).
bool ended(pid_t pid)
{
    return waitpid(pid, nullptr, WNOHANG) == pid;
}

// Reads the server's events until quietMs pass without damage after the
// first, or the program ends; first and last are in milliseconds since
// startedAt, or negative when nothing came. True when the program ended.
bool watch(xcb_connection_t* x, int damageEvent, pid_t pid, double startedAt, int quietMs, double* first,
           double* last)
{
    *first = *last = -1;
    pollfd fd {xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == damageEvent) {
                *last = nowMs() - startedAt;
                if (*first < 0)
                    *first = *last;
            }
            free(event);
        }
        if (xcb_connection_has_error(x))
            return false;
        const double waited = nowMs() - startedAt;
        const double left = *first < 0 ? kGiveUpMs - waited : *last + quietMs - waited;
        if (ended(pid))
            return true;
        if (left <= 0 || (poll(&fd, 1, std::min(int(left) + 1, kEndLookMs)) < 0 && errno != EINTR))
            return false;
    }
}
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: damage_probe <quiet ms> <program> [arguments...]\n");
        return 2;
    }
    const int quietMs = std::atoi(argv[1]);
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    int damageEvent = 0;
    if (xcb_connection_has_error(x)
        || !watchRoot(x, xcb_setup_roots_iterator(xcb_get_setup(x)).data, &damageEvent)) {
        std::fprintf(stderr, "damage_probe: no X server with the DAMAGE extension\n");
        return 1;
    }
    const double startedAt = nowMs();
    const pid_t pid = start(argv + 2);
    double first = 0;
    double last = 0;
    const bool programEnded = watch(x, damageEvent, pid, startedAt, quietMs, &first, &last);
    std::fflush(stdout);
    if (programEnded)
        std::printf("damage_probe: the program ended by itself\n");
    else if (first < 0)
        std::printf("damage_probe: nothing was drawn\n");
    else
        std::printf("seen from the X server: first drawing %.1f ms, last before %d ms of quiet %.1f ms\n", first,
                    quietMs, last);
    std::fflush(stdout);
    if (!programEnded) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    xcb_disconnect(x);
    return programEnded || first < 0 ? 1 : 0;
}
