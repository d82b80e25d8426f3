/* Child estimates from the objective, and the rules that pick one
 * fractional column (at a node, or as strong branching's first trial) or
 * order the strong-branching candidates. */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/branching.h"
#include "mip/data/lpdata.h"
#include "model/model.h"

namespace {

constexpr int CF_HALF_UP = 0x800; /* both distances count half a unit more */
constexpr int CF_COST10 = 0x10;   /* cost term and factor 10 */

double scaled_cost(const bnb *b, int j) { return b->model->obj_coef[j] * b->lpdata.objsign; }

int col_flag(const bnb *b, int j) { return b->lpdata.cflag ? b->lpdata.cflag[j] : 0; }

bool small_class(const bnb *b, int j)
{
    if (!b->lpdata.colcla) return false;
    const int c = b->lpdata.colcla[j];
    return c == 3 || c == 4;
}

double wbig(const bnb *b) { return std::max(b->strat.pscost_weight_max, b->strat.pscost_weight_min); }

/* Distances, scores and their order for one candidate. */
struct cand_scores {
    double dd, ud, dist, down, up, lo, hi;
};

cand_scores scores_of(const bnb *b, int j, double f, bool plain_frac, bool mix)
{
    cand_scores s{};
    const double af = std::fabs(f);
    if (plain_frac) {
        s.dd = f;
        s.ud = 1 - f;
    } else if (f > 0) {
        s.dd = f;
        s.ud = 1 - f;
    } else {
        s.dd = 1 - af;
        s.ud = af;
    }
    s.dist = std::min(af, 1 - af);
    if (col_flag(b, j) & CF_HALF_UP) {
        s.dd += 0.5;
        s.ud += 0.5;
    }
    const int k = b->int_index()[j];
    s.down = b->pc_down()[k] * s.dd;
    s.up = b->pc_up()[k] * s.ud;
    if (mix && b->use_estimates && b->est_up()) {
        const int fl = b->int_flags() ? b->int_flags()[k] : 0;
        const double ed = std::max(0.0f, b->est_down()[k]);
        const double eu = std::max(0.0f, b->est_up()[k]);
        s.down = (fl & INTF_PC_DOWN) ? (s.down + ed) / 2 : ed;
        s.up = (fl & INTF_PC_UP) ? (s.up + eu) / 2 : eu;
    }
    s.lo = std::min(s.down, s.up);
    s.hi = std::max(s.down, s.up);
    return s;
}

bool both_near_mean(double up, double down, double frac)
{
    const double mean = (up + down) / 2;
    return up > frac * mean && down > frac * mean;
}

double top_value_term(const bnb *b, int j, double f, int ip)
{
    if (!b->top_x) return 0.0;
    double T;
    const double t = std::modf(b->top_x[j], &T);
    return (std::fabs(f - t) + std::fabs(T - ip)) * b->strat.branch_top_val_diff_weight / (0.5 * std::fabs(T + ip) + 1);
}

double length_factor(bnb *b, int j)
{
    const int nz = m_b_get_acol_nnzj(b, j);
    return nz > 5 ? std::pow(nz - 5.0, 0.25) : 1.0;
}

bool has_incumbent(const bnb *b) { return b->prune_obj < 1e30; }

/* Moves candidates whose two pseudocosts are not both known to the back;
 * returns the count in play and sets *cnt to the count set aside. */
int set_aside_unknown(bnb *b, int n, int *cols, int *cnt, double *f, int *ip)
{
    int live = n;
    const int *fl = b->int_flags();
    for (int t = 0; t < live;) {
        const int k = b->int_index()[cols[t]];
        const int bits = fl ? fl[k] : 0;
        if ((bits & (INTF_PC_UP | INTF_PC_DOWN)) == (INTF_PC_UP | INTF_PC_DOWN)) {
            ++t;
            continue;
        }
        --live;
        std::swap(cols[t], cols[live]);
        std::swap(f[t], f[live]);
        std::swap(ip[t], ip[live]);
    }
    *cnt = n - live;
    return live;
}

}  // namespace

int compare_w_sort_desc(const void *a, const void *b)
{
    const branch_wpair *x = static_cast<const branch_wpair *>(a);
    const branch_wpair *y = static_cast<const branch_wpair *>(b);
    if (x->weight > y->weight) return -1;
    if (x->weight < y->weight) return 1;
    return (x->index > y->index) - (x->index < y->index);
}

