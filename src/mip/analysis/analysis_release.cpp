/* Release of what the root analyses publish in the search record. */
#include "env/memory.h"
#include "mip/analysis/analysis.h"
#include "mip/bnb/bnb_services.h"

void bnb_analysis_release(bnb *b)
{
    KXI_Free(&b->vub_switch);
    b->vub_switch2 = nullptr;
    b->vub_len = 0;
    KXI_Free(&b->vub_ratio);
    b->vub_single_row = 0;
    KXI_Free(&b->bigm_pairs);
    b->n_bigm_pairs = 0;
    KXI_Free(&b->mod_cost_list);
    KXI_Free(&b->mod_cost_rank);
    b->n_mod_cost = 0;
    KXI_Free(&b->sb_link);
    KXI_Free(&b->sb_link_mark);
}
