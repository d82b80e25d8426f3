/* Variable upper bounds of the working MIP: the binary (or general
 * integer) switches that force a column to zero, with the conflict edges,
 * priorities, column classes, row pairs and flow-row marks found on the
 * way. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "mip/analysis/analysis.h"
#include "mip/analysis/analysis_int.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/cgraph.h"
#include "model/model.h"

#define VUB_SRC "bnb/c/bandb.c"

namespace {

struct Vub {
    bnb *b;
    int n, m;
    int *count, *first, *second; /* per column */
    double *ratio;               /* per column */
    int *rowmark, *visited;      /* per row */
    const double *x;             /* top LP values, or NULL */
    double tol;

    double lit_value(int code) const
    {
        if (code <= 0 || code > 2 * n) return 1e30;
        const int y = code - 1 < n ? code - 1 : code - n - 1;
        const double v = x ? x[y] : 0.0;
        return code - 1 < n ? v : 1.0 - v;
    }
    /* Registers switch code for column c; loser_overwrites: a loser
     * always takes the second place. */
    void add_switch(int c, int code, bool loser_overwrites)
    {
        if (first[c] == code || second[c] == code) return;
        ++count[c];
        if (first[c] == 0 || ratio[c] != 0) {
            ratio[c] = 0;
            first[c] = code;
            return;
        }
        if (lit_value(first[c]) > lit_value(code)) {
            second[c] = first[c];
            first[c] = code;
        } else if (loser_overwrites || second[c] == 0) {
            second[c] = code;
        }
    }
};

double cost_of(const bnb *b, int j)
{
    return b->model && b->model->obj_coef ? b->model->obj_coef[j] * b->lpdata.objsign : 0.0;
}

bool fixed(const bnb *b, int j) { return b->col_lb[j] == b->col_ub[j]; }

int col_of(int sub) { return sub < 0 ? ~sub : sub; }

/* Step 3: an equality row of class 2 with a single slack-like column.
 * The columns that want to rise are taken at 1 through their complement,
 * so that the row reads sum a' y = w over literals y; the edges of the one
 * column whose coefficient is w hold for every point only when all a' are
 * positive, which the row must show before any edge is added. */
void single_slack_row(Vub &V, int i, int *prio, bool &graph_tried)
{
    bnb *b = V.b;
    lpdata &lp = b->lpdata;
    const lmat *ar = lp.arow;
    const int n = V.n;
    const int *down = lp.col_cnt1, *up = lp.col_cnt2;
    if (!down || !up) return;
    const auto complemented = [&](int j) {
        const int nz = m_b_get_acol_nnzj(b, j);
        const double c = cost_of(b, j);
        return nz == down[j] + 1 && c <= 0 && (nz > 1 || c < 0);
    };
    double w = b->row_rhs[i];
    for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
        const int j = col_of(ar->subs[q]);
        const double a = ar->vals[q];
        if (fixed(b, j)) {
            w -= a * b->col_lb[j]; /* the fixed terms move across */
            continue;
        }
        const int nz = m_b_get_acol_nnzj(b, j);
        const double c = cost_of(b, j);
        const bool rise = nz == down[j] + 1 && c <= 0;
        const bool fall = nz == up[j] + 1 && c >= 0;
        if (!rise && !fall) return;
        if (complemented(j)) {
            if (!ana::is_binary(b, j)) return;
            w -= a;
        }
    }
    int k = -1, nq = 0;
    bool kcmp = false;
    for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
        const int j = col_of(ar->subs[q]);
        if (fixed(b, j)) continue;
        const bool cmp = complemented(j);
        const double a = cmp ? -ar->vals[q] : ar->vals[q];
        if (a <= V.tol) return;
        if (std::fabs(a - w) <= V.tol) {
            ++nq;
            k = j;
            kcmp = cmp;
        }
    }
    if (nq != 1) return;
    lp.rflag[i] |= ANA_RF_ONE_SLACK;
    if (!b->cgraph && !graph_tried) {
        graph_tried = true;
        b->cgraph = cgraph_create(n, n + 1000);
    }
    if (prio) {
        int best = 0;
        for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
            const int j = col_of(ar->subs[q]);
            if (!fixed(b, j)) best = std::max(best, prio[j]);
        }
        const int klit = kcmp ? k + n : k;
        for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
            const int j = col_of(ar->subs[q]);
            if (fixed(b, j) || j == k) continue;
            if (prio[j] == best) --prio[j];
            if (b->cgraph) cgraph_add_edge(b->cgraph, klit, complemented(j) ? j + n : j, 1, 0);
        }
        prio[k] = best;
    }
    /* k switching a column through its other (two-entry) row */
    if (m_b_get_acol_nnzj(b, k) != 2) return;
    const int *rows = m_b_get_acol_subj(b, k);
    const int r2 = rows[0] == i ? rows[1] : rows[0];
    if (r2 == i || lp.rclass[r2] != 12 || ar->adjlist[r2 + 1] - ar->adjlist[r2] != 2) return;
    int yb, xo;
    double g, ax, r;
    if (!get_sb_row(r2, b, &yb, &xo, &g, &ax, &r) || yb != k) return;
    if (b->col_lb[xo] < 0 || std::fabs(ax / g) <= 1 - V.tol) return;
    if (b->ipdata.col2int[xo] < 0 && !(lp.cflag[xo] & ANA_CF_TRANSPORT)) return;
    if (kcmp && std::fabs(r - g) <= V.tol) V.first[xo] = k + n + 1;
    else if (!kcmp && std::fabs(r) <= V.tol) V.first[xo] = k + 1;
}

