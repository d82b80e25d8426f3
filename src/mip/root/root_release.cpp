/* Release of the arrays the root phase keeps in the search record. */
#include "env/memory.h"
#include "mip/bnb/bnb.h"
#include "mip/cuts/cut_row_lists.h"
#include "mip/root/root.h"

void bnb_root_release(bnb *b)
{
    KXI_Free(&b->rc_bin_list);
    KXI_Free(&b->part_top_obj);
    KXI_Free(&b->col_rc_int);
    KXI_Free(&b->row_lone_col);
    KXI_Free(&b->gub_rows);
    KXI_Free(&b->gub_pair);
    KXI_Free(&b->gub_rec);
    KXI_Free(&b->gub_mark);
    KXI_Free(&b->sb_link);
    KXI_Free(&b->sb_link_mark);
    KXI_Free(&b->round_rows);
    KXI_Free(&b->knap_rows);
    KXI_Free(&b->col_priority);
    if (b->cut_pool_info) {
        cp_destroy_info(static_cast<cut_row_lists *>(b->cut_pool_info));
        KXI_Free(&b->cut_pool_info);
    }
    b->gen_int_lb = b->gen_int_ub = nullptr;
    b->gub_view1 = b->gub_view2 = b->gub_view3 = b->gub_view4 = b->gub_pair_hi = nullptr;
    b->gub_of_row = nullptr;
    b->n_rc_bins = b->n_gub = b->n_round_rows = b->n_knap_rows = 0;
}
