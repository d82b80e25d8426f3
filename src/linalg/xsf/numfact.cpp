/* Numeric supernodal LDL' factorisation with pivot control: left-looking
 * over linked update lists, each supernode updated by every earlier one that
 * reaches it, then factorised as a dense trapezoid.  A pivot at or below its
 * drop threshold is dropped (D entry 0, unit column), a small positive pivot
 * dominated by its column is lifted; both are reported. */
#include <cmath>

#include "env/memory.h"
#include "linalg/xsf/xsf.h"

void xsf_ldlblk_perm(const int *xlnz, const int *lrow, double *lnz, const int *colbeg,
                     const int *rowind, const double *colval, const int *perm0, double *w, int n)
{
    xsf_make_zero(w, n);
    for (int i = 0; i < n; ++i) {
        const int c = perm0[i];
        for (int k = colbeg[c]; k < colbeg[c + 1]; ++k) w[rowind[k]] = colval[k];
        for (int g = xlnz[i]; g < xlnz[i + 1]; ++g) lnz[g] = w[perm0[lrow[g]]];
        for (int k = colbeg[c]; k < colbeg[c + 1]; ++k) w[rowind[k]] = 0.0;
    }
}

void xsf_ldlblk_chol_dense(double *first, double *dsj, int jlen, int ncols, int col0, double *tolj,
                           double thr, double lift_div, double maxdiag, int *list, int *count,
                           int *nnull)
{
    long off = 0;
    for (int i = 0; i < ncols; ++i) {
        double *col = first + off;
        const int h = jlen - i;
        off += h;
        double m = col[0];
        if (m <= tolj[i]) {
            /* dropped; null when the pivot and the column below are zero
             * within the drop tolerance */
            bool null = m >= -tolj[i];
            for (int k = 1; k < h && null; ++k) null = col[k] * col[k] <= tolj[i] * maxdiag;
            if (null) ++*nnull;
            list[(*count)++] = col0 + i;
            dsj[i] = 0.0;
            continue;
        }
        if (m < thr) {
            const double o = (h > 1 ? xsf_norm_inf(col + 1, h - 1) : 0.0) / lift_div;
            if (o > m) {
                list[(*count)++] = col0 + i;
                tolj[i] = o - m;
                m = o;
            }
        }
        dsj[i] = m;
        col[0] = 1.0;
        long toff = off;
        for (int k = 1; k < ncols - i; ++k) {
            const double t = col[k];
            xsf_daxpy_neg(first + toff, col + k, h - k, t / m);
            col[k] = t / m;
            toff += h - k;
        }
    }
}

namespace {

/* The supernode loop.  lindx: the compressed row lists (front of lrow)
 * with xlindx their starts.  iwork: 2*(n + nsuper) ints.  Returns the
 * number of columns in the pivot list, or -1 when the work area is too
 * small. */
int chol_step(double thr, double lift_div, double maxdiag, int n, int nsuper, const int *xsuper0,
              const int *snode, const int *xlindx, const int *lindx, double *tol, const int *xlnz,
              double *lnz, double *ds, int *list, int *nnull, int *iwork, int tmpsiz, double *temp)
{
    int *link = iwork, *length = iwork + nsuper, *indmap = iwork + 2 * nsuper,
        *relind = iwork + 2 * nsuper + n;
    for (int s = 0; s < nsuper; ++s) link[s] = nsuper;
    int count = 0;
    for (int J = 0; J < nsuper; ++J) {
        const int fj = xsuper0[J], ncols = xsuper0[J + 1] - fj;
        const int jx = xlindx[J], jlen = xlindx[J + 1] - jx;
        xsf_ldlblk_invidx(indmap, &lindx[jx], jlen);
        for (int K = link[J]; K != nsuper; K = link[K]) {
            const int klen = length[K];
            const int ncolup = xsf_ldlblk_pc(lnz, xlnz, ds, indmap, fj + ncols,
                                             &lindx[xlindx[K + 1] - klen], klen, xsuper0[K],
                                             xsuper0[K + 1], relind, tmpsiz, temp);
            if (ncolup < 0) return -1;
            indmap[K] = ncolup; /* row K is never one of J's rows */
        }
        xsf_ldlblk_chol_dense(&lnz[xlnz[fj]], &ds[fj], jlen, ncols, fj, &tol[fj], thr, lift_div,
                              maxdiag, list, &count, nnull);
        for (int K = link[J], next; K != nsuper; K = next) {
            next = link[K];
            length[K] -= indmap[K];
            if (length[K] > 0) {
                const int S = snode[lindx[xlindx[K + 1] - length[K]]];
                link[K] = link[S];
                link[S] = K;
            }
        }
        length[J] = jlen - ncols;
        if (length[J] > 0) {
            const int S = snode[lindx[jx + ncols]];
            link[J] = link[S];
            link[S] = J;
        }
    }
    return count;
}

} // namespace

