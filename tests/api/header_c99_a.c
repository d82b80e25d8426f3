#include "korva.h"

#include <string.h>

int korva_header_b(void);

int main(void) {
    int err = -1;
    char message[KX_MAX_ERRMSG_LENGTH];
    KXenv env = KXcreateEnv(&err, NULL);
    KXmodel model = NULL;
    if (env == NULL || err != KXERR_NO_ERROR) return 1;
    model = KXcreateModel(env, &err);
    if (model == NULL || KX_STATUS_UNLOADED != 13) return 2;
    if (KXgetErrorMessage(env, KXERR_OUT_OF_MEMORY, message) != 0 ||
        strcmp(message, "Could not allocate enough memory.") != 0)
        return 3;
    if (KXdeleteEnv(&env) != 0 || env != NULL) return 4;
    return korva_header_b() == KXERR_NO_ERROR ? 0 : 5;
}
