// Creates three environments and returns from main without deleting them:
// the library's exit handler must delete all three.  A handler registered
// before the first environment runs after the library's and checks that.
#include "env/env.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

static void check_all_deleted(void) {
    if (kxi_getenv_activeCount() != 0) {
        std::fprintf(stderr, "environments left at exit: %d\n", kxi_getenv_activeCount());
        _exit(3);
    }
}

int main() {
    std::atexit(check_all_deleted);
    for (int i = 0; i < 3; ++i) {
        int err = 0;
        KXenv env = KXcreateEnv(&err, nullptr);
        if (env == nullptr || err != 0) return 2;
        if (KXcreateModel(env, &err) == nullptr) return 2;
    }
    return kxi_getenv_activeCount() == 3 ? 0 : 4;
}
