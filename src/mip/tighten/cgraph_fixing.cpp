/* Conflict-graph fixing from one fixed column, straight in the integer
 * bounds and the row activity bounds: the caller keeps or undoes the
 * changes (look-ahead trials, probing, tightening passes). */
#include "mip/tighten/tighten.h"
#include "mip/tighten/tighten_standin_calls.h"

int bnb_cgraph_fixing2(bnb *b, int j, int *list, int *count)
{
    *count = 0;
    ipdata &ip = b->ipdata;
    if (j < 0 || j >= b->lpdata.n) return 0;
    const int k0 = ip.col2int[j];
    if (k0 < 0 || ip.ilb[k0] != ip.iub[k0]) return 0;
    const bnb_parts &pt = b->parts;
    const bool parts = pt.n_parts != 0 && pt.cur_part >= 0 && pt.col_part;
    list[0] = j;
    int len = 1;
    for (int i = 0; i < len; ++i) {
        const int col = list[i];
        /* a column of another tree stays free: nothing follows from it */
        if (parts && pt.col_part[col] != pt.cur_part + 1) continue;
        int got = 0;
        if (bnb_get_probe_graph_fixed_j(b, col, list + len, &got, ip.ilb, ip.iub) < 0) {
            *count = -1;
            return 0;
        }
        for (int t = 0; t < got; ++t) {
            const int code = list[len + t];
            const int q = code >= 0 ? code : ~code;
            /* in multi-tree mode a column of another tree may be forced again
             * from another fixed column: list it once */
            bool seen = false;
            if (parts)
                for (int p = 0; p < len + t && !seen; ++p) seen = list[p] == q;
            list[len + t] = q;
            if (seen) {
                list[len + t] = -1;
                continue;
            }
            ++*count;
            if (parts && pt.col_part[q] != pt.cur_part + 1) continue;
            const int kq = ip.col2int[q];
            if (code >= 0) {
                lpdata_update_row_ubound(&b->lpdata, q, ip.iub[kq], ip.ilb[kq]);
                ip.iub[kq] = ip.ilb[kq];
            } else {
                lpdata_update_row_lbound(&b->lpdata, q, ip.ilb[kq], ip.iub[kq]);
                ip.ilb[kq] = ip.iub[kq];
            }
        }
        /* drop the repeats marked above */
        int w = len;
        for (int t = 0; t < got; ++t)
            if (list[len + t] >= 0) list[w++] = list[len + t];
        len = w;
    }
    return 0;
}
