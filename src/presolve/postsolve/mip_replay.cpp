/* MIP postsolve replay: a reduced point back to a point of the input model,
 * the records undone from the top of the stack down.  The stack is read with
 * two local cursors and never changed, so one stack replays any number of
 * points.  Every record is checked against the cursors and the columns
 * before it is applied, so a damaged stack ends the replay with 2015 rather
 * than reading or writing out of range. */
#include <cmath>
#include <cstring>

#include "presolve/postsolve/poststack.h"

namespace {

constexpr double kInfReal = 1e28;
constexpr double kInfValue = 1e30;
constexpr double kIntUbInf = 2147483645.0;
constexpr double kIntLbInf = -2147483646.0;

struct Replay {
    const poststack *s;
    double *x;
    int ncols, ntotal;

    bool col_ok(int j) const
    {
        if (j < 0 || j >= ntotal) return false;
        return j < ncols || s->extra_x != nullptr;
    }
    double &v(int j) const { return j < ncols ? x[j] : s->extra_x[j - ncols]; }
};

int decode(int j) { return j < 0 ? ~j : j; }

/* x_k of a merged pair (x_b = a x_j + x_k) from the merged value w. */
double dup_split(double w, double a, double lj, double uj, double lk, double uk, bool integral)
{
    const double uinf = integral ? kIntUbInf : kInfReal;
    const double linf = integral ? kIntLbInf : -kInfReal;
    auto up_inf = [&](double u) { return u >= uinf || u >= kInfReal; };
    auto lo_inf = [&](double l) { return l <= linf || l <= -kInfReal; };
    double lo = 0.0, hi = 0.0;
    bool hi_finite = false;
    if (a > 0.0) {
        lo = up_inf(uj) ? -kInfValue : w - a * uj;
        hi_finite = !lo_inf(lj);
        hi = hi_finite ? w - a * lj : kInfValue;
    } else {
        lo = lo_inf(lj) ? -kInfValue : w - a * lj;
        hi_finite = !up_inf(uj);
        hi = hi_finite ? w - a * uj : kInfValue;
    }
    if (hi_finite && hi <= uk + 1e-6 && hi < kInfReal && (!integral || hi <= kIntUbInf)) return hi;
    if (lo > lk) return lo;
    if (!lo_inf(lk)) return lk;
    if (uk > hi) return hi;
    if (!up_inf(uk)) return uk;
    return 0.0;
}

} // namespace