/* Step 4: x <= r y by a general integer y. */
void ratio_row(Vub &V, int i)
{
    bnb *b = V.b;
    const lpdata &lp = b->lpdata;
    const lmat *ar = lp.arow;
    const int s = lp.rtype[i] == LPD_ROW_G ? -1 : 1;
    int y = -1, x = -1;
    double ay = 0, ax = 0;
    for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
        const int j = col_of(ar->subs[q]);
        if (fixed(b, j)) return;
        if (b->ipdata.col2int[j] >= 0) y = j, ay = ar->vals[q];
        else x = j, ax = ar->vals[q];
    }
    if (y < 0 || x < 0 || b->row_rhs[i] != 0.0 || s * ay >= 0 || s * ax <= 0) return;
    const double r = std::fabs(ay / ax);
    if (r >= 1e8) return;
    if (V.first[x] == 0 || (V.ratio[x] > 0 && V.ratio[x] > r)) {
        V.first[x] = y + 1;
        V.ratio[x] = r;
    }
}

/* Step 5: a class-12 switch row. */
void switch_row(Vub &V, int i)
{
    bnb *b = V.b;
    lpdata &lp = b->lpdata;
    const lmat *ar = lp.arow;
    const int n = V.n;
    const int s = lp.rtype[i] == LPD_ROW_G ? -1 : 1;
    int y = -1, x = -1, last = -1;
    double g = 0, a = 0;
    for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
        const int j = col_of(ar->subs[q]);
        last = j;
        if (ana::is_binary(b, j)) {
            if (y >= 0) return;
            y = j, g = ar->vals[q];
        } else {
            if (x >= 0) return;
            x = j, a = ar->vals[q];
        }
    }
    if (y < 0 || x < 0 || s * a <= 0) return;
    const double rhs = b->row_rhs[i];
    bool direct;
    if (std::fabs(rhs) <= V.tol && s * g < 0) direct = true;
    else if (s * g > 0 && std::fabs(rhs - g) < V.tol) direct = false;
    else return;
    if (b->col_ub[x] >= 1e28) return;
    V.rowmark[i] = x + 1;
    if ((lp.cflag[y] & LPD_CF_ONELOCK) && b->ipdata.col2int[x] >= 0) {
        const double c = cost_of(b, last);
        if (direct ? c >= 0 : c <= 0) {
            const int nz = m_b_get_acol_nnzj(b, y);
            const int *rows = m_b_get_acol_subj(b, y);
            const double *vals = m_b_get_acol_valj(b, y);
            int npos = 0, nneg = 0;
            bool eq = false;
            for (int p = 0; p < nz && !eq; ++p) {
                const int r = rows[p];
                if (lp.rtype[r] == LPD_ROW_N) continue;
                if (lp.rtype[r] == LPD_ROW_E) {
                    eq = true;
                    break;
                }
                if (lp.rtype[r] * vals[p] > 0) ++npos;
                else ++nneg;
            }
            if (!eq && ((direct && nneg == 1) || (!direct && npos == 1))) {
                V.first[y] = direct ? 2 * n + x + 1 : -(2 * n + x + 1);
                V.ratio[x] = 0;
            }
        }
    }
    V.add_switch(x, direct ? y + 1 : y + n + 1, false);
}

