/* Iteration log and run messages of the simplex methods.  Nothing here
 * changes the instance. */
#include "simplex/iter_log.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/model.h"
#include "simplex/coef_ranges.h"
#include "simplex/lu_calls.h"
#include "simplex/spx_diag.h"
#include "simplex/splex_pam.h"

namespace {

constexpr int kDebugHook = 0x10000;

double elapsed(const glp *g)
{
    const lt_time now = lt_get_cputime();
    const lt_time start = (g->model && g->model->sol) ? g->model->sol->solve_start : g->time;
    const lt_time d = lt_diff_time(&now, &start);
    return d.sec + d.msec / 1000.0;
}

/* Share of refactorisations per engine factorisation; 0 while the engine
 * reports none. */
int refact_ratio(const glp *g)
{
    if (g->nlufact <= 0) return 0;
    return static_cast<int>(100.0 * g->nfact / g->nlufact);
}

bool has_callback(const glp *g) { return g->model && g->model->log_relay != nullptr; }

int compact_level(const glp *g)
{
    int lv = 0;
    if (KXgetModelIntParameter(g->model, KX_IPARAM_LP_PRINTLEVEL, &lv) != 0) lv = 0;
    return lv > 1 ? 1 : 0;
}

void compact_header(glp *g, bool dual)
{
    KXlogmod(g->model, compact_level(g), "\n%12s %6s %18s %17s %17s %7s %12s %4s", "Iter", "Deg(%)",
             dual ? "Dual obj" : "Prim obj", "Prim inf", "Dual inf", "Ninf", "Time", "   ");
}

void compact_line(glp *g, bool dual)
{
    KXmodel m = g->model;
    const double obj = dual ? g->objsense * g->tobj : g->upobj;
    const double pinf = dual ? g->pinfsum : g->pinfnorm;
    const int ninf = dual ? (g->npinf == -1 ? g->ndinf : g->npinf) : g->ndinf;
    /* Each text is at most one slot; the buffer holds the longest line. */
    char buf[64 + 5 * KXS_TEXT_SLOT_SIZE];
    std::snprintf(buf, sizeof buf, "\n%12g %6.2f %s %s %s %7d %s %4s", g->niter, 100.0 * g->ndegit / (1.0 + g->niter),
                  KXS_FormatDou(m, 1, 18, 7, obj), KXS_FormatDou(m, 2, 17, 7, pinf),
                  KXS_FormatDou(m, 3, 17, 7, g->dinfsum), ninf, KXS_FormatDou(m, 4, 12, 2, elapsed(g)),
                  dual ? "(D)" : "(P)");
    char c = ' ';
    switch (g->xstat) {
    case 2: c = '*'; break;
    case 3: c = 'I'; break;
    case 4: c = '?'; break;
    case 5: c = 'U'; break;
    case 6: c = 'L'; break;
    case 7: c = 'E'; break;
    case 8: c = 'L'; break;
    case 9: c = 'R'; break;
    case 10: c = 'C'; break;
    default: break;
    }
    if (c != ' ') buf[1] = c;
    KXlogmod(m, compact_level(g), "%s", buf);
}

void shift_stats(const glp *g, bool dual, double *S, int *nb, int *nn)
{
    *S = 0.0;
    *nb = *nn = 0;
    for (int j = 0; j < g->n + g->m; ++j) {
        if (dual) {
            const double a = g->cshift ? std::fabs(g->cshift[j]) : 0.0;
            if (!(a > DBL_EPSILON)) continue;
            if (a > *S) *S = a;
        } else {
            const double a = std::fabs(g->shift[j]);
            if (a > *S) *S = a;
            if (!g->shiftflag[j]) continue;
        }
        if (g->cbas[j] >= 0) ++*nb;
        else ++*nn;
    }
}

void header(glp *g, bool dual)
{
    const int lv = g->prtfg;
    if (lv == 0) {
        if (has_callback(g)) compact_header(g, dual);
        return;
    }
    if (lv & kDebugHook) return;
    KXmodel m = g->model;
    const char *X = g->dynobj ? "#IntVio" : "#Degit";
    switch (kxi_log_layout(lv)) {
    case 1:
        if (dual)
            KXlogmod(m, lv, "\n %6s %8s %8s %6s %6s %18s %14s %14s %6s %4s %16s", "#Fct", "#Iter", "Swaps", "#Pinf",
                     "#Dinf", "TRUE-OBJ", "||Ax-b||", "||yA-c||", "pcolal", "Per", "BHash");
        else
            KXlogmod(m, lv, "\n %6s %8s %8s %6s %18s %14s %14s %16s", "#Fct", "#Iter", "#Pinf", "#Dinf", "TRUE-OBJ",
                     "||Ax-b||", "||yA-c||", "BHash");
        break;
    case 2:
        KXlogmod(m, lv, "\n %6s %8s %8s %6s %6s %6s %6s %18s %18s %14s %14s [%3s,%3s,%3s] %8s %3s", "#Fct", "#Iter", X,
                 "#Tries", dual ? "#Gdinf" : "#Shft", "#Pinf", "#Dinf", "PERT-OBJ", "TRUE-OBJ",
                 dual ? "||Ax-b|||" : "||Ax-b||", "||yA-c||", "#ni", "#nw", "#nb", "Time", dual ? "Per" : "PER");
        break;
    case 8:
        if (dual)
            KXlogmod(m, lv, "\n %6s %8s %8s %6s %6s %6s %6s %6s %18s %18s %14s [%3s,%3s,%3s] %8s %3s", "#Fct",
                     "#Iter", "#Ginf2", "#Unnz", "#Lnnz", "#Pnnz", "#Pinf", "#Dinf", "PERT-OBJ", "TRUE-OBJ",
                     "||Ax-b|||", "#ni", "#nw", "#nb", "Time", "Per");
        else
            KXlogmod(m, lv, "\n %6s %8s %8s %6s %6s %6s %6s %6s %18s %18s %14s %14s [%3s,%3s,%3s] %8s %3s", "#Fct",
                     "#Iter", "#Degit", "#Unnz", "#Lnnz", "#Pnnz", "#Pinf", "#Dinf", "PERT-OBJ", "TRUE-OBJ",
                     "||Ax-b||", "||yA-c||", "#ni", "#nw", "#nb", "Time", "PER");
        break;
    case 16:
        if (dual)
            KXlogmod(m, lv, "\n %6s %8s %8s %6s %6s %18s %18s %14s %14s [%3s,%3s]", "#Fct", "#Iter", "#Pinf", "#Dinf",
                     "#Ginf2", "PERT-OBJ", "TRUE-OBJ", "||Ax-b||", "||yA-c||", "#ni", "#nw");
        else
            KXlogmod(m, lv, "\n %6s %8s %8s %6s %6s %18s %18s %14s %14s [%3s,%3s] %12s", "#Fct", "#Iter", "#Pinf",
                     "#Dinf", "Ginf2", "PERT-OBJ", "TRUE-OBJ", "||Ax-b||", "||yA-c||", "#ni", "#nw", "|Pert|");
        break;
    case 32:
        KXlogmod(m, lv, "\n %6s %8s %8s %6s %6s %6s %16s %16s %16s [%3s,%3s]", "#Fct", "#Iter", "#Degit", "SWING",
                 "#Pinf", "#Dinf", "OBJ", "DSTEP(MRAT)", "PIVCOE(.)", "#ni", "#nw");
        break;
    case 64:
        KXlogmod(m, lv, "\n %6s %8s %8s %8s %8s %6s %6s %18s %18s %14s [%3s,%3s]", "#Fct", "#Iter", "#Degit", "ceps",
                 "reps", "#Pinf", "#Dinf", "OBJROW", "TRUE-OBJ", "||Ax-b||", "#ni", "#nw");
        break;
    case 128:
        KXlogmod(m, lv, "\n %6s %8s %8s %8s %8s %6s %6s %18s %18s %14s [%6s,%6s]", "#Fct", "#Iter", "#Degit", "ceps",
                 "reps", "#Pinf", "#Dinf", dual ? "|cycc|" : "|shift|", "TRUE-OBJ", "||Ax-b||", "#sb", "#sn");
        break;
    default:
        break;
    }
}

void dual_line(glp *g, int L, int U, int P, double t)
{
    KXmodel m = g->model;
    const int lv = g->prtfg;
    switch (kxi_log_layout(lv)) {
    case 1:
        KXlogmod(m, lv, "\nD%6d %8.0f %8d %6d %6d %18.10e %14.6e %14.6e %6d %4d %16llx", g->nfact, g->niter, g->nswap,
                 g->npinf, g->ndinf, g->dobj, g->pinfsum, g->dinfsum, static_cast<int>(g->pcolalv), g->perturb,
                 static_cast<unsigned long long>(g->bhash));
        break;
    case 2: {
        const bool b2 = (lv & 0x2) != 0;
        KXlogmod(m, lv, "\nD%6d %8.0f %8d %6d %6d %6d %6d %18.10e %18.10e %14.6e %14.6e [%3d,%3d,%3d] %8.2f %3d",
                 g->nfact, g->niter, g->ndegit, refact_ratio(g), g->ngdinf, g->npinf, g->ndinf, g->dpobj, g->dobj,
                 b2 ? g->pinfsum : g->pinfmax, b2 ? g->dinfsum : g->dinfmax, g->noimp, g->nworse, g->nbad, t,
                 g->perturb);
        break;
    }
    case 8:
        KXlogmod(m, lv, "\nD%6d %8.0f %8d %6d %6d %6d %6d %6d %18.10e %18.10e %14.6e [%3d,%3d,%3d] %8.2f %3d", g->nfact,
                 g->niter, g->ngdinf, U, L, P, g->npinf, g->ndinf, g->dpobj, g->dobj, g->pinfsum, g->noimp, g->nworse,
                 g->nbad, t, g->perturb);
        break;
    case 16:
        KXlogmod(m, lv, "\nD%6d %8.0f %8d %6d %6d %18.10e %18.10e %14e %14e [%3d,%3d]", g->nfact, g->niter, g->npinf,
                 g->ndinf, g->ngdinf, g->dpobj, g->dobj, g->pinfsum, g->dinfsum, g->noimp, g->nworse);
        break;
    case 32:
        KXlogmod(m, lv, "\nD%6d %8.0f %8d %6d %6d %6d %16.8e %16.8e %16.8e [%3d,%3d]", g->nfact, g->niter, g->ndegit,
                 g->nswap, g->npinf, g->ndinf, g->dobj, g->mrat, g->rowpivcoe, g->noimp, g->nworse);
        break;
    case 64:
        KXlogmod(m, lv, "\nD%6d %8.0f %8d %8.1e %8.1e %6d %6d %18.10e %18.10e %14.6e [%3d,%3d]", g->nfact, g->niter,
                 g->ndegit, g->ceps, g->reps, g->npinf, g->ndinf, g->objrowval, g->dobj, g->pinfsum, g->noimp,
                 g->nworse);
        break;
    case 128: {
        double S;
        int nb, nn;
        shift_stats(g, true, &S, &nb, &nn);
        KXlogmod(m, lv, "\nD%6d %8.0f %8d %8.1e %8.1e %6d %6d %18.10e %18.10e %14.6e [%6d,%6d]", g->nfact, g->niter,
                 g->ndegit, g->ceps, g->reps, g->npinf, g->ndinf, S, g->pobj, g->pinfnorm, nb, nn);
        break;
    }
    default:
        break;
    }
}

void primal_line(glp *g, int L, int U, int P, double t)
{
    KXmodel m = g->model;
    const int lv = g->prtfg;
    switch (kxi_log_layout(lv)) {
    case 1:
        KXlogmod(m, lv, "\nP%6d %8.0f %8d %6d %18.10e %14.6e %14.6e %16llx", g->nfact, g->niter, g->npinf, g->ndinf,
                 g->upobj, g->pinfnorm, g->dinfsum, static_cast<unsigned long long>(g->bhash));
        break;
    case 2: {
        const bool b2 = (lv & 0x2) != 0;
        KXlogmod(m, lv, "\nP%6d %8.0f %8d %6d %6d %6d %6d %18.10e %18.10e %14.6e %14.6e [%3d,%3d,%3d] %8.2f %3d",
                 g->nfact, g->niter, g->dynobj ? g->nintvio : g->ndegit, g->dynobj ? g->nlutries : refact_ratio(g),
                 g->npshift, g->npinf, g->ndinf, g->pobj, g->tobj, g->pinfnorm, b2 ? g->dinfmax : g->dinfsum,
                 g->noimp, g->nworse, g->nbad, t, g->perturb);
        break;
    }
    case 8:
        KXlogmod(m, lv, "\nP%6d %8.0f %8d %6d %6d %6d %6d %6d %18.10e %18.10e %14.6e %14.6e [%3d,%3d,%3d] %8.2f %3d",
                 g->nfact, g->niter, g->ndegit, U, L, P, g->npinf, g->ndinf, g->pobj, g->tobj, g->pinfnorm, g->dinfmax,
                 g->noimp, g->nworse, g->nbad, t, g->perturb);
        break;
    case 16:
        KXlogmod(m, lv, "\nP%6d %8.0f %8d %6d %6d %18.10e %18.10e %14.6e %14.6e [%3d,%3d] %12e", g->nfact, g->niter,
                 g->npinf, g->ndinf, g->ngdinf, g->pobj, g->tobj, g->pinfnorm, g->dinfsum, g->noimp, g->nworse,
                 g->pertsum);
        break;
    case 32:
        KXlogmod(m, lv, "\nP%6d %8.0f %8d %6d %6d %6d %16.8e %16.8e %16.8e[%3d,%3d]", g->nfact, g->niter, g->ndegit,
                 g->nflip, g->npinf, g->ndinf, g->pobj, g->mrat, g->rowpivcoe, g->noimp, g->nworse);
        break;
    case 64:
        KXlogmod(m, lv, "\nP%6d %8.0f %8d %8.1e %8.1e %6d %6d %18.10e %18.10e %14.6e [%3d,%3d]", g->nfact, g->niter,
                 g->ndegit, g->ceps, g->reps, g->npinf, g->ndinf, g->objrowval, g->pobj, g->pinfnorm, g->noimp,
                 g->nworse);
        break;
    case 128: {
        double S;
        int nb, nn;
        shift_stats(g, false, &S, &nb, &nn);
        KXlogmod(m, lv, "\nP%6d %8.0f %8d %8.1e %8.1e %6d %6d %18.10e %18.10e %14.6e [%6d,%6d]", g->nfact, g->niter,
                 g->ndegit, g->ceps, g->reps, g->npinf, g->ndinf, S, g->pobj, g->pinfnorm, nb, nn);
        break;
    }
    default:
        break;
    }
}

void table_line(glp *g, bool dual)
{
    const int L = KXI_lu_num_lnonz(g), U = KXI_lu_num_unonz(g), P = KXI_lu_num_pnonz(g);
    const double t = elapsed(g);
    if (g->nfact % 31 == 30) {
        if (g->prtfg & kDebugHook) {
            dbg_simplex_iters(g);
            return;
        }
        header(g, dual);
    }
    if (g->prtfg & kDebugHook) {
        dbg_simplex_iters(g);
        return;
    }
    if (g->prtfg == 0) {
        if (has_callback(g)) compact_line(g, dual);
        return;
    }
    if (dual) dual_line(g, L, U, P, t);
    else primal_line(g, L, U, P, t);
}

} // namespace

