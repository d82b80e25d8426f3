/* Fixed parameters: the ids stored in the parameter blocks or the model
 * record, and the table that maps each id to its field. */
#ifndef KORVA_ENV_PARAMS_PARAM_FIXED_H
#define KORVA_ENV_PARAMS_PARAM_FIXED_H

#include <stdint.h>

#define KXI_NFIXED 386
#define KXI_FIXED_FIRST_ID 990
#define KXI_FIXED_LAST_ID 8023

/* Where the value lives. */
enum {
    PB_NONE = 0, /* known but not supported */
    PB_CONST,    /* read-only build constant, value in the entry */
    PB_SOLVER,
    PB_SPLEX,
    PB_BANDB,
    PB_NLP,
    PB_GOP,
    PB_IIS,
    PB_COMMON, /* environment only */
    PB_MODEL,  /* a field of the model record, model only */
    PB_COUNT
};

/* Storage of the field. */
enum { PK_I32 = 0, PK_F64 = 1 };

/* Parameter type by macro name. */
enum { PT_INT = 0, PT_DOUBLE = 1 };

/* Store and read conversions. */
enum {
    PC_NONE = 0,
    PC_TIME_IVIEW,        /* int over a double time limit: negative stores -1 */
    PC_TIME,              /* double time limit: negative stores -1 */
    PC_TIME_MIP,          /* as PC_TIME, and a negative field reads -1 */
    PC_ITER_IVIEW_MAXSET, /* int over a double limit: INT_MAX stores -1, negative reads INT_MAX */
    PC_ITER_IVIEW,        /* int over a double limit: negative reads INT_MAX */
    PC_TRUNC_IVIEW,       /* int over a double field: reads truncated */
    PC_MAXSUP,            /* int field: INT_MAX stores -1, negative reads INT_MAX */
    PC_PRE_ELIM_FILL,     /* negative stores 0 */
    PC_NEG1_LIMIT,        /* a value in (-1, 0) stores -1 */
    PC_CUTOFF_VALUE,      /* storing the value switches its use flag on */
    PC_CUTOFF_FLAG        /* 0 clears the flag; other values change nothing */
};

/* Who knows the id. */
enum {
    PF_MODEL_GET = 1,
    PF_MODEL_SET = 2,
    PF_ENV_GET = 4,
    PF_ENV_SET = 8,
    PF_UNSUPPORTED = 16, /* get and set give 2029 */
    PF_SIDE = 32         /* the setter has a side effect for this id */
};

/* Accepted values of a setter. */
enum {
    PA_NONE = 0, /* nothing is accepted */
    PA_ANY,      /* any value except NaN */
    PA_RANGE,    /* lo..hi with optional open ends */
    PA_NEG1_OR,  /* exactly -1, or within the range */
    PA_NEG_OR    /* any negative value, or within the range */
};

typedef struct KXI_Accept {
    int32_t kind;    /* PA_* */
    double lo, hi;   /* range ends; +-HUGE_VAL for none */
    int32_t lo_open; /* 1: lo itself refused */
    int32_t hi_open; /* 1: hi itself refused */
} KXI_Accept;

typedef struct KXI_FixedPar {
    int32_t id;         /* parameter id */
    int32_t ptype;      /* PT_INT or PT_DOUBLE, by macro name */
    int32_t block;      /* PB_* */
    int32_t kind;       /* PK_* storage of the field */
    uint32_t offset;    /* byte offset in the block; index for PB_MODEL */
    int32_t conv;       /* PC_* */
    int32_t value;      /* constant value for PB_CONST */
    int32_t flags;      /* PF_* */
    KXI_Accept model;   /* accepted values on a model */
    KXI_Accept env;     /* accepted values on an environment */
    double range_lo;    /* bounds reported by the range calls */
    double range_hi;
} KXI_FixedPar;

#ifdef __cplusplus
extern "C" {
#endif

extern const KXI_FixedPar kxi_fixed_pars[KXI_NFIXED];
extern const int16_t kxi_fixed_slot[KXI_FIXED_LAST_ID - KXI_FIXED_FIRST_ID + 1];

/* The entry of a fixed id, or NULL. */
static inline const KXI_FixedPar *kxi_fixed_par(int id) {
    if (id < KXI_FIXED_FIRST_ID || id > KXI_FIXED_LAST_ID) return 0;
    int s = kxi_fixed_slot[id - KXI_FIXED_FIRST_ID];
    return s < 0 ? 0 : &kxi_fixed_pars[s];
}

/* 1 when the value passes the set (NaN never passes). */
int kxi_accept(const KXI_Accept *a, double v);

/* Id predicates. */
int int_par_ok(int id);
int dou_par_ok(int id);
int string_par_ok(int id);
int is_external_solve_par(int id);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_PARAMS_PARAM_FIXED_H */
