/* Allocation and start values of the IISPam block. */
#include "iis/iis_pam.h"

#include <stdio.h>

#include "env/memory.h"

int KXinitIISPam(IISPam **out) {
    if (!out) return 2010;
    *out = NULL;
    IISPam *b = NULL;
    if (KXI_BytesCalloc((void **)&b, sizeof *b, __FILE__, __LINE__) != 0) return 2001;
    b->print_level = 1;
    b->use_sfilter = 1;
    b->iter_limit = -1.0;
    b->time_limit = -1;
    b->analyze_level = 1;
    b->ius_analyze_level = 2;
    *out = b;
    return 0;
}