void node_calculate_psoudo_estimates(bnb *b, int n, const int *cols, const double *x)
{
    float *eu = b->est_up();
    float *ed = b->est_down();
    if (!eu || !ed) return;
    const int nint = b->ipdata.nint;
    int *fl = b->int_flags();
    for (int k = 0; k < nint; ++k) {
        eu[k] = ed[k] = 0.0f;
        if (fl) fl[k] &= ~INTF_EST;
    }
    const int cls = b->prob_class;
    if (cls != 10 && cls != 11) return;
    b->use_estimates = 1;
    int *mark = b->col_scratch;
    const int *ix = b->int_index();
    for (int t = 0; t < n; ++t) {
        const int j = cols[t];
        const int k = ix[j];
        const double cs = scaled_cost(b, j);
        mark[j] = 1;
        eu[k] = static_cast<float>((1 - x[j]) * cs);
        ed[k] = static_cast<float>(-(x[j] * cs));
        if (fl) fl[k] |= INTF_EST;
    }
    const int ncol = b->lpdata.n;
    if (b->vub_switch) {
        /* a literal v = +-(q + 1): column q at 1 (q < n), column q - n at 0 */
        auto literal_col = [&](int v, bool *at_one) {
            const int q = std::abs(v) - 1;
            if (q < 0 || q >= 2 * ncol) return -1;
            *at_one = q < ncol;
            return q < ncol ? q : q - ncol;
        };
        auto known_false = [&](int c, bool at_one) {
            const int k = ix[c];
            if (k >= 0) return at_one ? b->int_ub()[k] == 0 : b->int_lb()[k] == 1;
            return at_one ? b->col_ub[c] == 0.0 : b->col_lb[c] == 1.0;
        };
        auto receives = [&](int c, bool at_one) {
            const int k = ix[c];
            return k >= 0 && mark[c] == 1 && !known_false(c, at_one);
        };
        for (int i = 0; i < ncol; ++i) {
            if (mark[i] != 0 || b->vub_switch[i] == 0) continue;
            const double cs = scaled_cost(b, i);
            if (!(std::fabs(cs) > b->tol.zero_tol)) continue;
            const double xi = x[i];
            const float upc = static_cast<float>((b->col_ub[i] - xi) * std::min(cs, 0.0));
            const float dnc = static_cast<float>(xi * cs);
            int lits[2] = {b->vub_switch[i], (cls == 10 && b->vub_switch2) ? b->vub_switch2[i] : 0};
            const int nlits = (cls == 10 && b->vub_switch2) ? 2 : 1;
            if (nlits == 2) {
                bool any_false = false;
                for (int t = 0; t < 2; ++t) {
                    bool one;
                    const int c = lits[t] ? literal_col(lits[t], &one) : -1;
                    if (c >= 0 && known_false(c, one)) any_false = true;
                }
                if (any_false) continue;
            }
            for (int t = 0; t < nlits; ++t) {
                bool one;
                const int c = lits[t] ? literal_col(lits[t], &one) : -1;
                if (c < 0 || !receives(c, one)) continue;
                eu[ix[c]] += upc;
                ed[ix[c]] -= dnc;
            }
        }
    }
    for (int t = 0; t < n; ++t) mark[cols[t]] = 0;
}

int node_naiveSelectVar_feas(int n, const int *cols, const double *f, bnb *b)
{
    int best = -1;
    double A = 0, P = 0;
    for (int t = 0; t < n; ++t) {
        const int j = cols[t];
        const cand_scores s = scores_of(b, j, f[t], false, false);
        double p = std::min(s.down, s.up);
        if (small_class(b, j)) p *= 0.9995;
        const double a = s.dist;
        if (best < 0 || a > 1.05 * A || (A < 1.05 * a && p > P)) {
            best = t;
            A = a;
            P = p;
        }
    }
    return best;
}

