/* A small host program of the library: creates an environment, prints the
 * message of an error code and the library's build information, and deletes
 * the environment. */
#include <stdio.h>

#include "korva.h"

int main(void) {
    int err = 0;
    char message[KX_MAX_ERRMSG_LENGTH];
    char info[2048];
    KXenv env = KXcreateEnv(&err, NULL);
    if (env == NULL) {
        fprintf(stderr, "KXcreateEnv failed with %d\n", err);
        return 1;
    }
    KXgetErrorMessage(env, KXERR_OUT_OF_MEMORY, message);
    printf("%d: %s\n", KXERR_OUT_OF_MEMORY, message);
    KXgetCComInfo(env, info, 1);
    printf("%s", info);
    err = KXdeleteEnv(&env);
    return err == 0 ? 0 : 1;
}
