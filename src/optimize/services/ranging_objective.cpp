/* Objective ranging: for a nonbasic column its reduced cost, for a basic
 * column one ratio test over its tableau row, formed from the BTRAN of its
 * position either through a row-wise copy of the matrix (nonbasic entries
 * first in every row) or by one dot product per nonbasic column. */
#include <algorithm>
#include <cmath>

#include "linalg/lmat.h"
#include "model/model.h"
#include "optimize/services/ranging.h"

using namespace kxi_ranging;

#if defined(KORVA_TEST_HOOKS)
namespace {
int g_no_rowcopy = 0;
}
extern "C" void kxi_test_objrange_no_rowcopy(int on) { g_no_rowcopy = on; }
#endif

namespace {

struct Work {
    Context &c;
    int sigma = 1;
    lmat *rows = nullptr;  /* row-wise copy, or NULL for the dot-product path */
    Buf<int> nbcnt;        /* m: nonbasic entries at the front of each row */
    Buf<double> d;         /* n: reduced costs c - A'y */
    Buf<double> alpha;     /* n+m: tableau entries of the current row */
    Buf<int> touched;      /* n+m: variables with an entry */
    Buf<char> mark;        /* n+m */
    Buf<double> rho;       /* m: dense BTRAN result (dot-product path) */
    Buf<int> bind, oind;   /* m */
    Buf<double> bval, oval;
    Buf<int> nblist;       /* n: nonbasic columns (dot-product path) */
    int nnb = 0;           /* entries of nblist */
    int ntouch = 0;        /* entries of touched */
    explicit Work(Context &cc) : c(cc) {}
    Work(const Work &) = delete;
    Work &operator=(const Work &) = delete;
    ~Work() { lmat_destroy(&rows); }
};

bool nonbasic_col(const Context &c, int j) { return c.model->sol->col_status[j] < 0; }

/* Reduced costs and, on the row-wise copy, each row's nonbasic entries
 * moved to the front. */
void prepare(Work &w)
{
    const Context &c = w.c;
    const KXmodel md = c.model;
    const double *y = md->sol->y;
    if (w.rows) {
        for (int j = 0; j < c.n; ++j) w.d[j] = md->obj_coef[j];
        for (int i = 0; i < c.m; ++i) {
            const int b = w.rows->adjlist[i], e = w.rows->adjlist[i + 1];
            int *sub = w.rows->subs;
            double *val = w.rows->vals;
            if (std::fabs(y[i]) > kDualSkip)
                for (int t = b; t < e; ++t) w.d[sub[t]] -= y[i] * val[t];
            int front = b;
            for (int t = b; t < e; ++t)
                if (nonbasic_col(c, sub[t])) {
                    std::swap(sub[t], sub[front]);
                    std::swap(val[t], val[front]);
                    ++front;
                }
            w.nbcnt[i] = front - b;
        }
        return;
    }
    for (int j = 0; j < c.n; ++j) {
        if (!nonbasic_col(c, j)) continue;
        double dj = md->obj_coef[j];
        for (int e = md->col_beg[j]; e < md->col_beg[j] + md->col_len[j]; ++e) dj -= y[md->row_ndx[e]] * md->coef[e];
        w.d[j] = dj;
        w.nblist[w.nnb++] = j;
    }
}

/* Range of a nonbasic column from its reduced cost. */
void nonbasic_range(const Work &w, int j, double *dec, double *inc)
{
    const KXmodel md = w.c.model;
    const int st = md->sol->col_status[j];
    if (st == -4 || st == -3) return; /* free at zero: any change makes it enter */
    double d = w.sigma * w.d[j];
    const bool fixed = md->lower[j] == md->upper[j];
    const bool minimise = w.sigma > 0;
    if (st == -1) {
        if (fixed && d < 0) d = -d;
        *dec = minimise ? d : kInf;
        *inc = minimise ? kInf : d;
    } else if (!fixed) {
        *dec = minimise ? kInf : -d;
        *inc = minimise ? -d : kInf;
    } else {
        if (!(d > 0)) d = -d;
        *dec = minimise ? kInf : d;
        *inc = minimise ? d : kInf;
    }
}

void touch(Work &w, int v, double a)
{
    if (!w.mark[v]) {
        w.mark[v] = 1;
        w.touched[w.ntouch++] = v;
    }
    w.alpha[v] += a;
}

/* Tableau row of position p into alpha over the touched variables.
 * Returns the BTRAN error. */
int tableau_row(Work &w, int p)
{
    Context &c = w.c;
    const KXmodel md = c.model;
    int cnt = 1, outcnt = 0;
    w.bind[0] = p;
    w.bval[0] = 1.0;
    if (int rc = KXdoBTRAN(md, &cnt, w.bind.p, w.bval.p, &outcnt, w.oind.p, w.oval.p)) return rc;
    const int *rs = md->sol->row_status;
    w.ntouch = 0;
    if (w.rows) {
        for (int k = 0; k < outcnt; ++k) {
            const int r = w.oind[k];
            const double rr = w.oval[k];
            if (rr == 0.0) continue;
            const int b = w.rows->adjlist[r];
            for (int t = b; t < b + w.nbcnt[r]; ++t) touch(w, w.rows->subs[t], rr * w.rows->vals[t]);
            if (rs[r] < 0) touch(w, c.n + r, rr);
        }
        return 0;
    }
    for (int k = 0; k < outcnt; ++k) w.rho[w.oind[k]] = w.oval[k];
    for (int t = 0; t < w.nnb; ++t) {
        const int j = w.nblist[t];
        double a = 0.0;
        for (int e = md->col_beg[j]; e < md->col_beg[j] + md->col_len[j]; ++e) a += w.rho[md->row_ndx[e]] * md->coef[e];
        if (a != 0.0) touch(w, j, a);
    }
    for (int k = 0; k < outcnt; ++k) {
        const int r = w.oind[k];
        if (rs[r] < 0 && w.oval[k] != 0.0) touch(w, c.n + r, w.oval[k]);
        w.rho[r] = 0.0;
    }
    return 0;
}

/* Ratio test over the tableau row of a basic column. */
void basic_range(Work &w, double *dec, double *inc)
{
    const Context &c = w.c;
    const KXmodel md = c.model;
    const int *cs = md->sol->col_status, *rs = md->sol->row_status;
    const double *y = md->sol->y;
    double lo = -kInf, hi = kInf;
    bool zero = false;
    int t = 0;
    for (; t < w.ntouch; ++t) {
        const int v = w.touched[t];
        double a = w.alpha[v], cost;
        int st;
        if (v < c.n) {
            st = cs[v];
            cost = w.sigma * w.d[v];
            if (st == -2 || (md->lower[v] == md->upper[v] && cost < 0)) {
                cost = -cost;
                a = -a;
            }
        } else {
            const int i = v - c.n;
            st = rs[i];
            const char type = md->con_type[i];
            if (type == 'E') {
                cost = 0.0;
                if (st != -4) a = 0.0;
            } else {
                cost = -w.sigma * y[i];
            }
            if ((type == 'G' && st == -1) || (type == 'E' && st == -1 && cost <= 0)) {
                cost = -cost;
                a = -a;
            }
        }
        if (st == -4) {
            if (std::fabs(a) >= c.pivtol) {
                zero = true;
                break;
            }
            continue;
        }
        if (a > c.pivtol) hi = std::min(hi, cost / a);
        else if (a < -c.pivtol) lo = std::max(lo, cost / a);
        if (lo > -kCollapse && hi < kCollapse) break;
    }
    for (int k = 0; k < w.ntouch; ++k) {
        w.alpha[w.touched[k]] = 0.0;
        w.mark[w.touched[k]] = 0;
    }
    if (zero) return;
    double dd = (lo > 0 && lo <= kObjSnap) ? 0.0 : -lo;
    double uu = (hi >= -kObjSnap && hi < 0) ? 0.0 : hi;
    if (w.sigma < 0) std::swap(dd, uu);
    *dec = dd;
    *inc = uu;
}

int run(KXmodel model, double *dec, double *inc)
{
    Context c;
    const int first = begin(model, kObjective, dec, inc, c);
    if (first >= 0) return first;
    Work w(c);
    int sense = 1;
    KXgetModelIntParameter(model, KX_IPARAM_OBJSENSE, &sense);
    w.sigma = sense == -1 ? -1 : 1;
    const int N = c.n + c.m;
    if (!w.nbcnt.make(c.m) || !w.d.make(c.n) || !w.alpha.make(N) || !w.touched.make(N) || !w.mark.make(N) ||
        !w.bind.make(1) || !w.oind.make(c.m) || !w.bval.make(1) || !w.oval.make(c.m))
        return finish(c, kObjective, KXERR_OUT_OF_MEMORY);
    double zerotol = 0.0;
    KXgetModelDouParameter(model, KX_DPARAM_LP_AIJ_ZEROTOL, &zerotol);
    bool use_rows = true;
#if defined(KORVA_TEST_HOOKS)
    use_rows = g_no_rowcopy == 0;
#endif
    if (use_rows) w.rows = lmat_get_arow_model(model, 0, 0, 1, 1, zerotol);
    if (!w.rows && (!w.rho.make(c.m) || !w.nblist.make(c.n))) return finish(c, kObjective, KXERR_OUT_OF_MEMORY);
    prepare(w);
    const int *cs = model->sol->col_status;
    for (int j = 0; j < c.n; ++j) {
        double dd = 0.0, uu = 0.0;
        dec[j] = inc[j] = 0.0;
        if (cs[j] < 0) {
            nonbasic_range(w, j, &dd, &uu);
        } else {
            if (int rc = tableau_row(w, cs[j])) return finish(c, kObjective, rc);
            basic_range(w, &dd, &uu);
        }
        dec[j] = out(dd);
        inc[j] = out(uu);
    }
    return finish(c, kObjective, 0);
}

} // namespace

extern "C" int KXgetObjectiveRanges(KXmodel model, double *dec, double *inc) { return run(model, dec, inc); }