int node_naiveSelectVar2(double obj, int n, const int *cols, const double *f, const int *ip, bnb *b,
                         const double *ref, int depth)
{
    const double sense = b->lpdata.objsign;
    double gap = 1e30, rel = 1.0;
    if (has_incumbent(b)) {
        gap = b->obj_step + std::fabs(obj * sense - b->prune_obj);
        rel = gap / (std::fabs(b->prune_obj) + 1);
    }
    if (b->strat.branch_rule == 2) return node_naiveSelectVar_feas(n, cols, f, b);
    if (n < 1) return -1;
    const double wmin = b->strat.pscost_weight_min, wmax = b->strat.pscost_weight_max, wb = wbig(b);
    const int rule = b->strat.pscost_rule;
    const double gb = b->global_bound;
    int cut_pick = -1, score_pick = -1;
    double hc = 0, lc = 0, best_s = -1e30, s_lo = 0, s_hi = 0;
    for (int t = 0; t < n; ++t) {
        const int j = cols[t];
        const int k = b->int_index()[j];
        const double dref = ref ? std::fabs(ip[t] + f[t] - ref[j]) : 0.0;
        int span = b->int_ub()[k] - b->int_lb()[k];
        if (span > 1 && ip[t] - b->int_lb()[k] >= span / 2 && b->int_ub()[k] - ip[t] >= span / 2) span /= 2;
        const cand_scores c = scores_of(b, j, f[t], false, true);
        const double lo = c.lo, hi = c.hi;
        if (cut_pick < 0 || (hi >= gap && (hc < gap || lo > lc)) || (hi < gap && hi >= 1.01 * hc) ||
            (hi < gap && 0.99 * hc <= hi && hi < 1.01 * hc && lo > lc)) {
            cut_pick = t;
            hc = hi;
            lc = lo;
        }
        const double sq = std::sqrt(static_cast<double>(std::max(span, 1)));
        double s = wmin * lo + wmax * hi;
        if (rule == 1 || rule == 2) {
            s += 0.01 * wb * c.dist / sq;
        } else {
            s += 0.48 * wb * c.dist / sq;
            if (lo > (std::fabs(gb) + 1) * 1e-5) s *= 1.0005;
            if (rule == 0 || rule == 3) {
                if (rel > 1e-5 && gap < 1e30 && hi > 0.1 * gap) {
                    const double h = std::min(gap, hi);
                    s += (0.75 * wmin * h / gap - wmax) * std::max(h - lo, 0.0);
                }
                if (rel > 1e-4 && std::fabs(obj * sense - gb) < (std::fabs(gb) + 1) * 1e-5 && depth <= 10) {
                    const double m = std::min(gap, lo);
                    s += 0.1 * wmin * m * m / gap;
                }
            }
            if (both_near_mean(c.up, c.down, 0.2)) s += wmin * (c.up + c.down) / 2;
            if (small_class(b, j)) s *= 0.9995;
            if (c.dist > std::fabs(ip[t] + 1.0) * 5e-6) s *= 50;
        }
        s += top_value_term(b, j, f[t], ip[t]);
        if (dref > 0.5)
            s *= 30;
        else if (dref > 0.25)
            s *= 8;
        else if (dref > 0.1)
            s *= 6;
        else if (dref > 0.01)
            s *= 4;
        else if (dref > 0.001)
            s *= 2;
        else if (dref > 0.0001)
            s *= 1.5;
        s *= length_factor(b, j);
        if (score_pick < 0 || s > best_s || (s == best_s && k < b->ipdata.nbin)) {
            score_pick = t;
            best_s = s;
            s_lo = lo;
            s_hi = hi;
        }
    }
    if (rel > 1e-4 && hc > s_hi && hc > gap && std::fabs(obj) > 0.01 * gap) {
        if (2 * lc > s_lo || gap > 100 * s_lo) return cut_pick;
    }
    return score_pick;
}

