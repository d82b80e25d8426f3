/* The environment's record of a loaded run-time library and the HiGHS
 * bridge loader that fills it. */
#ifndef KORVA_RELAY_HIGHS_LOADER_H
#define KORVA_RELAY_HIGHS_LOADER_H

#include "common/dict.h"
#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One loaded library: its handle and file name, the owning environment, the
 * version text, the relay's model map and the lazily resolved functions
 * (null until first used). */
struct KXlibHandle {
    dict_t *model_map;
    void *lib_handle;
    char lib_name[255];
    KXenv owner_env;
    char version_text[255];
    char pending_name[255]; /* the candidate that opened, until the version is known */
    void *fn_version_major;
    void *fn_version_minor;
    void *fn_version_patch;
    void *fn_githash;
    void *fn_compilation_date;
};

/* Installs the HiGHS operation set for library id 14 or 16 with the record
 * as the outside handle; the installer's code. */
int kxi_highs_install_set(KXenv env, int id, struct KXlibHandle *rec);

#ifdef __cplusplus
}
#endif

#endif
