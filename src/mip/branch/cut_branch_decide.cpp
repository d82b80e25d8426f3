/* The decision to branch on an objective-literal cut.  Columns whose
 * objective coefficients have one magnitude form a group; the sum D of
 * their distances from their objective-favourable bounds is whole at every
 * integer point, so a fractional D splits the node into D <= floor(D) and
 * D >= floor(D) + 1.  Both sides are tried on the working LP and their
 * bound rises compared with those expected from the column. */
#include <algorithm>
#include <cmath>
#include <vector>

#include "korva.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/branching.h"
#include "mip/branch/cut_branch.h"
#include "mip/cuts/cut_pool.h"

namespace {

constexpr int NGROUPS = 11;
constexpr double JUST_BELOW_1E4 = 9.999999999999999e-05;

bool int_infinite(int lo, int hi) { return hi > 2147483644 || lo < -2147483645; }

/* Fractional part of d folded onto [0, 0.5]. */
double fold(double d)
{
    double f = d - std::floor(d);
    return f > 0.5 ? 1 - f : f;
}

struct group {
    int count = 0;
    double c = 0; /* coefficient magnitude */
    double D = 0, L = 0;
};

struct member {
    int col;
    int grp;
    double lb, ub;
};

struct decide {
    bnb *b;
    cut_branch_out *out;
    const double *x;
    std::vector<double> cost;
    double sense;

    bool positive(int j) const { return cost[j] * sense > 0; }
    void add(group &g, const member &mb) const
    {
        const double v = x[mb.col];
        if (positive(mb.col)) {
            g.D += v - mb.lb;
            g.L += mb.lb;
        } else {
            g.D += mb.ub - v;
            g.L -= mb.ub;
        }
        ++g.count;
    }
    void take_out(group &g, const member &mb) const
    {
        const double v = x[mb.col];
        if (positive(mb.col)) {
            g.D -= v - mb.lb;
            g.L -= mb.lb;
        } else {
            g.D -= mb.ub - v;
            g.L += mb.ub;
        }
        --g.count;
    }
};

/* One side of the cut in the working LP: 0, or 2015 when the pool
 * refuses a change (the cut would stay active and constrain other nodes). */
int install(bnb *b, int cut, double rhs, char type)
{
    if (KXmodifyCutsRHS(b->model, 1, &cut, &rhs) != 0) return KXERR_INTERNAL_ERROR;
    if (KXmodifyCutsType(b->model, 1, &cut, &type) != 0) return KXERR_INTERNAL_ERROR;
    if (KXsetCutsActive(b->model, 1, &cut) != 0) return KXERR_INTERNAL_ERROR;
    return 0;
}

int deactivate(bnb *b, int cut) { return KXunsetCutsActive(b->model, 1, &cut) != 0 ? KXERR_INTERNAL_ERROR : 0; }

}  // namespace

