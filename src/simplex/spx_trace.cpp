#include "simplex/spx_trace.h"

#include "simplex/lu_calls.h"

extern "C" {

const char *kxi_wfact_name(int w)
{
    static const char *const names[] = {"WFACT_NO",      "WFACT_INIT",     "WFACT_REFACT",  "WFACT_MAXDMERGE",
                                        "WFACT_CHKOPT",  "WFACT_CHKFSB",   "WFACT_NUMERR",  "WFACT_CHKUNB",
                                        "WFACT_PHASECHG", "WFACT_ENDPERT", "WFACT_DENSETA", "WFACT_LUSPACE",
                                        "WFACT_BUPERR",  "WFACT_CYCLING"};
    return (w >= 0 && w <= 13) ? names[w] : "WFACT_UNKNOWN";
}

const char *kxi_xstat_name(int s)
{
    switch (s) {
    case 1: return "XSTAT_CONT";
    case 2: return "XSTAT_OPT";
    case 3: return "XSTAT_INF";
    case 4: return "XSTAT_INFORUNB";
    case 5: return "XSTAT_UNB";
    case 6: return "XSTAT_ITERLIM";
    case 7: return "XSTAT_SWITCH";
    case 8: return "XSTAT_TIMELIM";
    case 10: return "XSTAT_CUTOFF";
    default: return "XSTAT_UNKNOWN";
    }
}

void kxi_new_wfact(glp *g, int w, const char *file, int line)
{
    const int cnt = (w >= 0 && w < KXI_NWFACTCNT) ? g->wfactcnt[w] : 0;
    if (g->prtfg)
        KXlogmod(g->model, g->prtfg,
                 "\n%c%6d %8.0f : new wfact(%d):%s (#cnt:%d), fiter=%d, npinf=%d, ndinf=%d, cbas=%d, pivj=%d, "
                 "pivi=%d, vleave=%d, rdc=%g, top=%d, ceps=%g, reps=%g, mkweps=%g, pvteps=%g, file=%s(%d) %s%s %s",
                 kxi_trc_char(g), g->nfact, g->niter, w, kxi_wfact_name(w), cnt + 1, g->fiter, g->npinf, g->ndinf,
                 g->pivj >= 0 ? g->cbas[g->pivj] : -99, g->pivj, g->pivi, g->pivi >= 0 ? g->vleave : -1, g->rdc,
                 g->hist1.top, g->ceps, g->reps, g->mkweps, g->pvteps, file, line, g->npinf == 0 ? "(PF)" : "",
                 g->ndinf == 0 ? "(DF)" : "", w == WFACT_BUPERR ? "(*BERR)" : "");
    if (w >= 0 && w < KXI_NWFACTCNT) ++g->wfactcnt[w];
    g->wfact = w;
}

void kxi_new_xstat(glp *g, int s, const char *file, int line)
{
    if (s == g->xstat) return;
    if (g->prtfg)
        KXlogmod(g->model, g->prtfg,
                 "\n%c%6d %8.0f : new xstat(%d):%s (cur:%d), lustat=%d, fiter=%d, npinf=%d, ndinf=%d(%d), pivj=%d, "
                 "pivi=%d, vleave=%d, pvteps=%g, file=%s(%d) %s%s",
                 kxi_trc_char(g), g->nfact, g->niter, s, kxi_xstat_name(s), g->xstat, KXI_lu_stat(g), g->fiter,
                 g->npinf, g->ndinf, g->ngdinf, g->pivj, g->pivi, g->pivi >= 0 ? g->vleave : -1, g->pvteps, file, line,
                 g->npinf == 0 ? "(PF)" : "", g->ndinf == 0 ? "(DF)" : "");
    g->xstat = s;
}

} // extern "C"