int node_naiveSelectVar3(int n, int *cols, int *cnt, double *f, int *ip, bnb *b, double g)
{
    *cnt = 0;
    if (n < 1) return -1;
    const int live = set_aside_unknown(b, n, cols, cnt, f, ip);
    const double wmin = b->strat.pscost_weight_min, wmax = b->strat.pscost_weight_max, wb = wbig(b);
    const int rule = b->strat.pscost_rule;
    int best = -1;
    double best_prod = 0, tol = 5e-6, min_hi = 1e300;
    int scored = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int t = 0; t < live; ++t) {
            const int j = cols[t];
            const int k = b->int_index()[j];
            const cand_scores c = scores_of(b, j, f[t], false, true);
            const double cs = scaled_cost(b, j);
            double D = cs < 0 ? -0.5 * cs * c.ud : 0.5 * cs * c.dd;
            double factor = 1.0; /* held for this candidate alone */
            if (col_flag(b, j) & CF_COST10) {
                D += 10 * c.lo;
                factor = 10.0;
            }
            const double x = std::min(c.ud, c.dd);
            const double F0 = wmin * c.lo + wmax * c.hi;
            double H;
            if (rule == 1 || rule == 2) {
                H = F0 / g + 0.0048 * wb * x;
            } else {
                H = (F0 + 0.1 * wb * D) / g + 0.48 * wb * x;
                if ((rule == 0 || rule == 3) && has_incumbent(b)) H += 0.36 * wb * (c.hi / g) * (c.hi / g);
                if (b->int_ub()[k] - b->int_lb()[k] > 20) H *= 0.99;
                if (c.lo > g && g != 1) H += 2 * wmax * c.hi / g;
                if (both_near_mean(c.up, c.down, 0.2)) H += (c.up + c.down) / 2 * 18.75 / (g * wb);
                if (c.dist > std::fabs(ip[t] + 1.0) * tol) H *= pass == 0 ? 1.1 : wb;
                if (small_class(b, j)) H *= 0.9995;
            }
            H += top_value_term(b, j, f[t], ip[t]);
            if (best < 0 || H * factor > best_prod) {
                best = t;
                best_prod = H * factor;
            }
            min_hi = std::min(min_hi, c.hi);
            ++scored;
        }
        if (!(pass == 0 && min_hi < 1e-6 && scored > 0 && live >= 2)) break;
        tol *= 100;
    }
    return best;
}

int node_naiveSelectVar_qp3(int n, int *cols, int *cnt, double *f, int *ip, bnb *b, double obj)
{
    *cnt = 0;
    const double sense = b->lpdata.objsign;
    const bool inc = has_incumbent(b);
    const double g = inc ? std::max(std::fabs(obj - b->prune_obj * sense), 1e-4) : 1.0;
    const int rule = b->strat.pscost_rule;
    if (!(inc && (rule == 0 || rule == 3))) return node_naiveSelectVar3(n, cols, cnt, f, ip, b, g);
    if (n < 1) return -1;
    const int live = set_aside_unknown(b, n, cols, cnt, f, ip);
    const double wmin = b->strat.pscost_weight_min, wmax = b->strat.pscost_weight_max, wb = wbig(b);
    int best = -1;
    double bestF = 0;
    for (int t = 0; t < live; ++t) {
        const int j = cols[t];
        const int k = b->int_index()[j];
        const cand_scores c = scores_of(b, j, f[t], false, true);
        double F = wmin * c.lo + wmax * c.hi + 0.48 * wb * std::min(c.ud, c.dd) + c.hi * wmax * c.hi * 0.75 / g;
        if (b->int_ub()[k] - b->int_lb()[k] > 20) F *= 0.99;
        if (both_near_mean(c.up, c.down, 0.2)) F += (c.up + c.down) / 2 * 18.75 / wb;
        if (g <= c.hi) F += c.hi * wb;
        if (g <= c.lo) F += c.lo * wb;
        if (c.dist > std::fabs(ip[t] + 1.0) * 5e-6) F *= 18.75;
        if (small_class(b, j)) F *= 1.0005;
        F += top_value_term(b, j, f[t], ip[t]);
        if (best < 0 || F > bestF) {
            best = t;
            bestF = F;
        }
    }
    return best;
}

