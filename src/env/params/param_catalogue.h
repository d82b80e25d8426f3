/* The parameter catalogue, item tables and their operations.
 *
 * A table is an array of par_list_t ended by a row whose xxx_szid is NULL.
 * xxx_pos of the first row holds the class of the whole table: 1024 for the
 * catalogue and an environment's table, 2048 for a model's table.
 * Tables share the catalogue's strings; freeing a table never frees them. */
#ifndef KORVA_ENV_PARAMS_PARAM_CATALOGUE_H
#define KORVA_ENV_PARAMS_PARAM_CATALOGUE_H

#include <stdint.h>

#define KXI_NPARAMS 462

typedef struct par_list_t {
    int32_t xxx_pos;        /* class of the table in the first row, else 0 */
    int32_t xxx_id;         /* parameter id */
    const char *xxx_szid;   /* macro name; NULL ends the table */
    const char *xxx_name;   /* short description */
    const char *xxx_help;   /* long description, lines separated by '\n' */
    int32_t xxx_type;       /* 4 integer, 8 double */
    int32_t xxx_class;      /* class bits */
    double xxx_min;         /* lower bound */
    double xxx_max;         /* upper bound */
    double xxx_dfl;         /* default */
    double xxx_val;         /* value held by an unbound item */
    double xxx_step;        /* tuner step; negative: not tunable */
    void *xxx_local;        /* bound field, or NULL */
} par_list_t;

#ifdef __cplusplus
extern "C" {
#endif

extern const par_list_t parlist[KXI_NPARAMS + 1];
/* Pairs (old name, current name), ended by a NULL pair. */
extern const char *const parrenamelist[][2];

int gss_copy_items(const par_list_t *src, par_list_t **dst);
int gss_copy_items_mask(const par_list_t *src, par_list_t **dst, int mask, int *count);
void gss_free_items(par_list_t **items);
int gss_count_items(const par_list_t *items);
par_list_t *gss_getitem_by_id(const par_list_t *items, int n, int id, int *err);
par_list_t *gss_getitem_by_szid(const par_list_t *items, int n, const int *index, const char *szid,
                                int *err);
const char *KXI_GetNamePar(const par_list_t *items, int n, int id);
int parlist_cmp(const void *a, const void *b);
int gss_xxx_id_cmp(const void *a, const void *b);
/* Index comparison of two row positions by macro name, ignoring case;
 * the user data is the table. */
int gss_fn_comp_szid_index(const void *a, const void *b, void *items);
int KXI_PrintParSteps(const par_list_t *items, int n);

/* Generic access through a table (n rows searched by bisection). */
int KXI_GetDouPar(const par_list_t *items, int n, int id, double *value);
int KXI_GetIntPar(const par_list_t *items, int n, int id, int *value);
int KXI_SetDouPar(par_list_t *items, int n, int id, double value);
int KXI_SetIntPar(par_list_t *items, int n, int id, int value);
int KXI_GetDouParRange(const par_list_t *items, int n, int id, double *lo, double *hi);
int KXI_GetIntParRange(const par_list_t *items, int n, int id, int *lo, int *hi);
int KXI_SetLocalPtr(par_list_t *items, int n, int id, void *field);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_PARAMS_PARAM_CATALOGUE_H */
