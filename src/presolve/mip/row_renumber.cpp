/* Closing the gaps that deleted rows leave: live rows take the numbers
 * 0, 1, 2, ... in their old order and carry every per-row value along. */
#include <cstring>

#include "mip/data/root_analyses.h"
#include "presolve/mip/toolkit.h"

namespace {

template <typename T>
void move_rows(T *arr, const int *map, int m)
{
    if (!arr) return;
    for (int i = 0; i < m; ++i)
        if (map[i] >= 0 && map[i] != i) arr[map[i]] = arr[i];
}

} // namespace

extern "C" void mip_renumber_rows_to_begin(mippre_data *pd, int *map, int compress)
{
    lpdata *lp = pd->lpdata;
    if (lp->has_nl) return;
    lmat *ar = lp->arow;
    const int m = lp->m;
    bool dead_slots = false;
    for (int i = 0; i < m && !dead_slots; ++i)
        dead_slots = (lp->rflag[i] & LPD_RF_REMOVED) && ar->adjlist[i + 1] > ar->adjlist[i];
    if (compress || dead_slots) remove_zeros_arow(lp, pd->colstat, 0);

    int live = 0;
    for (int i = 0; i < m; ++i) {
        if (lp->rflag[i] & LPD_RF_REMOVED) {
            map[i] = -1;
            if (lp->rflag[i] & LPD_RF_UNSAFE) --lp->nunsafe;
        } else {
            map[i] = live++;
        }
    }

    /* the working data's rows */
    move_rows(lp->rtype, map, m);
    move_rows(lp->rclass, map, m);
    move_rows(lp->rtype_chr, map, m);
    move_rows(lp->rtype0, map, m);
    move_rows(lp->rflag, map, m);
    move_rows(lp->rnl, map, m);
    move_rows(lp->rnterm, map, m);
    move_rows(lp->rnfin_min, map, m);
    move_rows(lp->rnfin_max, map, m);
    move_rows(lp->rnupd, map, m);
    move_rows(lp->rres_max, map, m);
    move_rows(lp->rres_min, map, m);
    move_rows(lp->rabsmax, map, m);
    move_rows(lp->rowcla_col, map, m);
    move_rows(lp->rhs0, map, m);
    /* the presolve's rows (right-hand sides may be the working data's own) */
    if (pd->rhs != lp->rhs0) move_rows(pd->rhs, map, m);
    move_rows(pd->rowstat, map, m);
    move_rows(pd->rowwork, map, m);
    move_rows(pd->rowtag, map, m);
    move_rows(pd->rowtag2, map, m);
    if (pd->cwork) move_rows(pd->cwork + lp->n + lp->ncol_extra, map, m);

    /* row starts: dead rows own no slot now */
    for (int i = 0; i < m; ++i)
        if (map[i] >= 0) ar->adjlist[map[i]] = ar->adjlist[i];
    ar->adjlist[live] = ar->adjlist[m];
    ar->nvec = live;
    lp->m = live;

    /* per integer column pairs of one-based rows */
    if (pd->ilist && pd->ipdata) {
        for (int e = 0; e < pd->ipdata->nint; ++e) {
            int *pr = pd->ilist + 2 * e;
            const int r0 = pr[0] > 0 ? map[pr[0] - 1] : -1, r1 = pr[1] > 0 ? map[pr[1] - 1] : -1;
            if (r0 < 0 || r1 < 0) {
                pr[0] = pr[1] = 0;
            } else {
                pr[0] = r0 + 1;
                pr[1] = r1 + 1;
            }
        }
    }

    /* semicontinuous pairs: an entry that lost a column or a row goes, the
     * others are packed in order with their rows renumbered, and each
     * column names its entry's new one-based number (0 when dropped) */
    if (SClist *sc = static_cast<SClist *>(pd->sclist)) {
        auto row_gone = [&](int r) { return r >= 0 && (r >= m || map[r] < 0); };
        int kept = 0;
        for (int e = 0; e < sc->len; ++e) {
            SClist_entry en = sc->entries[e];
            const bool drop = pd->colstat[en.swcol] < 0 || pd->colstat[en.sccol] < 0 || row_gone(en.lorow) ||
                              row_gone(en.uprow);
            if (sc->entry_of) sc->entry_of[en.swcol] = sc->entry_of[en.sccol] = 0;
            if (drop) continue;
            if (en.lorow >= 0) en.lorow = map[en.lorow];
            if (en.uprow >= 0) en.uprow = map[en.uprow];
            sc->entries[kept++] = en;
        }
        sc->len = kept;
        for (int e = 0; sc->entry_of && e < kept; ++e)
            sc->entry_of[sc->entries[e].swcol] = sc->entry_of[sc->entries[e].sccol] = e + 1;
    }

    /* row indices of the column copy */
    lmat *ac = lp->acol;
    for (int j = 0; j < ac->nvec; ++j) {
        if (pd->colstat[j] < 0) continue;
        for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
            const int i = ac->subs[p];
            if (i >= 0 && i < m && map[i] >= 0) {
                ac->subs[p] = map[i];
            } else {
                ac->subs[p] = 0;
                ac->vals[p] = 0.0;
            }
        }
    }
    std::memset(map, 0, static_cast<size_t>(m) * sizeof(int));
}