void node_sortlist_useweigth_qp(double obj, int n, const double *f, const int *cols, const int *ip, bnb *b,
                                branch_wpair *pairs, int mode, int s)
{
    if (n <= 0) return;
    const double sense = b->lpdata.objsign;
    const bool inc = has_incumbent(b);
    const int rule = b->strat.pscost_rule;
    const double wmin = b->strat.pscost_weight_min, wmax = b->strat.pscost_weight_max, wb = wbig(b);
    const bool inc_formula = inc && !(mode & 1) && b->search_status == 3 && (rule == 0 || rule == 3);
    const double *incx = nullptr;
    if (inc_formula && b->model->mipsol) incx = b->model->mipsol->x;
    for (int t = 0; t < n; ++t) {
        const int j = cols[t];
        const int k = b->int_index()[j];
        cand_scores c = scores_of(b, j, f[t], true, true);
        const double cs = scaled_cost(b, j);
        double W;
        if (inc_formula) {
            const double G = std::max(std::fabs(obj - b->best_obj), 1e-4);
            if ((cs > 0 && std::fabs(c.ud * cs) > 4 * G) || (cs < 0 && std::fabs(c.dd * cs) > 4 * G))
                c.lo = c.up = c.down = c.hi;
            W = wmin * c.lo + 0.48 * wb * std::min(c.dd, c.ud);
            W += c.hi > 0.1 * G ? 0.75 * wmin * c.hi * c.hi / G : wmax * c.hi;
            if (std::fabs(obj * sense - b->global_bound) < (std::fabs(b->global_bound) + 1) * 1e-5)
                W += 5 * wb * c.lo * c.lo / G;
            if (both_near_mean(c.up, c.down, 0.2)) W += (c.up + c.down) / 2 * 18.75 / wb;
            if (0.01 * c.dist > std::fabs(ip[t] + 1.0) * 5e-6) W *= 18.75;
            if (small_class(b, j)) W *= 0.9995;
            if (incx) {
                const double v = incx[j];
                if (v > b->int_lb()[k] + 0.5) {
                    if (c.dist <= 0.999) W *= 2 - c.dist;
                } else if (v < b->int_ub()[k] - 0.5 && c.dist >= 0.001) {
                    W *= 1 + c.dist;
                }
            }
        } else {
            double G = 1e30, g = 1.0;
            if (inc) {
                G = std::fabs(b->prune_obj - obj * sense);
                if (b->search_status == 3) g = std::max(std::fabs(obj * sense - b->prune_obj), 1e-4);
            }
            double m = 0.0;
            bool dominated = false;
            const bool flag10 = (col_flag(b, j) & CF_COST10) != 0;
            if (inc && !flag10) {
                double cost = 0.0;
                if (cs > 0 && std::fabs(c.ud * cs) > 2 * G) cost = std::fabs(c.ud * cs);
                if (cs < 0 && std::fabs(c.dd * cs) > 2 * G) cost = std::fabs(c.dd * cs);
                if (cost > 0) {
                    dominated = true;
                    m = cost / std::max(G, 1e-4);
                    if (cost > 8 * G) c.lo = c.up = c.down = c.hi;
                }
            }
            double D = cs > 0 ? 0.5 * cs * c.dd : -0.5 * cs * c.ud;
            double factor = 1.0;
            if (flag10) {
                D += 10 * c.lo;
                factor = 10.0;
            }
            if (rule == 1 || rule == 2) {
                W = (wmin * c.lo + wmax * c.hi) / g + 0.0048 * wb * std::min(c.dd, c.ud);
            } else {
                W = (0.1 * wb * D + wmin * c.lo + wmax * c.hi) / g + 0.48 * wb * std::min(c.dd, c.ud);
                if (c.hi > 0.5 * g) W += c.hi * wmin / g;
                if (b->int_lb()[k] == b->int_ub()[k] - 1) W += 0.048 * wmax * std::max(c.dd, c.ud);
                if (both_near_mean(c.up, c.down, 0.3)) W += (c.up + c.down) / 2 * 18.75 / (g * wb);
                if (c.dist > std::fabs(ip[t] + 1.0) * 0.0005) W *= 18.75;
                W += top_value_term(b, j, f[t], ip[t]);
                if (small_class(b, j)) W *= 0.9995;
            }
            W *= length_factor(b, j) * factor;
            if (dominated) W *= 10 * m;
        }
        pairs[t].index = t;
        pairs[t].weight = static_cast<float>(W);
    }
    if (n - s >= 2) qsort(pairs + s, static_cast<size_t>(n - s), sizeof(branch_wpair), compare_w_sort_desc);
    /* the array becomes a plain list of positions (each slot is read
     * before an earlier-numbered int overwrites it) */
    unsigned char *raw = reinterpret_cast<unsigned char *>(pairs);
    for (int t = 0; t < n; ++t) {
        const int32_t v = pairs[t].index;
        std::memcpy(raw + sizeof(int32_t) * static_cast<size_t>(t), &v, sizeof v);
    }
}
