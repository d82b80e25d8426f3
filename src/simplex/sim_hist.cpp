#include "simplex/sim_hist.h"

extern "C" {

void simhist_update(glp *g, histlist *h)
{
    if (h->kind == 1 && (g->pivj < 0 || g->pivi < -1)) return;
    if (g->prtfg & 0x800)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : histop=%d (%d)", kxi_trc_char(g), g->nfact, g->niter, h->top,
                 h->len);
    /* A history without room records nothing. */
    if (h->len <= 0 || !h->recs) return;
    h->top += 1;
    if (h->top >= h->len) {
        h->top = 0;
        h->nwraps += 1;
        if (h->bottom == 0) h->bottom = 1;
    } else if (h->nwraps > 0 && h->bottom - 1 <= h->top && h->top <= h->bottom) {
        if (h->top == h->bottom) h->bottom = h->top + 1;
        if (h->bottom == h->len) h->bottom = 0;
    }
    histrec &r = h->recs[h->top];
    r.it = g->niter;
    r.pivj = g->pivj;
    r.pivi = g->pivi;
    r.pivbas = g->enterstat;
    r.vleave = g->pivi == -1 ? g->pivj : g->vleave;
    r.nrat = g->nrat;
    r.npinf = g->npinf;
    r.ndinf = g->ndinf;
    r.mrat = g->mrat;
    r.pivcn = g->pivcn;
    r.pivrdc = g->rdc;
    r.pobj = g->pobj;
    r.dobj = g->dobj;
    r.sumpinf = g->pinfsum;
    r.sumdinf = g->dinfsum;
    r.maxpinf = g->pinfmax;
    r.maxdinf = g->dinfmax;
    r.pinfnorm = g->pinfnorm;
    r.per = g->perturb;
    r.fiter = g->fiter;
    r.pivcoe = g->pivcoe;
    r.deg = g->ndegit;
    r.npass = g->npass;
    r.nintvio = g->nintvio;
    r.pobj2 = g->pobj;
}

int simhist_chkcyc(glp *g, histlist *h, int start, int window, int threshold, int which)
{
    if (h->top < 0 || h->len <= 0 || !h->recs || g->niter < h->len) return -1;
    if (window < 0) window = h->len - 1;
    if (threshold < 0) threshold = 20;
    const int s = (start >= 0 && start < h->len) ? start : h->top;
    const int key = which == 2 ? h->recs[s].vleave : h->recs[s].pivj;
    int nin = 0, nout = 0, k = s;
    for (int step = 0; step <= window; ++step) {
        k = k == 0 ? h->len - 1 : k - 1;
        if (h->recs[k].pivj == key) ++nin;
        if (h->recs[k].vleave == key) ++nout;
        if ((nin > nout ? nin : nout) >= threshold) {
            KXlogmod(g->model, g->prtfg,
                     "\n%c%6d %8.0f : WARNING: cycling of pivot %d detected, pvteps=%e, kcycle=%d, fiter=%d..",
                     kxi_trc_char(g), g->nfact, g->niter, key, g->pvteps, g->kcycle, g->fiter);
            return key;
        }
    }
    return -1;
}

int simhist_search_pivj(glp *g, int count, int j)
{
    const histlist *h = &g->hist1;
    const int n = count < h->len ? count : h->len - 10;
    if (n < 0 || h->top < 0 || !h->recs) return 0;
    int cnt = 0, k = h->top;
    for (int step = 0; step <= n; ++step) {
        if (h->recs[k].pivj == j) ++cnt;
        k = k == 0 ? h->len - 1 : k - 1;
    }
    return cnt;
}

} // extern "C"