/* Step 6: a row of classes 7, 19, 20, 27 switched by its first binary. */
void group_row(Vub &V, int i)
{
    bnb *b = V.b;
    const lpdata &lp = b->lpdata;
    const lmat *ar = lp.arow;
    const int n = V.n;
    const int s = lp.rtype[i] == LPD_ROW_G ? -1 : 1;
    int y = -1;
    double g = 0;
    for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1] && y < 0; ++q) {
        const int j = col_of(ar->subs[q]);
        if (ana::is_binary(b, j)) y = j, g = ar->vals[q];
    }
    if (y < 0) return;
    const double rhs = b->row_rhs[i];
    bool direct;
    if (s * g <= 0 && std::fabs(rhs) < V.tol) direct = true;
    else if (s * g > 0 && std::fabs(rhs - g) < V.tol) direct = false;
    else return;
    V.rowmark[i] = -(y + 1);
    const int code = direct ? y + 1 : y + n + 1;
    for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
        const int x = col_of(ar->subs[q]);
        if (x == y || fixed(b, x) || b->col_ub[x] >= 1e8) continue;
        V.add_switch(x, code, true);
    }
}

/* Step 7: flows through rows whose outflow is fixed at 0 inherit the
 * switches of their inflow column. */
void propagate(Vub &V)
{
    bnb *b = V.b;
    const lpdata &lp = b->lpdata;
    const lmat *ar = lp.arow;
    std::memset(V.visited, 0, sizeof(int) * static_cast<size_t>(V.m));
    for (int j = 0; j < V.n; ++j) {
        if (V.first[j] <= 0 || V.ratio[j] != 0) continue;
        const int nz = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        const double *vals = m_b_get_acol_valj(b, j);
        for (int p = 0; p < nz; ++p) {
            const int r = rows[p];
            const int s = lp.rtype[r];
            if ((s != 1 && s != -1) || V.visited[r] || s * vals[p] >= 0 || std::fabs(b->row_rhs[r]) >= V.tol) continue;
            V.visited[r] = 1;
            bool ok = true;
            for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1] && ok; ++q) {
                const int e = col_of(ar->subs[q]);
                if (e == j) continue;
                if (b->col_lb[e] != 0) ok = false;
                else if (s * ar->vals[q] < 0 && b->col_ub[e] != 0) ok = false;
            }
            if (!ok) continue;
            for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) {
                const int e = col_of(ar->subs[q]);
                if (e == j || fixed(b, e)) continue;
                const long long rg = ana::int_range(b, e);
                if (rg >= 0 && rg <= 1) continue;
                if (V.first[e] == 0) {
                    V.first[e] = V.first[j];
                    V.second[e] = V.second[j];
                    V.count[e] += V.second[j] ? 2 : 1;
                    continue;
                }
                for (const int off : {V.first[j], V.second[j]}) {
                    if (off == 0 || off == V.first[e]) continue;
                    if (V.second[e] == 0) {
                        V.second[e] = off;
                        ++V.count[e];
                    } else if (V.second[e] != off) {
                        ++V.count[e];
                    }
                }
            }
        }
    }
}