extern "C" {

int kxi_log_layout(int prtfg)
{
    if (prtfg & 0x1) return 1;
    if (prtfg & 0x6) return 2;
    if (prtfg & 0x8) return 8;
    if (prtfg & 0x10) return 16;
    if (prtfg & 0x20) return 32;
    if (prtfg & 0x40) return 64;
    if (prtfg & 0x80) return 128;
    return 0;
}

void dprinfo2h(glp *g) { header(g, true); }
void pprinfo2h(glp *g) { header(g, false); }
void dprinfo2(glp *g) { table_line(g, true); }
void pprinfo2(glp *g) { table_line(g, false); }

void kxi_init_msg(glp *g)
{
    KXmodel m = g->model;
    const int lv = g->prtfg;
    double mk = 0.0;
    KXI_lu_get_dpar(g, 1103, &mk);
    KXlogmod(m, lv, "\nTolerances: reps=%e, ceps=%e, pvteps=%e (%d), bigM=%e, mkweps=%e, scal:%d, lptool:%d, prtfg:%d",
             g->reps, g->ceps, g->dynpvteps > 0 ? g->pvteps0 : g->pvteps, g->dynpvteps > 0 ? 1 : 0, g->bigM, mk,
             g->scal, g->lptool, g->prtfg);
    KXlogmod(m, lv,
             "\nParameters: pprice=%d, stpedg=%d, rhscndmax=%d, crcflag=%d, basrecov=%d, pcolal=%g, expand=%d, "
             "pertfact=%g, dynof=%g",
             g->pprice, g->stpedg, g->rhscndmax, g->crcflag, g->basrecov, g->pcolal, g->expand, g->pertfact, g->dynof);
    int dratio = 0;
    KXgetModelIntParameter(m, KX_IPARAM_LP_DRATIO, &dratio);
    const bool hide = lv == 3;
    KXlogmod(m, lv, "\nParameters: dprice=%d, dphase=%d, dratio=%d, dpswitch=%d, time:%d, tlim:%g, ilim:%g, pord:%d",
             g->dprice, g->dphase, dratio, g->dpswitch, hide ? -99 : g->time.sec, hide ? -99.0 : g->tlim, g->ilim,
             g->pord);
    KXlogmod(m, lv, "\nScale:%d,  minoc=%e,  maxoc=%e,  avgoc=%e", g->scal, g->minoc, g->maxoc, g->avgoc);
    KXlogmod(m, lv, "\nScale:%d, sminoc=%e, smaxoc=%e, savgoc=%e", g->scal, g->sminoc, g->smaxoc, g->savgoc);
    KXlogmod(m, lv, "\nScale:%d, |rscal|=%g, |cscal|=%g, oscal=%g", g->scal, g->rscalnorm, g->cscalnorm, g->oscal);
    KXlogmod(m, lv, "\nScale:%d, rsmean=%g, csmean=%g", g->scal, g->rsmean, g->csmean);
}

void kxi_exit_msg(glp *g, int lp)
{
    const int lv = g->prtfg;
    if (lv == 0) return;
    KXmodel m = g->model;
    if (g->dbgexport) fwrite_glp(g, nullptr, kxi_next_lpcnt(), 1);
    const int N = lv == 3 ? -99 : lp;
    const char c = kxi_trc_char(g);
    switch (g->xstat) {
    case XSTAT_OPT:
        KXlogmod(m, lv, "\n%c%6d %8.0f :*optimal value = %-16.8f, xstat:%d, LP:%d", c, g->nfact, g->niter,
                 g->pord ? g->dobj : g->pobj, 2, N);
        break;
    case XSTAT_UNB:
        KXlogmod(m, lv, "\n%c%6d %8.0f : model is unbounded, pivj_xray:%d, xstat:%d, LP:%d", c, g->nfact, g->niter,
                 g->pivj_xray, 5, N);
        break;
    case XSTAT_INF:
        KXlogmod(m, lv, "\n%c%6d %8.0f : model is infeasible, pivi_xray:%d, xstat:%d, LP:%d", c, g->nfact, g->niter,
                 g->pivi_xray, 3, N);
        break;
    case XSTAT_SWITCH:
        KXlogmod(m, lv, "\n%c%6d %8.0f : switching to %s simplex, xstat:%d, LP:%d", c, g->nfact, g->niter,
                 g->pord ? "primal" : "dual", 7, N);
        break;
    default:
        KXlogmod(m, lv, "\n%c%6d %8.0f : model has not been solved, xstat:%d, LP:%d", c, g->nfact, g->niter, g->xstat,
                 N);
        break;
    }
    KXlogmod(m, lv, "\n%c%6d %8.0f : pinfmax = %.8e, pinfsum ? %.8e (%d), perturb: %d", c, g->nfact, g->niter,
             g->pinfmax, g->pinfsum, g->npinf, g->perturb);
    KXlogmod(m, lv, "\n%c%6d %8.0f : dinfmax = %.8e, dinfsum ? %.8e (%d), perturb: %d", c, g->nfact, g->niter,
             g->dinfmax, g->dinfsum, g->ndinf, g->perturb);
    KXlogmod(m, lv, "\n%c%6d %8.0f : cond4est_B = %.8e, cbnorm = %.8e, znorm = %.8e, ynorm = %.8e ", c, g->nfact,
             g->niter, g->cond4est_B, g->cbnorm, g->znorm, g->ynorm);
    KXlogmod(m, lv, "\n%c%6d %8.0f : cond2est_B = %.8e (bhash = %llx)", c, g->nfact, g->niter, g->cond2est_B,
             static_cast<unsigned long long>(g->bhash));
    KXlogmod(m, lv, "\n%c%6d %8.0f : cond1est_B = %.8e (bhash = %llx)", c, g->nfact, g->niter, g->cond1est_B,
             static_cast<unsigned long long>(g->bhash));
    if (g->perturb) KXlogmod(m, lv, "\n%c%6d %8.0f : **WARNING: perturb is still on", c, g->nfact, g->niter);
}

void kxi_memset_dzero(double *a, int n)
{
    for (int i = 0; i < n; ++i) a[i] = 0.0;
}

void kxi_memset_izero(int *a, int n)
{
    for (int i = 0; i < n; ++i) a[i] = 0;
}

} // extern "C"