int xsf_ldlblk_chol(int n, const int *colbeg, const int *rowind, const double *colval,
                    const int *xlnz, int *lrow, double tiny_rel, double lift_div, double tiny_abs,
                    double *lnz, const int *perm0, const int *xsuper0, int nsuper, int *snode,
                    int tmpsiz, const double *q, double *ds, xsf_pivot_report *rep)
{
    if (!colbeg || !rowind || !colval || !xlnz || !lrow || !lnz || !perm0 || !xsuper0 || !snode ||
        !ds || !rep)
        return XSF_ERR_NULL;
    if (n < nsuper) return XSF_ERR_DIMENSION;
    if (tmpsiz < 0) return XSF_ERR_INPUT;

    const int nnzl = xlnz[n];
    int *iwork = nullptr, *xlindx = nullptr, *list = nullptr, *saved = nullptr;
    double *tol = nullptr, *temp = nullptr;
    int *drop_col = nullptr, *lift_col = nullptr;
    double *drop_piv = nullptr, *lift_add = nullptr;
    int rc = 0;
    if (IntCalloc(&iwork, 2 * (static_cast<uint64_t>(n) + nsuper), __FILE__, __LINE__) ||
        IntCalloc(&xlindx, n + 1ULL, __FILE__, __LINE__) || IntCalloc(&list, n, __FILE__, __LINE__) ||
        DoubleCalloc(&tol, n, __FILE__, __LINE__) ||
        DoubleCalloc(&temp, tmpsiz > 1 ? tmpsiz : 1, __FILE__, __LINE__) ||
        IntMalloc(&saved, nnzl, __FILE__, __LINE__)) {
        rc = XSF_ERR_MEMORY;
    } else {
        for (int p = 0; p < nnzl; ++p) saved[p] = lrow[p];
        xsf_ldlblk_perm(xlnz, lrow, lnz, colbeg, rowind, colval, perm0, tol, n);

        double maxdiag = 0.0;
        for (int i = 0; i < n; ++i) {
            const double d = lnz[xlnz[i]];
            if (d > maxdiag) maxdiag = d;
            tol[i] = q ? q[perm0[i]] : d;
        }
        for (int i = 0; i < n; ++i) tol[i] = std::fmax(tiny_rel * tol[i], tiny_abs);
        const double thr = n > 0 ? maxdiag / (lift_div * lift_div) : 0.0;

        /* compressed row lists of the supernodes at the front of lrow */
        int pos = 0;
        for (int s = 0; s < nsuper; ++s) {
            const int f = xsuper0[s], len = xlnz[f + 1] - xlnz[f];
            xlindx[s] = pos;
            for (int j = xsuper0[s]; j < xsuper0[s + 1]; ++j) snode[j] = s;
            for (int i = 0; i < len; ++i) lrow[pos + i] = lrow[xlnz[f] + i];
            pos += len;
        }
        xlindx[nsuper] = pos;

        int nnull = 0;
        const int count = chol_step(thr, lift_div, maxdiag, n, nsuper, xsuper0, snode, xlindx, lrow,
                                    tol, xlnz, lnz, ds, list, &nnull, iwork, tmpsiz, temp);
        for (int p = 0; p < nnzl; ++p) lrow[p] = saved[p];
        if (count < 0 || count > n) {
            rc = XSF_ERR_MEMORY;
        } else {
            int ndrop = 0, nlift = 0;
            for (int i = 0; i < count; ++i) {
                if (ds[list[i]] > 0.0) ++nlift;
                else ++ndrop;
            }
            if (IntMalloc(&drop_col, ndrop, __FILE__, __LINE__) ||
                DoubleMalloc(&drop_piv, ndrop, __FILE__, __LINE__) ||
                IntMalloc(&lift_col, nlift, __FILE__, __LINE__) ||
                DoubleMalloc(&lift_add, nlift, __FILE__, __LINE__)) {
                rc = XSF_ERR_MEMORY;
            } else {
                int a = 0, b = 0;
                for (int i = 0; i < count; ++i) {
                    const int c = list[i];
                    if (ds[c] > 0.0) {
                        lift_col[b] = c;
                        lift_add[b++] = tol[c];
                    } else {
                        drop_col[a] = c;
                        drop_piv[a++] = lnz[xlnz[c]];
                        lnz[xlnz[c]] = 1.0;
                        for (int g = xlnz[c] + 1; g < xlnz[c + 1]; ++g) lnz[g] = 0.0;
                    }
                }
                KXI_Free(&rep->drop_col);
                KXI_Free(&rep->drop_piv);
                KXI_Free(&rep->lift_col);
                KXI_Free(&rep->lift_add);
                rep->ndrop = ndrop;
                rep->drop_col = drop_col;
                rep->drop_piv = drop_piv;
                rep->nnull = nnull;
                rep->nlift = nlift;
                rep->lift_col = lift_col;
                rep->lift_add = lift_add;
                drop_col = lift_col = nullptr;
                drop_piv = lift_add = nullptr;
            }
        }
    }
    KXI_Free(&iwork);
    KXI_Free(&xlindx);
    KXI_Free(&list);
    KXI_Free(&saved);
    KXI_Free(&tol);
    KXI_Free(&temp);
    KXI_Free(&drop_col);
    KXI_Free(&drop_piv);
    KXI_Free(&lift_col);
    KXI_Free(&lift_add);
    return rc;
}
