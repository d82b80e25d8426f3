/* The model record and its life cycle.
 *
 * A model lives in one environment, which lists it in its modelList.  The
 * record is allocated zero-filled; fields not set at creation start as 0 or
 * NULL.
 */
#ifndef KORVA_MODEL_MODEL_H
#define KORVA_MODEL_MODEL_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The internal log relay: called by KXlogmod with every formatted line. */
typedef void (*KXI_LogRelay)(KXmodel model, const char *line, void *userData);

struct KXmodelRec {
    /* links and callbacks */
    KXenv env;                   /* owning environment */
    KXI_LogRelay log_relay;      /* set exactly when the host gave a log function */
    KXmodelLogFunc log_func;     /* the host's log function */
    void *log_data;              /* its user data (not owned) */
    /* status */
    int model_state;             /* 13 unloaded, 14 loaded, else a solve status */
    /* names, each owned, NULL when absent */
    char *title;                 /* problem title */
    char *obj_name;              /* objective row name */
    char *rhs_name;              /* right-hand-side vector name */
    char *rng_name;              /* range vector name */
    char *bnd_name;              /* bound vector name */
    int *con_name_pos;           /* per row: offset of its name in con_names */
    char *con_names;             /* row names, NUL-separated */
    int *var_name_pos;           /* per column: offset of its name in var_names */
    char *var_names;             /* column names, NUL-separated */
    int *cone_name_pos;          /* per cone: offset of its name in cone_names */
    char *cone_names;            /* cone names, NUL-separated */
    /* callback marks */
    int busy;                    /* negative while queries must answer 2009 */
    int cbQueryMode;             /* -1 on internal presolved and reduced models, else 0 */
    /* last model-file syntax error */
    int file_err_line;           /* line number (1-based), 0 when none */
    char *file_err_text;         /* text of that line, owned, NULL when none */
};

#ifdef __cplusplus
}
#endif

#endif /* KORVA_MODEL_MODEL_H */