/* Step 9: general integers that only switched rows limit. */
void switched_int_classes(Vub &V)
{
    bnb *b = V.b;
    lpdata &lp = b->lpdata;
    for (int j = 0; j < V.n; ++j) {
        if (ana::int_range(b, j) <= 1 || V.first[j] == 0) continue;
        const int cls = lp.colcla[j];
        if (cls != 14 && cls != 15 && cls != 6) continue;
        const int nz = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        const double *vals = m_b_get_acol_valj(b, j);
        bool ok = true, noted = false;
        for (int p = 0; p < nz && ok; ++p) {
            const int r = rows[p];
            const int s = lp.rtype[r];
            if (s == LPD_ROW_N) continue;
            if (s == LPD_ROW_E) {
                ok = false;
                break;
            }
            if (s * vals[p] > 0) {
                if (V.rowmark[r] == 0) ok = false;
                else if (lp.rclass[r] == 7 || lp.rclass[r] == 20 || lp.rclass[r] == 27) noted = true;
            }
        }
        if (!ok) continue;
        if (nz == 0) {
            lp.cflag[j] |= ANA_CF_SWITCHED_INT;
            if (cls != 6) lp.colcla[j] = 23;
        } else if (cls == 14 || cls == 15) {
            if (noted) {
                lp.colcla[j] = 24;
            } else {
                lp.colcla[j] = 23;
                lp.cflag[j] |= ANA_CF_SWITCHED_INT;
            }
        } else if (!noted) {
            lp.cflag[j] |= ANA_CF_SWITCHED_INT;
        }
    }
}

/* The published switch of column c as a column switch code (1..2n), or 0
 * (none, or a binary's marker beyond 2n). */
int pub_switch(const bnb *b, int c)
{
    if (!b->vub_switch) return 0;
    const int v = std::abs(b->vub_switch[c]);
    return v >= 1 && v <= 2 * b->lpdata.n ? v : 0;
}

bool has_ratio(const bnb *b, int c) { return b->vub_ratio && b->vub_ratio[c] != 0; }