extern "C" int mip_undo_pre_stack(const poststack *stack, KXmodel model, double *x, const double *x_red, int *err)
{
    int dummy = 0;
    if (!err) err = &dummy;
    *err = 0;
    if (!stack || !x || stack->table == POST_TABLE_GENERAL || stack->ncols < 0 || stack->nextra < 0 ||
        stack->itop < 0 || stack->rtop < 0) {
        *err = KXERR_INTERNAL_ERROR;
        return *err;
    }
    Replay R{stack, x, stack->ncols, stack->ncols + stack->nextra};
    if (x_red && x != x_red && stack->ncols == stack->nred && stack->ncols > 0)
        std::memcpy(x, x_red, static_cast<size_t>(stack->ncols) * sizeof(double));

    const int *is = stack->istack;
    const double *rs = stack->rstack;
    int b = stack->itop, r = stack->rtop;
    auto fail = [&]() {
        *err = KXERR_INTERNAL_ERROR;
        return *err;
    };
    while (b > 0) {
        const int kind = is[b - 1];
        /* ints and doubles of the record below its code: ni + 1 <= b, nr <= r */
        auto fits = [&](long long ni, long long nr) { return ni >= 0 && nr >= 0 && ni + 1 <= b && nr <= r; };
        switch (kind) {
        case POST_MARK:
            b -= 1;
            break;
        case POST_FIX_REAL:
        case POST_MODEL_BOUND:
        case POST_SHIFT:
        case POST_SCALE: {
            if (!fits(1, 1)) return fail();
            const int js = is[b - 2];
            const int j = kind == POST_MODEL_BOUND ? decode(js) : js;
            const double d = rs[r - 1];
            if (kind == POST_MODEL_BOUND) {
                if (j < 0 || j >= R.ncols) return fail();
                if (model) {
                    if (js >= 0)
                        KXmodifyLowerBounds(model, 1, &j, &d);
                    else
                        KXmodifyUpperBounds(model, 1, &j, &d);
                }
            } else {
                if (!R.col_ok(j)) return fail();
                if (kind == POST_FIX_REAL)
                    R.v(j) = d;
                else if (kind == POST_SHIFT)
                    R.v(j) += d;
                else
                    R.v(j) *= d;
            }
            b -= 2;
            r -= 1;
            break;
        }
        case POST_SCALE_SHIFT: {
            if (!fits(1, 2)) return fail();
            const int j = is[b - 2];
            if (!R.col_ok(j)) return fail();
            R.v(j) = R.v(j) * rs[r - 1] + rs[r - 2];
            b -= 2;
            r -= 2;
            break;
        }
        case POST_FIX_INT: {
            if (!fits(2, 0)) return fail();
            const int j = is[b - 2];
            if (!R.col_ok(j)) return fail();
            R.v(j) = static_cast<double>(is[b - 3]);
            b -= 3;
            break;
        }
        case POST_COMPLEMENT: {
            if (!fits(2, 0)) return fail();
            const int js = is[b - 2], k = is[b - 3];
            const int j = decode(js);
            if (!R.col_ok(j) || !R.col_ok(k)) return fail();
            const double w = R.v(k);
            R.v(j) = js >= 0 ? 1.0 - w : w;
            b -= 3;
            break;
        }
        case POST_ELIM_ROW: {
            if (!fits(3, 4)) return fail();
            const int j = is[b - 2], t = is[b - 3], m = is[b - 4];
            if (!fits(3LL + m, 4LL + m) || !R.col_ok(j)) return fail();
            const int *k = is + (b - 4 - m);
            const double *a = rs + (r - 4 - m);
            const double aj = rs[r - 4], rhs = rs[r - 3], lj = rs[r - 2], uj = rs[r - 1];
            if (aj == 0.0) return fail();
            for (int i = 0; i < m; ++i)
                if (!R.col_ok(k[i])) return fail();
            double s = rhs;
            for (int i = m - 1; i >= 0; --i) s -= a[i] * R.v(k[i]);
            double v = s / aj;
            if (v < lj) v = lj;
            if (v > uj) v = uj;
            if (t != 0 && v > 0.0 && v < 1.0 && std::fabs(v - std::trunc(v + 1e-6)) > 1e-6) v = t < 0 ? 1.0 : 0.0;
            R.v(j) = v;
            b -= 4 + m;
            r -= 4 + m;
            break;
        }
        case POST_RENUMBER: {
            if (!fits(1, 0)) return fail();
            const int m = is[b - 2];
            if (!fits(1LL + m, 0) || !x_red || x_red == x || m > stack->nred) return fail();
            const int *c = is + (b - 2 - m);
            for (int i = 0; i < m; ++i)
                if (c[i] >= R.ntotal || (c[i] >= R.ncols && !stack->extra_x)) return fail();
            std::memset(x, 0, static_cast<size_t>(R.ncols) * sizeof(double));
            for (int i = m - 1; i >= 0; --i)
                if (c[i] >= 0) R.v(c[i]) = x_red[i];
            b -= 2 + m;
            break;
        }
        case POST_DUP_COL: {
            if (!fits(3, 5)) return fail();
            const int bs = is[b - 2], k = is[b - 3], j = is[b - 4];
            const int bc = decode(bs);
            const double *d = rs + (r - 5);
            const double a = d[4];
            if (a == 0.0 || !R.col_ok(bc) || !R.col_ok(j) || !R.col_ok(k)) return fail();
            const double w = R.v(bc);
            const double y = dup_split(w, a, d[0], d[1], d[2], d[3], bs < 0);
            R.v(j) = (w - y) / a;
            R.v(k) = y;
            b -= 4;
            r -= 5;
            break;
        }
        case POST_SEMIBIN_MERGE: {
            if (!fits(1, 0)) return fail();
            const int m = is[b - 2];
            if (m < 1 || !fits(1LL + 2LL * m, 2LL * m)) return fail();
            const int *p = is + (b - 2 - 2 * m);  /* pair q at p[2q] (continuous), p[2q + 1] (binary) */
            const double *q = rs + (r - 2 * m);   /* ratio q[2q], limit q[2q + 1] */
            for (int i = 0; i < m; ++i) {
                const int z = p[2 * i + 1];
                if (!R.col_ok(p[2 * i]) || z == 0 || !R.col_ok((z < 0 ? -z : z) - 1) || q[2 * i] == 0.0)
                    return fail();
            }
            const int zl = p[2 * m - 1];
            double S = R.v(p[2 * m - 2]);
            double B = R.v((zl < 0 ? -zl : zl) - 1);
            for (int i = m - 1; i >= 0; --i) {
                const int z = p[2 * i + 1];
                const double share = B < 1.0 ? B : 1.0;
                B -= share;
                R.v((z < 0 ? -z : z) - 1) = z < 0 ? 1.0 - share : share;
                const double c = q[2 * i] * S < q[2 * i + 1] ? q[2 * i] * S : q[2 * i + 1];
                R.v(p[2 * i]) = c;
                S -= c / q[2 * i];
            }
            b -= 2 + 2 * m;
            r -= 2 * m;
            break;
        }
        case POST_MIN_BIN: {
            if (!fits(2, 0)) return fail();
            const int bs = is[b - 2], m = is[b - 3];
            if (!fits(2LL + m, 0)) return fail();
            const int *e = is + (b - 3 - m);
            const int bc = decode(bs);
            if (!R.col_ok(bc)) return fail();
            for (int i = 0; i < m; ++i)
                if (!R.col_ok(decode(e[i]))) return fail();
            double o = 1.0;
            for (int i = m - 1; i >= 0; --i) {
                const double val = e[i] < 0 ? R.v(~e[i]) : 1.0 - R.v(e[i]);
                if (val < o) o = val;
            }
            R.v(bc) = bs >= 0 ? o : 1.0 - o;
            b -= 3 + m;
            break;
        }
        default:
            return fail();
        }
    }
    return 0;
}
