/* The environment record and the services other modules call on it.
 *
 * The environment owns everything its models share: the message table, the
 * parameter blocks and the catalogue copy, the callbacks, the run-time
 * library tables, the Lua state, the tuner's working state and the lists of
 * models and samplers.  It is allocated zero-filled, so every field that no
 * creation step sets starts as 0 or NULL.
 */
#ifndef KORVA_ENV_ENV_H
#define KORVA_ENV_ENV_H

#include "korva.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Records owned by other modules; only pointers are held here. */
struct SolverPam;
struct SplexPam;
struct BandBPam;
struct NLPPam;
struct GOPPam;
struct IISPam;
struct CommonPam;
struct SPPam;
struct par_list_t;
struct external_solver_ops;
struct lua_State;
struct KXenvMutex;
struct KXlibHandle;          /* one loaded run-time library */
struct KXsampleRec;

#define KXI_MSG_TABLE_SIZE 2752  /* codes 0 .. 2751 */
#define KXI_CCOM_INFO_SIZE 2048

/* One node of the model and sampler lists: the element reference comes
 * first, so the address of a node is the address of that reference. */
typedef struct KXlistNode {
    void *item;                /* the model or sampler */
    struct KXlistNode *next;   /* next node or NULL */
} KXlistNode;

/* Error callback: called before a fatal stop and by the warning routine. */
typedef int (*KXI_ErrorCallback)(int64_t userData);

/* The parameter tuner's working state (filled by the tuner module). */
typedef struct KXtunerState {
    void *items;               /* tuner's copy of the item table, NULL when empty */
    int nItems;                /* rows in items */
    void *instances;           /* instance list, NULL when empty */
    int nInstances;            /* entries in instances */
    void *config;              /* parsed configuration, NULL when none */
    void *options;             /* option dictionary, NULL when none */
} KXtunerState;

/* The option parser's scanning state. */
typedef struct KXoptState {
    char *optArg;              /* argument of the last option, or NULL */
    int optReset;              /* 1 asks the scanner to restart */
    int optInd;                /* index of the next argument (1-based scan start) */
    int optErr;                /* 1 prints diagnostics */
    int optOpt;                /* last option character */
    int optCluster;            /* position inside a cluster of short options */
} KXoptState;

