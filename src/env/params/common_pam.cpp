/* Allocation and start values of the CommonPam block. */
#include "env/params/common_pam.h"

#include <stdio.h>

#include "env/memory.h"

int KXinitCommonPam(CommonPam **out) {
    if (!out) return 2010;
    *out = NULL;
    CommonPam *b = NULL;
    if (KXI_BytesCalloc((void **)&b, sizeof *b, __FILE__, __LINE__) != 0) return 2001;
    b->samp_ncm_method = 5;
    b->samp_ncm_dstorage = -1;
    b->samp_ncm_cutobj = -1e+30;
    b->samp_cdsinc = 1e-06;
    b->samp_ncm_iterlim = 100;
    b->samp_ncm_opttol = 1e-07;
    b->samp_cdsmax = 0.01;
    b->default_seed = 1031;
    *out = b;
    return 0;
}
