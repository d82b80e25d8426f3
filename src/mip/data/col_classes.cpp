/* Column classes: for every column the up-locks, down-locks and equality
 * entries of its rows give a class code, flag bits (defining row, single
 * lock, switch pairs, product binaries, mixed signs) and its defining row.
 * Nothing is allocated. */
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "mip/data/lpdata.h"
#include "mip/data/lpdata_int.h"
#include "model/model.h"

namespace {

bool in(int c, std::initializer_list<int> l)
{
    for (int v : l)
        if (v == c) return true;
    return false;
}

struct Pass {
    KXmodel model;
    lpdata *lp;
    int16_t *colcla;
    const uint8_t *rowcls;
    const int *col2int, *colstat;
    const double *lb, *ub, *cost, *rhs;
    int *work;
    int markpart, markshort;
    int n, m;

    bool gone(int j) const { return colstat && colstat[j] < 0; }
    bool binary01(int j) const { return col2int && col2int[j] >= 0 && lb[j] == 0.0 && ub[j] == 1.0; }
    lpd::Col col(int j) const { return lpd::column(lp, model, j); }
    int first_other(int r, int j, double *b) const
    {
        const lmat *ar = lp->arow;
        for (int t = ar->adjlist[r]; t < ar->adjlist[r + 1]; ++t) {
            int o = ar->subs[t];
            if (o < 0) o = ~o;
            if (ar->vals[t] != 0.0 && o != j) {
                *b = ar->vals[t];
                return o;
            }
        }
        return -1;
    }
};

/* Up-lock, down-lock or equality entry of coefficient a in row r. */
int lock_kind(const lpdata *lp, int r, double a)
{
    const int rf = lp->rflag[r];
    if (rf & (LPD_RF_SLACK_UP | LPD_RF_SLACK_DN)) {
        const bool up = (a > 0 && (rf & LPD_RF_SLACK_UP)) || (a < 0 && (rf & LPD_RF_SLACK_DN));
        return up ? 1 : -1;
    }
    const double v = a * lp->rtype[r];
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

void phase2_column(Pass &P, int j, int *count6)
{
    lpdata *lp = P.lp;
    const int n = P.n;
    P.work[j] = -1;
    P.work[n + j] = -1;
    if (P.gone(j) || P.lb[j] == P.ub[j]) {
        P.colcla[j] = 1;
        return;
    }
    const lpd::Col c = P.col(j);
    if (lp->cflag[j] & LPD_CF_SLACK) {
        const bool up = c.len > 0 && (lp->rflag[c.rows[0]] & LPD_RF_SLACK_UP);
        P.colcla[j] = up ? 11 : 10;
        return;
    }
    if (lp->cflag[j] & LPD_CF_NONLIN) {
        P.colcla[j] = 2;
        return;
    }
    int cnt = 0, nup = 0, ndn = 0, U = -1, D = -1, E = -1, last = -1, k12 = 0, c19 = 0;
    int mup = 0, mdn = 0, up12 = 0, dn12 = 0, sgn = 0;
    double aE = 0.0, a_last = 0.0;
    for (int p = 0; p < c.len; ++p) {
        const int r = c.rows[p];
        const double a = c.vals[p];
        if (a == 0.0) continue;
        const int s = lp->rtype[r];
        if (P.rowcls && s != LPD_ROW_N) {
            const int t = P.rowcls[r];
            const bool unit = std::fabs(a) == 1.0;
            if (t == 3 || t == 15 || ((t == 6 || t == 26) && !unit)) {
                if (P.markshort) lp->cflag[j] |= LPD_CF_SHORTROW;
                if (lp->rnterm[r] - std::abs(s) >= 3) {
                    const double v = (t == 15 || s < 0) ? -a : a;
                    sgn |= v < 0 ? 4 : 2;
                }
            }
        }
        if (P.rowcls) {
            const int t = P.rowcls[r];
            if (t == 7 || t == 19 || t == 27) ++c19;
            if (t == 12) ++k12;
            if (t == 10) continue;
        }
        if (s == LPD_ROW_N) continue;
        ++cnt;
        const int kind = lock_kind(lp, r, a);
        const bool marked = lp->rflag[r] & (LPD_RF_SLACK_UP | LPD_RF_SLACK_DN);
        if (kind > 0) {
            ++nup;
            U = r;
            if (marked) ++mup;
            if (lp->rclass[r] == 12) ++up12;
        } else if (kind < 0) {
            ++ndn;
            D = r;
            if (marked) ++mdn;
            if (lp->rclass[r] == 12) ++dn12;
        } else {
            E = r;
            aE = a;
        }
        last = r;
        a_last = a;
    }
    const int neq = cnt - nup - ndn;

    /* defining row: the one row that restricts the column in its minority direction */
    if (cnt == nup + 1 || cnt == ndn + 1) {
        int def = -1;
        if (neq > 0) {
            def = E;
            lp->cflag[j] |= LPD_CF_DEFEQ;
            lp->rnl[E] |= (aE < 0 && nup > 0) ? LPD_RNL_DEFNEG : LPD_RNL_DEFPOS;
        } else if (U >= 0 && D >= 0) {
            if (nup == 1 && ndn == 1) {
                const int cd = lp->rclass[D], cu = lp->rclass[U];
                if (in(cd, {3, 4, 6, 15, 22})) def = D;
                else if (in(cu, {1, 3, 4, 6, 15, 22, 23})) def = U;
                else if (in(cu, {16, 24}) || in(cd, {1, 2, 23})) def = D;
                else def = U;
            } else {
                def = cnt == nup + 1 ? D : U;
            }
        } else if (cnt == nup + 1 && D >= 0) {
            def = D;
        } else if (cnt == ndn + 1 && U >= 0) {
            def = U;
        }
        P.work[n + j] = def;
    }
    if (nup + ndn == cnt && (nup == 1 || ndn == 1)) {
        lp->cflag[j] |= LPD_CF_ONELOCK;
        if (mup == 1 || mdn == 1) lp->cflag[j] |= LPD_CF_DIRLOCK;
    }

    int cls;
    if (cnt == 0) cls = 8;
    else if (nup == cnt) cls = 3;
    else if (ndn == cnt) cls = 4;
    else if (nup == 0 && ndn == 0 && cnt >= 2) cls = 5;
    else if (nup == 0 && ndn == 0) {
        const double a = a_last;
        if (P.lb[j] > -1e28 && P.ub[j] < 1e28) cls = 9;
        else if (P.ub[j] > 1e28 && a > 0) cls = 11;
        else if (P.lb[j] < -1e28) cls = a < 0 ? 11 : 10;
        else cls = 10;
    } else if (nup + ndn == cnt) {
        if (dn12 == 1 && ndn == 1) cls = 14;
        else if (up12 == 1 && nup == 1) cls = 15;
        else cls = 6;
    } else {
        cls = 7;
    }
    if (cls == 6) ++*count6;
    P.colcla[j] = static_cast<int16_t>(cls);

    /* switch tests */
    const bool single = P.model && P.col2int && cnt == 1 && k12 == 1 && last >= 0 && lp->rclass[last] == 12 &&
                        std::abs(lp->rtype[last]) == 1 && P.col2int[j] >= 0 && P.lb[j] == 0.0 && P.ub[j] == 1.0 &&
                        cls == 4;
    if (single) {
        const int r = last, s = lp->rtype[r];
        if (P.cost[j] * lp->objsign > lp->zerotol && std::fabs(P.rhs[r]) <= lp->zerotol) {
            double b = 0.0;
            const int o = P.first_other(r, j, &b);
            if (o >= 0 && P.col2int[o] >= 0 && P.lb[o] == 0.0 && s * b > 0) {
                lp->cflag[o] |= LPD_CF_CONTROLLED;
                lp->cflag[j] |= LPD_CF_SWITCH;
            }
        }
    } else if (P.col2int && k12 > 0 && k12 + c19 != 1 && P.lb[j] == 0.0 && P.ub[j] == 1.0 && P.col2int[j] >= 0 &&
               cls != 3 && cls != 4) {
        int A[10], B[10], na = 0, nb = 0;
        for (int p = 0; p < c.len; ++p) {
            const int r = c.rows[p];
            const double aj = c.vals[p];
            const int s = lp->rtype[r];
            if (std::abs(s) != 1 || P.rowcls[r] != 12) continue;
            double b = 0.0;
            const int o = P.first_other(r, j, &b);
            if (o < 0) continue;
            const bool ok = P.lb[o] != P.ub[o] && P.lb[o] > -1e30 && (P.col2int[o] < 0 || P.ub[o] - P.lb[o] != 1.0) &&
                            std::fabs(s * P.rhs[r] - P.lb[o] * s * b) < lp->zerotol && (s * b) * (s * aj) < 0;
            if (!ok) continue;
            if (s * aj > 0) {
                if (na < 10) A[na++] = o;
            } else if (nb < 10) {
                B[nb++] = o;
            }
        }
        if (na > 0 && nb > 0) {
            for (int q = 0; q < nb && na > 0; ++q) {
                const int o = B[q];
                int pos = -1;
                for (int k = 0; k < na; ++k)
                    if (A[k] == o) pos = k;
                if (pos < 0) continue;
                A[pos] = A[--na];
                if (P.lb[o] == 0.0) {
                    lp->cflag[o] |= LPD_CF_CONTROLLED;
                    lp->cflag[j] |= LPD_CF_SWITCH;
                } else if (P.markpart) {
                    lp->cflag[o] |= LPD_CF_SHORTROW;
                }
            }
        }
    }
    if ((sgn & 2) && (sgn & 4)) {
        lp->cflag[j] |= LPD_CF_MIXSIGN;
        if (cls == 5 || cls == 6 || cls == 7) P.colcla[j] = 16;
    }
}

bool in_phase3_row_class(int t)
{
    return t == 7 || t == 12 || t == 19 || t == 20 || t == 27;
}

/* Per row, the number of entries (whatever their coefficient) whose column is
 * neither of class 3 nor of class 4. Phase 3 only turns classes 6, 14 and 15
 * into 12, so the counts hold through the whole phase and a candidate asks
 * its row in O(1) instead of rescanning it. Nothing is allocated: the counts
 * live in the record's spare row array when it has one, else as two-bit
 * counts saturating at 2 (sixteen rows to an int) in work[0 .. n-1], which
 * is scratch from phase 2 until phase 5 clears it. A record without the
 * spare array and with more than 16 n rows has no room: `ok` is then false
 * and the candidates scan their rows. */
struct RowOthers {
    int *full = nullptr;
    int *packed = nullptr;
    bool ok = false;

    int get(int r) const
    {
        if (full) return full[r];
        const unsigned w = static_cast<unsigned>(packed[r >> 4]);
        return static_cast<int>((w >> ((r & 15) * 2)) & 3u);
    }
    void bump(int r)
    {
        if (full) {
            ++full[r];
        } else if (get(r) < 2) {
            const unsigned w = static_cast<unsigned>(packed[r >> 4]) + (1u << ((r & 15) * 2));
            packed[r >> 4] = static_cast<int>(w);
        }
    }
};

RowOthers count_row_others(const Pass &P)
{
    RowOthers c;
    if (P.lp->rspare) {
        c.full = P.lp->rspare;
        for (int r = 0; r < P.m; ++r) c.full[r] = 0;
    } else if ((static_cast<int64_t>(P.m) + 15) / 16 <= P.n) {
        c.packed = P.work;
        for (int k = 0; k < (P.m + 15) / 16; ++k) c.packed[k] = 0;
    } else {
        return c;
    }
    c.ok = true;
    const lmat *ar = P.lp->arow;
    for (int r = 0; r < P.m; ++r) {
        if (!in_phase3_row_class(P.rowcls[r])) continue;
        for (int t = ar->adjlist[r]; t < ar->adjlist[r + 1]; ++t) {
            int col = ar->subs[t];
            if (col < 0) col = ~col;
            if (P.colcla[col] != 3 && P.colcla[col] != 4) c.bump(r);
        }
    }
    return c;
}

bool others_are_3_or_4(const Pass &P, const RowOthers &cnt, int r, int j)
{
    /* j itself (class 6, 14 or 15) is the one entry counted; loads merge
     * repeated entries, so it appears once */
    if (cnt.ok) return cnt.get(r) == 1;
    const lmat *ar = P.lp->arow;
    for (int t = ar->adjlist[r]; t < ar->adjlist[r + 1]; ++t) {
        int c = ar->subs[t];
        if (c < 0) c = ~c;
        if (c != j && P.colcla[c] != 3 && P.colcla[c] != 4) return false;
    }
    return true;
}

void phase3(Pass &P)
{
    const lpdata *lp = P.lp;
    const RowOthers cnt = count_row_others(P);
    for (int j = 0; j < P.n; ++j) {
        if (P.gone(j) || P.lb[j] == P.ub[j] || P.col2int[j] < 0) continue;
        const int cls = P.colcla[j];
        if (cls != 6 && cls != 14 && cls != 15) continue;
        const lpd::Col c = P.col(j);
        if (c.len <= 0) continue;
        int good = 0, bad = 0;
        for (int p = 0; p < c.len && !(good > 0 && bad > 0); ++p) {
            const int r = c.rows[p];
            const double a = c.vals[p];
            const int s = lp->rtype[r];
            if (a == 0.0 || P.rowcls[r] == 10 || s == LPD_ROW_N) continue;
            const double v = a * s;
            if (v > 0) ++good;
            else if (v < 0) {
                if (in_phase3_row_class(P.rowcls[r]) && others_are_3_or_4(P, cnt, r, j)) ++good;
                else ++bad;
            }
        }
        if (good > 0 && bad == 0) P.colcla[j] = 12;
    }
}

void phase4(Pass &P)
{
    lpdata *lp = P.lp;
    const lmat *ar = lp->arow;
    for (int r = 0; r < P.m; ++r) {
        if (lp->rflag[r] & (LPD_RF_REMOVED | LPD_RF_NONLIN)) continue;
        if (ar->adjlist[r + 1] == ar->adjlist[r]) continue;
        int counted = 0;
        bool ended = true;
        for (int t = ar->adjlist[r]; t < ar->adjlist[r + 1]; ++t) {
            if (ar->vals[t] == 0.0) continue;
            int c = ar->subs[t];
            if (c < 0) c = ~c;
            if (P.colcla[c] == 3 || P.colcla[c] == 4) continue;
            if (P.work[P.n + c] == r || P.col(c).len <= 1) {
                ++counted;
            } else {
                ended = false;
                break;
            }
        }
        if (ended && counted > 0) lp->rflag[r] |= LPD_RF_DEFINED;
    }
}

void phase5(Pass &P)
{
    const lpdata *lp = P.lp;
    const lmat *ar = lp->arow;
    int *w = P.work;
    for (int j = 0; j < P.n; ++j) {
        if (!P.binary01(j)) continue;
        const lpd::Col c = P.col(j);
        if (c.len <= 0) continue;
        int p3 = 0, q3 = 0, p4 = 0, q4 = 0, Rp = -1, Rm = -1;
        for (int p = 0; p < c.len; ++p) {
            const int r = c.rows[p];
            const double a = c.vals[p];
            const int s = lp->rtype[r];
            if (a == 0.0 || P.rowcls[r] == 10 || s == LPD_ROW_E || s == LPD_ROW_N) continue;
            const double v = a * s;
            const int t = P.rowcls[r];
            if ((t == 3 || t == 15) && lp->rnterm[r] == 3) {
                if (v > 0) ++p3;
                else if (v < 0) ++q3;
            } else if (t == 4 || t == 22) {
                if (v > 0) ++p4, Rp = r;
                else if (v < 0) ++q4, Rm = r;
            }
        }
        int R, mode;
        if (p3 >= 2 && q4 == 1) R = Rm, mode = 1;
        else if (q3 >= 2 && p4 == 1) R = Rp, mode = -1;
        else continue;
        const int sR = lp->rtype[R];
        int marked = 0, confirmed = 0;
        for (int t = ar->adjlist[R]; t < ar->adjlist[R + 1]; ++t) {
            int cc = ar->subs[t];
            if (cc < 0) cc = ~cc;
            const double b = ar->vals[t];
            if (b == 0.0 || cc == j || P.gone(cc)) continue;
            if (std::abs(w[cc]) > 1) break;
            w[cc] = b * sR > 0 ? 1 : -1;
            ++marked;
        }
        for (int p = 0; p < c.len; ++p) {
            const int r = c.rows[p];
            const double a = c.vals[p];
            const int s = lp->rtype[r];
            if (a == 0.0 || P.rowcls[r] == 10 || std::abs(s) != 1) continue;
            if ((P.rowcls[r] != 3 && P.rowcls[r] != 15) || lp->rnterm[r] != 3) continue;
            if (!(mode == 1 ? a * s > 0 : a * s < 0)) continue;
            for (int t = ar->adjlist[r]; t < ar->adjlist[r + 1]; ++t) {
                int cc = ar->subs[t];
                if (cc < 0) cc = ~cc;
                const double b = ar->vals[t];
                if (b == 0.0 || cc == j || P.gone(cc) || std::abs(w[cc]) != 1) continue;
                if (b * w[cc] * s < 0) {
                    ++confirmed;
                    w[cc] *= 2;
                }
                break;
            }
        }
        for (int t = ar->adjlist[R]; t < ar->adjlist[R + 1]; ++t) {
            int cc = ar->subs[t];
            if (cc < 0) cc = ~cc;
            if (ar->vals[t] == 0.0 || cc == j || P.gone(cc)) continue;
            if (w[cc] >= -2 && w[cc] <= 2) w[cc] = 0;
        }
        if (marked == confirmed) {
            w[j] = 3;
            lp->cflag[j] |= LPD_CF_PRODBIN;
        }
    }
}

}  // namespace

int lpdata_colcla(KXmodel model, lpdata *lp, int16_t *colcla, const uint8_t *rowcls, const int *col2int,
                  const int *colstat, const double *lb, const double *ub, const double *cost, const double *rhs,
                  int *work, int markpart, int markshort)
{
    Pass P{model, lp, colcla, rowcls, col2int, colstat,
           lb ? lb : model->lower, ub ? ub : model->upper, cost ? cost : model->obj_coef, rhs ? rhs : model->rhs,
           work, markpart, markshort, lp->n, lp->m};
    for (int j = 0; j < P.n; ++j)
        lp->cflag[j] &= ~(LPD_CF_DEFEQ | LPD_CF_CONTROLLED | LPD_CF_SWITCH | LPD_CF_OTHERPASS);
    for (int r = 0; r < P.m; ++r) {
        lp->rflag[r] &= ~LPD_RF_DEFINED;
        lp->rnl[r] &= ~(LPD_RNL_DEFNEG | LPD_RNL_DEFPOS);
    }
    int count6 = 0;
    for (int j = 0; j < P.n; ++j) phase2_column(P, j, &count6);
    if (rowcls && col2int && count6 > 0) phase3(P);
    phase4(P);
    for (int j = 0; j < P.n; ++j) work[j] = 0;
    if (rowcls) phase5(P);
    return 0;
}
