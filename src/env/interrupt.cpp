/* The process-wide interrupt flag and its SIGINT handler. */
#include <signal.h>
#include <string.h>

#include "env/run_control.h"

namespace {
volatile sig_atomic_t g_ctrlc = 0; /* 1 after SIGINT, 0 after KXresetctrlc */
}

extern "C" {

void KXcheckuserbreak(int sig) {
    (void)sig;
    g_ctrlc = 1;
}

void KXresetctrlc(void) {
    g_ctrlc = 0;
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = KXcheckuserbreak;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, NULL);
}

int KXcheckctrlc(void) { return g_ctrlc; }

}  // extern "C"