/* Step 10: row pairs for coefficient reduction and flow rows. */
void pairs_and_flows(Vub &V, int *gathered)
{
    bnb *b = V.b;
    lpdata &lp = b->lpdata;
    const lmat *ar = lp.arow;
    const int n = V.n, m = V.m;
    int *cs = b->col_scratch, *rs = b->row_scratch;
    bool pairs_usable = cs && rs;
    for (int i = 0; i < m; ++i) {
        const int cls = lp.rclass[i];
        if (cls != 8 && cls != 9 && cls != 16 && cls != 24 && cls != 25 && cls != 28 && cls != 33 && cls != 36)
            continue;
        const int beg = ar->adjlist[i], end = ar->adjlist[i + 1];
        if (end == beg) continue;
        const int sense = lp.rtype[i];
        if (cls != 28 && pairs_usable && sense != LPD_ROW_N) {
            int t = sense;
            if (sense == LPD_ROW_E) {
                int pos = 0, neg = 0;
                for (int q = beg; q < end; ++q)
                    if (!fixed(b, col_of(ar->subs[q]))) (ar->vals[q] < 0 ? neg : pos)++;
                t = neg > pos ? -1 : 1;
            }
            int P = 0, N = 0, ng = 0;
            bool ok = true;
            for (int q = beg; q < end && ok; ++q) {
                const int c = col_of(ar->subs[q]);
                if (fixed(b, c)) continue;
                if (t * ar->vals[q] > 0) {
                    const int v = pub_switch(b, c);
                    if (v == 0 || has_ratio(b, c)) {
                        ok = false;
                        break;
                    }
                    ++P;
                    const int y = v - 1 < n ? v - 1 : v - n - 1;
                    if (cs[y] == 0) gathered[ng++] = y;
                    cs[y] += v - 1 < n ? 1 : -1;
                } else {
                    ++N;
                }
            }
            if (ok) {
                for (int g = 0; g < ng; ++g) {
                    const int y = gathered[g];
                    if (!(N < P && std::abs(cs[y]) == P)) continue;
                    const int ynz = m_b_get_acol_nnzj(b, y);
                    const int *yrows = m_b_get_acol_subj(b, y);
                    for (int p = 0; p < ynz; ++p) {
                        const int rc = lp.rclass[yrows[p]];
                        if (rc == 7 || rc == 19 || rc == 27) rs[yrows[p]] = 1;
                    }
                    for (int q = beg; q < end; ++q) {
                        const int c = col_of(ar->subs[q]);
                        if (fixed(b, c) || t * ar->vals[q] <= 0) continue;
                        const int cnz = m_b_get_acol_nnzj(b, c);
                        const int *crows = m_b_get_acol_subj(b, c);
                        for (int p = 0; p < cnz; ++p)
                            if (rs[crows[p]] > 0) ++rs[crows[p]];
                    }
                    for (int p = 0; p < ynz; ++p) {
                        const int qrow = yrows[p];
                        if (rs[qrow] <= 0) continue;
                        if (lp.rnterm[qrow] == rs[qrow] + 1 && pairs_usable) {
                            if (!b->bigm_pairs) {
                                if (IntCalloc(&b->bigm_pairs, 2 * static_cast<uint64_t>(m) + 2, VUB_SRC, __LINE__)) {
                                    b->bigm_pairs = nullptr;
                                    pairs_usable = false;
                                }
                            }
                            /* the pairs are optional: a full list takes no more */
                            if (b->bigm_pairs && b->n_bigm_pairs < m) {
                                b->bigm_pairs[2 * b->n_bigm_pairs] = i;
                                b->bigm_pairs[2 * b->n_bigm_pairs + 1] = qrow;
                                ++b->n_bigm_pairs;
                            }
                        }
                        rs[qrow] = 0;
                    }
                }
            }
            for (int g = 0; g < ng; ++g) cs[gathered[g]] = 0;
        }
        if (cls == 8) continue;
        int P = 0, N = 0, Ps = 0, Ns = 0;
        double res1 = b->row_rhs[i], res2 = b->row_rhs[i];
        for (int q = beg; q < end; ++q) {
            const int c = col_of(ar->subs[q]);
            if (fixed(b, c)) continue;
            const double a = ar->vals[q];
            if (pub_switch(b, c)) {
                (a > 0 ? P : N)++;
                if (!has_ratio(b, c)) (a > 0 ? Ps : Ns)++;
            } else if (m_b_get_acol_nnzj(b, c) == 1) {
                const double l = b->col_lb[c], u = b->col_ub[c];
                const double b1 = a > 0 ? l : u, b2 = a > 0 ? u : l;
                if (res1 < 1e30) res1 = (b1 < -1e8 || b1 > 1e8) ? 1e30 : res1 - a * b1;
                if (res2 < 1e30) res2 = (b2 < -1e8 || b2 > 1e8) ? 1e30 : res2 - a * b2;
            } else {
                (a > 0 ? P : N)++;
            }
        }
        if (P + N < 2) continue;
        if ((sense == LPD_ROW_G || sense == LPD_ROW_E) && P + N == Ps) {
            if (res1 < 1e30) lp.rflag[i] |= ANA_RF_SWITCH_FLOW;
        } else if ((sense == LPD_ROW_L || sense == LPD_ROW_E) && P + N == Ns) {
            if (res2 < 1e30) lp.rflag[i] |= ANA_RF_SWITCH_FLOW;
        }
    }
}

}  // namespace

