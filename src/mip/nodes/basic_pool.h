/* Packed node bases: fixed-size bit records or variable-size index lists,
 * whichever is smaller for the model's shape. */
#ifndef KORVA_MIP_NODES_BASIC_POOL_H
#define KORVA_MIP_NODES_BASIC_POOL_H

#include <stdint.h>

#include "korva.h"

struct basic_pool {
    /* bit form */
    uint8_t *recs = nullptr;      /* nslots records of rec_size bytes */
    int32_t nslots = 0;
    int32_t nused = 0;
    int32_t *free_stack = nullptr;
    int32_t *slot_rows = nullptr; /* row count given at packing */
    int32_t nfree_stack = 0;
    int32_t rec_size = 0;         /* ceil(n/4) + ceil(nrows_cap/8) + 1 */
    int32_t nrows_cap = 0;
    /* list form */
    int32_t *store = nullptr;
    int32_t *span = nullptr;      /* per slot: start, length */
    int32_t *free_list = nullptr; /* s owns its span, ~s storage taken back */
    int32_t *use = nullptr;       /* per slot use count (both forms; int32 so it cannot wrap) */
    int32_t nfree_list = 0;
    int32_t nslots_list = 0;
    int32_t store_cap = 0;
    int32_t freed_ints = 0;
    int32_t nused_list = 0;
    int32_t store_top = 0;
    int32_t bits_form = 0;
    int32_t list_mode = 0;        /* 2: every record is a nonbasic list */
    int32_t ncols = 0;            /* n given at creation */
    int32_t use_cap = 0;          /* entries of use */
};

/* Chooses the form for slots bases of n columns, m rows and reserve more
 * rows, and allocates.  0 or 2001. */
int node_create_BasicPool(basic_pool *pool, int slots, int n, int m, int reserve);
void node_destroy_BasicPool(basic_pool *pool);
/* Hands out a slot for a record of need ints (list form); grow: 0 never,
 * 1 double, other: that many more bit-form slots.  -1 when none. */
int node_get_free_basic(basic_pool *pool, int need, int grow);
void node_make_basic_free(basic_pool *pool, int slot);
/* Packs a basis (use count 0).  Bit form: 1 when the basic entries written
 * differ from nrows_cap, else 0.  List form: 0, or 2015 when the span is
 * too short or the entry count is not need - 2. */
int node_pack_basic(basic_pool *pool, int slot, const int *col_status, const int *row_status, int rows, int n,
                    int need, int mode, KXmodel model);
/* Restores the statuses; 1 when usable, 0 when the caller must discard
 * the basis.  rows_packed receives the row count given at packing. */
int node_unpack_basic(basic_pool *pool, int slot, int *col_status, int *row_status, int rows_now, int n,
                      int *rows_packed, KXmodel model);
void node_inc_usebasic(basic_pool *pool, int slot);
void node_dec_usebasic(basic_pool *pool, int slot);
int node_usebasic(const basic_pool *pool, int slot);

/* The coders of the two record kinds. */
int basic_pack1(basic_pool *pool, int slot, const int *col_status, const int *row_status, int rows, int n);
int basic_unpack1(basic_pool *pool, int slot, int *col_status, int *row_status, int rows_now, int n, KXmodel model);
int basic_pack2(basic_pool *pool, int slot, const int *col_status, const int *row_status, int rows, int n, int need,
                int mode, KXmodel model);
int basic_unpack2(basic_pool *pool, int slot, int *col_status, int *row_status, int rows_now, int n, KXmodel model);

#endif