struct KXenvRec {
    /* message table */
    char *msgText;                         /* all texts back to back, NUL-terminated */
    int *msgIndex;                         /* KXI_MSG_TABLE_SIZE offsets into msgText, -1 none */
    int msgUsed;                           /* bytes of msgText in use */
    int msgCapacity;                       /* bytes allocated for msgText */
    /* build information */
    char ccomInfo[KXI_CCOM_INFO_SIZE];         /* one-line text */
    char ccomInfoVerbose[KXI_CCOM_INFO_SIZE];  /* six-line text */
    /* parameter blocks */
    struct SolverPam *solverPam;           /* solver block */
    struct SplexPam *splexPam;             /* simplex, LU and interior-point block */
    struct BandBPam *bandbPam;             /* MIP block */
    struct NLPPam *nlpPam;                 /* NLP block */
    struct GOPPam *gopPam;                 /* global optimiser block */
    struct IISPam *iisPam;                 /* IIS and IUS block */
    struct CommonPam *commonPam;           /* environment-only block */
    struct SPPam *spPam;                   /* stochastic block */
    struct par_list_t *AllPamItems;        /* copy of the parameter catalogue */
    int nAllPamItems;                      /* rows in AllPamItems */
    /* owned objects */
    KXlistNode *modelList;                 /* models, in creation order */
    KXlistNode *samplerList;               /* samplers, in creation order */
    int mutexReady;                        /* 1 when mutex was initialised */
    struct KXenvMutex *mutex;              /* guards modelList and samplerList */
    KXtunerState tuner;                    /* tuner working state */
    double envInfinity;                    /* 1e30 */
    char streamError[1024];                /* text of the last stream failure */
    /* callbacks (user data not owned) */
    KXenvLogFunc envLogCallback;           /* environment log callback or NULL */
    void *envLogUserData;                  /* its user data */
    KXexitFunc exitFunc;                   /* exit function or NULL */
    void *exitFuncUserData;                /* its user data */
    struct external_solver_ops *divivizOps;  /* outside-solver table, NULL when none */
    void **bindingHandles;                 /* language-binding handles, NULL until used */
    char *assertFile;                      /* source path of the last assertion (not owned) */
    int assertLine;                        /* its line */
    KXI_ErrorCallback errorCallback;       /* called before a fatal stop, or NULL */
    int64_t errorCallbackUserData;         /* 0 when no callback is set */
    KXoptState opt;                        /* option-parser state */
    int quietLibLoad;                      /* positive: the conic solver loader prints nothing */
    /* catalogue counts */
    int nParams;                           /* catalogue parameters */
    int nParamRows;                        /* catalogue rows */
    int paramNameWidth;                    /* total width of the macro names */
    int *AllPamIndex;                      /* item positions in macro-name order */
    /* run-time library tables, NULL until loaded */
    struct KXlibHandle *gurobiLib;
    struct KXlibHandle *mosekLib;
    struct KXlibHandle *conopt4Lib;
    struct KXlibHandle *muparserLib;
    struct KXlibHandle *osiLib;
    struct KXlibHandle *xkorvaLib;
    struct KXlibHandle *highsLib;
    struct KXlibHandle *myuserLib;
    struct KXlibHandle *coptLib;
    struct KXlibHandle *clpLib;
    struct KXlibHandle *nloptLib;
    struct lua_State *luaState;            /* script host state, NULL when closed */
    void *quvexEnv;                        /* toolbox environment, NULL when not loaded */
};

/* Creation-mask bit: do not load the toolbox library. */
#define KXI_ENVMASK_NO_TOOLBOX 524288

/* Locking of the model and sampler lists (no-ops without a mutex). */
void kxi_env_lock(KXenv env);
void kxi_env_unlock(KXenv env);

/* Process-wide list of live environments. */
void kxi_updatenv_activeCount(int delta);
int kxi_delenv_universe(KXenv env);
int kxi_getenv_activeCount(void);

/* Fatal-error and warning routines.  kxi_exit_onerror is reserved for
 * internal consistency failures: no path reachable from host input, files or
 * arguments may call it; those return error codes. */
typedef int (*KXI_ReportFunc)(KXenv env, const char *fmt, ...);
__attribute__((noreturn, format(printf, 2, 3)))
void kxi_exit_onerror(KXenv env, const char *fmt, ...);
__attribute__((format(printf, 2, 3)))
int kxi_warn(KXenv env, const char *fmt, ...);
typedef void (*KXI_ExitRoutine)(KXenv env, const char *fmt, ...);
KXI_ExitRoutine kxi_env_exitfun(KXenv env, const char *file, int line);
KXI_ReportFunc kxi_env_warnfun(KXenv env, const char *file, int line);
__attribute__((noreturn)) void kxi_xassert(KXenv env, const char *expr, const char *file, int line);
int kxi_wassert(KXenv env, const char *expr, const char *file, int line);
void kxi_set_error_callback(KXenv env, KXI_ErrorCallback cb, int64_t userData);

/* Build information. */
void kxi_get_ccom_info_string_ts(char *buf, int size);
void kxi_print_ccom_info_verbose_buf(char *buf, int size);
void kxi_print_ccom_info_verbose(void);
int has_avx2(void);
int built_with_avx2(void);

#if defined(KORVA_TEST_HOOKS)
/* Test entry point: how often the exit handler was registered. */
int kxi_test_exit_handler_registrations(void);
/* Test entry point: number of elements in the process-wide list. */
int kxi_test_universe_length(void);
#endif

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_ENV_H */