int setup_ivbndup(bnb *b, int *prio)
{
    lpdata &lp = b->lpdata;
    const int n = lp.n, m = lp.m;
    if (n <= 0 || !lp.arow) return 0;
    /* 1. gate: nothing but binaries and fixed integers */
    bool other = false;
    for (int j = 0; j < n && !other; ++j) {
        const long long rg = ana::int_range(b, j);
        if (rg != 0 && rg != 1) other = true;
    }
    if (!other) return 0;
    if (!b->int_work || b->int_work_len < 4 * n + 2 * m || !b->dbl_work || b->dbl_work_len < n) return 0;

    Vub V{};
    V.b = b;
    V.n = n;
    V.m = m;
    V.count = b->int_work;
    V.first = V.count + n;
    V.second = V.first + n;
    V.rowmark = V.second + n;
    V.visited = V.rowmark + m;
    int *gathered = V.visited + m;
    V.ratio = b->dbl_work;
    V.x = b->node_sol.x;
    V.tol = b->tol.zero_tol;
    std::memset(b->int_work, 0, sizeof(int) * (3 * static_cast<size_t>(n) + 2 * static_cast<size_t>(m)));
    std::memset(V.ratio, 0, sizeof(double) * static_cast<size_t>(n));

    /* 2. row scan */
    bool graph_tried = false;
    for (int i = 0; i < m; ++i) {
        V.rowmark[i] = 0;
        const int s = lp.rtype[i];
        const int cls = lp.rclass[i];
        if (s == LPD_ROW_E && cls == 2 && (lp.rflag[i] & LPD_RF_INTCOEF)) single_slack_row(V, i, prio, graph_tried);
        else if (s == LPD_ROW_E && cls == 12) continue;
        else if (cls == 17 && lp.arow->adjlist[i + 1] - lp.arow->adjlist[i] == 2) ratio_row(V, i);
        else if ((s == 1 || s == -1) && cls == 12) switch_row(V, i);
        else if ((s == 1 || s == -1) && (cls == 7 || cls == 19 || cls == 20 || cls == 27)) group_row(V, i);
    }

    /* 7. propagation through flow rows */
    bool anypos = false;
    for (int j = 0; j < n && !anypos; ++j) anypos = V.first[j] > 0;
    if (anypos) propagate(V);

    /* 8. publication */
    int W = 0, M = 0, R = 0, S = 0;
    for (int j = 0; j < n; ++j) {
        if (V.first[j] == 0) continue;
        ++W;
        if (V.count[j] > 1) ++M;
        if (V.count[j] == 1) ++S;
        if (V.ratio[j] != 0) ++R;
    }
    int rc = 0;
    if (W > 0) {
        const int len = (M > 10 || 2 * M > W) ? 2 * n : n;
        if (IntCalloc(&b->vub_switch, static_cast<uint64_t>(len), VUB_SRC, __LINE__)) return KXERR_OUT_OF_MEMORY;
        b->vub_len = len;
        b->vub_switch2 = len == 2 * n ? b->vub_switch + n : nullptr;
        bool ratio_ok = true;
        if (R > 0 && DoubleCalloc(&b->vub_ratio, static_cast<uint64_t>(n), VUB_SRC, __LINE__)) {
            b->vub_ratio = nullptr;
            ratio_ok = false;
            rc = KXERR_OUT_OF_MEMORY;
        }
        if (ratio_ok) {
            for (int j = 0; j < n; ++j) {
                b->vub_switch[j] = V.first[j];
                if (b->vub_switch2) b->vub_switch2[j] = V.second[j];
                const int v = V.first[j];
                if (v < 1 || v > 2 * n) continue;
                const int y = v - 1 < n ? v - 1 : v - n - 1;
                if (V.ratio[j] == 0) lp.cflag[y] |= ANA_CF_VUB_SWITCH;
                if (b->vub_ratio) b->vub_ratio[j] = V.ratio[j];
                if (V.count[j] > 1) b->vub_switch[j] = -b->vub_switch[j];
                if (b->vub_switch2 && V.count[j] > 2) b->vub_switch2[j] = -b->vub_switch2[j];
            }
            b->vub_single_row = W == S ? 1 : 0;
        }
    }
    if (rc) return rc;

    /* 9. general integers limited by switched rows */
    switched_int_classes(V);

    /* 10. row pairs and flow rows */
    pairs_and_flows(V, gathered);
    if (b->bigm_pairs && b->n_bigm_pairs > 0) {
        if (IntRealloc(&b->bigm_pairs, 2 * static_cast<uint64_t>(b->n_bigm_pairs), VUB_SRC, __LINE__))
            return KXERR_OUT_OF_MEMORY;
    } else if (b->bigm_pairs) {
        KXI_Free(&b->bigm_pairs);
    }
    return 0;
}
