/* The simplex's view of the integer columns: it points into the integer-
 * variable data, so the engine keeps one integer list, not two. */
#include "mip/data/ipdata.h"
#include "simplex/int_lists.h"

extern "C" void ipdata_simplex_view(const ipdata *ip, kxi_ipdata *view)
{
    if (!view) return;
    if (!ip) {
        *view = kxi_ipdata{0, nullptr, nullptr, nullptr};
        return;
    }
    view->nint = ip->nint;
    view->cols = ip->intcol;
    view->E = ip->sc_level;
    /* the column flags carry the big-M bit 0x800 and the controlled-column
     * bit 0x2000 at the values the simplex tests */
    view->flags = reinterpret_cast<const int *>(ip->cflag);
}