int check_cut_branch_use_obj(bnb *b, int col, const cut_branch_rec *rec, double *dwork, int *iwork, int dwork_len,
                             double frac, double z, int iwork_len, int at_root, int nd, cut_branch_out *out)
{
    *out = cut_branch_out{};
    out->cut = -1;
    const lpdata &lp = b->lpdata;
    const int n = lp.n, m = lp.m, nint = b->ipdata.nint;
    const int *ilb = b->int_lb(), *iub = b->int_ub(), *ix = b->int_index(), *icol = b->int_cols();
    const double eps = b->tol.zero_tol;
    if (b->parts.n_parts != 0 || dwork_len < n + m || iwork_len < std::max(n + m, 2 * nint)) return 0;
    if (b->obj_step > 0 && lp.nobjcla == 1) return 0;
    if (col < 0 || col >= n || ix[col] < 0 || !b->node_sol.x) return 0;

    decide S{b, out, b->node_sol.x, std::vector<double>(static_cast<size_t>(n), 0.0), lp.objsign};
    for (int t = 0; t < lp.obj_nnz; ++t) S.cost[lp.obj_ind[t]] = lp.obj_val[t];
    const double sense = lp.objsign;

    /* 2. expected degradations of the column branch */
    const int p = ix[col];
    const float af = static_cast<float>(std::fabs(frac));
    const float fdown = rec && rec->down_tried ? static_cast<float>(std::fabs(rec->down_obj - z)) : b->pc_down()[p] * af;
    const float fup = rec && rec->up_tried ? static_cast<float>(std::fabs(rec->up_obj - z)) : b->pc_up()[p] * (1 - af);
    const float fmin = std::min(fdown, fup), fmax = std::max(fdown, fup);

    /* 3. is the column branch weak? */
    const double gap = std::fabs(sense * z - b->prune_obj);
    const float small = static_cast<float>(std::min(gap, std::fabs(z) + 1));
    const float tiny = static_cast<float>(std::min(0.99 * gap, 0.01 * (std::fabs(z) + 1)));
    double max_int_obj = 0; /* largest |c| of an unfixed integer column */
    for (int k = 0; k < nint; ++k)
        if (ilb[k] != iub[k]) max_int_obj = std::max(max_int_obj, std::fabs(S.cost[icol[k]]));
    const bool weak = (fmax <= 0.01f * tiny &&
                       ((b->search_status != 3 && b->strat.use_cutoff_obj == 0) || fmin < small)) ||
                      at_root || (fmin < 1e-6 && fmax < gap);
    const bool step_mode = b->two_step_obj() != 0;
    if (!step_mode && !weak && 0.1 * std::max(tiny, small) > max_int_obj) return 0;

    std::vector<member> mem;
    group g[NGROUPS];
    int ngrp_used = 0, chosen = -1, colgrp = -1;
    bool near = false;
    std::vector<int> lits;

    auto member_of = [&](int j, int k) { return member{j, 0, static_cast<double>(ilb[k]), static_cast<double>(iub[k])}; };

    if (step_mode) {
        /* 5. step mode: the columns whose |c| is the first step, and the rest */
        const double s = std::fabs(b->ipdata.objstep_val[0]);
        group A, B;
        for (int k = 0; k < nint; ++k) {
            const int j = icol[k];
            if (ilb[k] == iub[k] || std::fabs(S.cost[j]) <= eps) continue;
            if (int_infinite(ilb[k], iub[k])) break;
            member mb = member_of(j, k);
            mb.grp = std::fabs(S.cost[j]) == s ? 0 : 1;
            S.add(mb.grp == 0 ? A : B, mb);
            mem.push_back(mb);
        }
        const double fA = fold(A.D), fB = fold(B.D);
        if (fA <= 0.01 && fB <= 0.01) return 0;
        const int pick = fB <= fA ? 0 : 1;
        const group &G = pick == 0 ? A : B;
        for (const member &mb : mem)
            if (mb.grp == pick) lits.push_back(S.cost[mb.col] * sense >= 0 ? mb.col : ~mb.col);
        if (lits.size() < 2) return 0;
        g[0] = G;
        chosen = 0;
        out->down_rhs = std::trunc(G.D) + G.L;
    } else {
        /* 4. gates of the class modes */
        const int K = lp.nobjcla;
        const double big = 0.01 * std::fabs(b->global_bound);
        const bool not_sub = b->is_sub_mip == 0 && b->sub_mode <= 1;
        auto onoff_refuses = [&]() {
            if (b->sc_list.len < 1 || n <= 10 * nint) return false;
            for (int k = 0; k < nint; ++k) {
                const int j = icol[k];
                if (b->col_ub[j] - b->col_lb[j] > 1.5) return false;
            }
            return true;
        };
        int mode; /* 0 class, 1 ordered, 2 magnitude */
        if (K >= 1 && K <= 10 && nint > 2 * K) {
            if (not_sub && onoff_refuses()) return 0;
            mode = 0;
        } else {
            if (b->is_sub_mip && b->sub_mode <= 1 && K > 49) return 0;
            if (gap <= 10 * fmax && max_int_obj <= 2 * gap) return 0;
            if (nint <= 20 || b->prune_obj >= 1e30 || gap <= 0.5) return 0;
            if (max_int_obj <= std::min(10 * gap, std::max(2 * gap, big)) && !lp.objcla_col) return 0;
            if (not_sub && onoff_refuses()) return 0;
            mode = K >= 1 && K <= 10 ? 0 : lp.objcla_col ? 1 : 2;
        }

        /* 6. gathering the groups */
        if (mode == 0) {
            for (int k = 0; k < nint; ++k) {
                const int j = icol[k];
                const double c = std::fabs(S.cost[j]);
                if (ilb[k] == iub[k] || c <= eps) continue;
                if (int_infinite(ilb[k], iub[k])) break;
                const int cl = lp.objcla ? lp.objcla[j] : 0;
                if (cl < 0 || cl >= NGROUPS) continue;
                if (g[cl].count == 0)
                    g[cl].c = c;
                else if (std::fabs(c - g[cl].c) >= eps)
                    continue;
                member mb = member_of(j, k);
                mb.grp = cl;
                S.add(g[cl], mb);
                mem.push_back(mb);
                if (j == col) colgrp = cl;
            }
        } else if (mode == 1) {
            for (int t = n - 1; t >= 0; --t) {
                const int j = lp.objcla_col[t];
                const int k = ix[j];
                member mb{j, 0, 0, 0};
                if (k >= 0 && ilb[k] != iub[k]) {
                    mb = member_of(j, k);
                } else if ((lp.cflag[j] & 8) && b->col_lb[j] != b->col_ub[j]) {
                    if (k >= 0) {
                        mb = member_of(j, k);
                    } else {
                        mb.lb = b->col_lb[j];
                        mb.ub = b->col_ub[j];
                    }
                } else {
                    continue;
                }
                const double c = std::fabs(S.cost[j]);
                if (!(c > 5 * gap)) continue;
                if (std::fabs(mb.lb) >= 1e28 || std::fabs(mb.ub) >= 1e28) continue;
                g[0].c = std::max(g[0].c, c);
                S.add(g[0], mb);
                mem.push_back(mb);
                if (j == col) colgrp = 0;
                if (g[0].count >= 2 && fold(g[0].D) > 0.001) break;
            }
        } else {
            const double t = std::max({big, 2 * gap, 0.1 * max_int_obj});
            auto takes_part = [&](int k, int j) {
                const bool open = ilb[k] != iub[k] || ((lp.cflag[j] & 8) && b->col_lb[j] != b->col_ub[j]);
                return open && !int_infinite(ilb[k], iub[k]);
            };
            double cmax = 0;
            for (int k = 0; k < nint; ++k) {
                const int j = icol[k];
                const double c = std::fabs(S.cost[j]);
                if (!takes_part(k, j) || !(c > std::max(eps, t))) continue;
                S.add(g[0], member_of(j, k));
                mem.push_back(member_of(j, k));
                cmax = std::max(cmax, c);
            }
            g[0].c = cmax;
            if (cmax > 4 * t) {
                group large, middle;
                std::vector<member> ml, mm;
                const double thr = std::max(2 * t, 0.25 * cmax);
                for (int k = 0; k < nint; ++k) {
                    const int j = icol[k];
                    const double c = std::fabs(S.cost[j]);
                    if (ilb[k] == iub[k] || int_infinite(ilb[k], iub[k]) || c <= eps) continue;
                    if (c > thr) {
                        S.add(large, member_of(j, k));
                        ml.push_back(member_of(j, k));
                        large.c = std::max(large.c, c);
                    } else if (c > 0.1 * t) {
                        S.add(middle, member_of(j, k));
                        mm.push_back(member_of(j, k));
                        middle.c = std::max(middle.c, c);
                    }
                }
                if (large.count >= 2) {
                    if (fold(large.D) > 0.001) {
                        g[0] = large;
                        mem.swap(ml);
                    } else if (middle.count > 0 && fold(middle.D) > 0.001) {
                        g[0] = middle;
                        mem.swap(mm);
                    }
                }
            }
            for (const member &mb : mem)
                if (mb.col == col) colgrp = 0;
        }

        /* 7. choice of the group */
        int A = -1, Bl = -1;
        double vA = 0, vB = 0, fBv = 0, fcol = 0;
        for (int k = 0; k < NGROUPS; ++k) {
            if (g[k].count == 0) continue;
            ++ngrp_used;
            const double f = fold(g[k].D);
            if (k == colgrp) fcol = f;
            if (g[k].count == 1 || f <= 1e-4) continue;
            const double a = std::fabs((1 - f) * g[k].c), bb = std::fabs(f * g[k].c);
            if (A < 0 || a > vA + 0.001 || (std::fabs(a - vA) <= 0.001 && g[k].count > g[A].count)) {
                A = k;
                vA = a;
            }
            if (Bl < 0 || bb > vB + 0.001 || (std::fabs(bb - vB) <= 0.001 && g[k].count > g[Bl].count)) {
                Bl = k;
                vB = bb;
                fBv = f;
            }
        }
        if (A < 0) return 0;
        chosen = vA > 2 * gap && 0.5 * gap > std::fabs((1 - fBv) * g[Bl].c) ? A : Bl;
        double frec = fBv;
        if (colgrp >= 0 && colgrp != chosen && fcol > 0.001) {
            if (std::trunc(g[colgrp].D + 1e-5) == 0) {
                chosen = colgrp;
                frec = fcol;
            } else if (fcol <= 0.5 * fBv) {
                /* keep the choice */
            } else if (chosen < colgrp && 2 * g[colgrp].D < g[chosen].D) {
                chosen = colgrp;
                frec = fcol;
            }
        }
        near = frec < 0.001;

        /* 8. the literal list */
        const double cc = g[chosen].c;
        int noted = -1;
        double best_fd = 0;
        std::vector<int> pos; /* positions in mem of the literals */
        for (size_t t = 0; t < mem.size(); ++t) {
            const member &mb = mem[t];
            if (ngrp_used > 1 && (mb.grp != chosen || std::fabs(std::fabs(S.cost[mb.col]) - cc) > eps)) continue;
            pos.push_back(static_cast<int>(t));
            if (near) {
                const double fd = fold(S.x[mb.col]);
                if (fd > 1e-4 && (noted < 0 || fd < best_fd)) {
                    noted = static_cast<int>(pos.size()) - 1;
                    best_fd = fd;
                }
            }
        }
        if (noted >= 0 && ngrp_used > 1 && b->objcut_integral_seen) {
            S.take_out(g[chosen], mem[pos[noted]]);
            pos.erase(pos.begin() + noted);
            near = false;
        }
        for (int t : pos) lits.push_back(S.positive(mem[t].col) ? mem[t].col : ~mem[t].col);
        const double td = std::trunc(g[chosen].D + 1e-5);
        out->down_rhs = td + g[chosen].L - (near ? 1 : 0);
        out->down_fixes_all = td == 0;
        if (lits.size() < 2) return 0;
    }

    /* the cut */
    {
        std::vector<int> idx(lits.size());
        std::vector<double> val(lits.size());
        int cut = -1;
        if (!add_cut_son(b, static_cast<int>(lits.size()), lits.data(), idx.data(), val.data(), &cut)) return 0;
        out->cut = cut;
    }
    if (near) b->objcut_integral_seen = 1;
    const int cut = out->cut;
    double *xw = dwork;
    double *lw = dwork + n;
    const int lwlen = dwork_len - n;

    int solved = 0;
    auto give_up = [&]() {
        reload_basis(b, nd, solved, iwork, lw);
        out->err = 0;
        KXdeleteCuts(b->model, 1, &cut);
        out->cut = -1;
        return 0;
    };
    /* a pool that refuses a change stops the search: the cut must not stay active */
    auto refused = [&]() {
        KXunsetCutsActive(b->model, 1, &cut);
        reload_basis(b, nd, solved, iwork, lw);
        KXdeleteCuts(b->model, 1, &cut);
        out->cut = -1;
        out->err = KXERR_INTERNAL_ERROR;
        return 0;
    };
    auto permanent = [&](double rhs, char type) {
        if (install(b, cut, rhs, type)) return refused();
        reload_basis(b, nd, solved, iwork, lw);
        if (type == 'G')
            out->up_rhs = rhs;
        else
            out->down_rhs = rhs;
        return 2;
    };

    /* 9. the <= side */
    double obj = z;
    int nfrac = 0;
    if (install(b, cut, out->down_rhs, 'L')) return refused();
    int r = node_compute_lp_cut(b, &obj, xw, lw, lwlen, iwork, iwork_len, &nfrac, &solved, &out->err);
    if (out->err == KXERR_OUT_OF_MEMORY) return 0;
    if (r == -1 && out->err == 0) {
        if (!near) return permanent(out->down_rhs + 1, 'G');
        if (chosen != colgrp) return give_up();
        near = false;
        out->down_rhs += 1;
        out->rebranch_down = 1;
        out->down_is_eq = 1;
        reload_basis(b, nd, solved, iwork, lw);
        out->down_bound = z;
    } else if ((r == 0 || r == 2) && out->err == 0) {
        out->down_bound = r == 0 ? obj : z;
        reload_basis(b, nd, solved, iwork, lw);
    } else {
        return give_up();
    }

    /* the >= side */
    out->up_rhs = out->down_rhs + 1 + (near ? 1 : 0);
    if (install(b, cut, out->up_rhs, 'G')) return refused();
    obj = z;
    r = node_compute_lp_cut(b, &obj, xw, lw, lwlen, iwork, iwork_len, &nfrac, &solved, &out->err);
    if (out->err == KXERR_OUT_OF_MEMORY) return 0;
    if (r == -1 && out->err == 0 && !out->down_is_eq && !near) return permanent(out->up_rhs - 1, 'L');
    if ((r == 0 || r == 2) && out->err == 0 && !near) {
        out->up_bound = r == 0 ? obj : z;
        reload_basis(b, nd, solved, iwork, lw);
    } else {
        return give_up();
    }

    /* 10. decision */
    if (deactivate(b, cut)) return refused();
    const float dd = static_cast<float>(sense * (out->down_bound - z));
    const float du = static_cast<float>(sense * (out->up_bound - z));
    const float cmin = std::min(dd, du), cmax = std::max(dd, du);
    auto drop = [&]() {
        KXdeleteCuts(b->model, 1, &cut);
        out->cut = -1;
        out->rebranch_down = out->rebranch_up = 0;
        return 0;
    };
    if (step_mode) {
        if (cmin >= fmin && cmax >= fmax && (cmin > 1.00001f * fmin || cmax > 1.00001f * fmax)) return 1;
        return drop();
    }
    const bool forced = !out->down_is_eq && !out->up_is_eq && out->down_fixes_all && chosen == colgrp;
    if (!forced) {
        const double w1 = b->strat.pscost_weight_min, w2 = b->strat.pscost_weight_max;
        double s_col = w1 * fmin + w2 * fmax, s_cut = w1 * cmin + w2 * cmax;
        if (gap < 1e30) {
            s_col += 0.9 * (w1 * fmax * (fmax - fmin) / gap + w2 * (fmin - fmax));
            s_cut += 0.9 * (w1 * cmax * (cmax - cmin) / gap + w2 * (cmin - cmax));
        }
        auto final_test = [&]() {
            if (cmin + 1e-8 < fmin) return false;
            return cmax > 1.00001f * fmax || cmin > 1.00001f * fmin;
        };
        bool keep;
        if ((2 * fmax > gap && fmax > 2 * cmax) || s_col < eps || s_cut - 1e-6 > s_col ||
            (cmax > std::max({5.0 * fmin, 2.0 * fmax, JUST_BELOW_1E4}) && !(b->is_sub_mip && b->sub_mode <= 1)))
            keep = true;
        else if (cmax <= 1e-6)
            keep = false;
        else if (cmax > fmax)
            keep = out->up_is_eq || out->down_is_eq || (std::fabs(fmin - cmin) < 1e-6 && fmax > 1e-6) ? true
                                                                                                      : final_test();
        else if (cmax == fmax)
            keep = final_test();
        else
            keep = false;
        if (!keep) return drop();
    }
    if (out->rebranch_down || out->rebranch_up) return 1;
    if (fmin > 2 * cmin) {
        if (du >= dd)
            out->rebranch_down = 1;
        else
            out->rebranch_up = 1;
    } else if (!(cmin <= 1.05f * fmin || fmax <= cmax)) {
        if (du >= cmax)
            out->rebranch_up = 1;
        else
            out->rebranch_down = 1;
    }
    return 1;
}
