/* Stand-ins for services of modules not built yet. */
#include "lu/lu_standins.h"

extern "C" {

int kxi_lu_quickback_info(KXmodel, int, int, int *value) {
    if (value) *value = 0;
    return 2009;
}

int kxi_lu_model_file(KXmodel, const char **folder, const char **name) {
    if (folder) *folder = nullptr;
    if (name) *name = nullptr;
    return 2009;
}

}  // extern "C"
