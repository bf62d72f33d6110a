#include "engine/prefs/exit_signals.h"

#include <csignal>

namespace ws {

namespace {
volatile std::sig_atomic_t g_exitSignalled = 0;

void OnExitSignal(int) { g_exitSignalled = 1; }
}  // namespace

void InstallExitSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnExitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;  // the next one takes the default action
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool ExitSignalled() { return g_exitSignalled != 0; }

}  // namespace ws
