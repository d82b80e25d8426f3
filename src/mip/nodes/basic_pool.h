/* Packed node bases: fixed-size bit records or variable-size index lists,
 * whichever is smaller for the model's shape. */
#ifndef KORVA_MIP_NODES_BASIC_POOL_H
#define KORVA_MIP_NODES_BASIC_POOL_H

#include <stdint.h>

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

#endif
