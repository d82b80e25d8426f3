/* Update of one target supernode by one earlier supernode: straight into L
 * when the active rows are consecutive in the target (dense), scattered for
 * a one-column source, otherwise through a packed work area and one
 * assembly.
 *
 * Lazy scaling: entries of a factorised column below its own supernode hold
 * t = l*d until they serve once as multipliers; the update then divides
 * them by d in place. */
#include "linalg/xsf/xsf.h"

void xsf_ldlblk_invidx(int *indmap, const int *rows, int len)
{
    for (int i = 0; i < len; ++i) indmap[rows[i]] = len - i;
}

void xsf_ldlblk_update_denselj(double *target, int ld, int ncol, double *seg, int klen, double d)
{
    long off = 0;
    for (int k = 0; k < ncol; ++k) {
        const double m = seg[k] / d;
        xsf_daxpy_neg(target + off, seg + k, klen - k, m);
        seg[k] = m;
        off += ld - k;
    }
}

void xsf_ldlblk_update_lj(double *temp, int ncol, double *seg, int klen, double d)
{
    if (!(d > 0.0)) {
        xsf_make_zero(temp, static_cast<int>(static_cast<long>(ncol) * (2L * klen - ncol + 1) / 2));
        return;
    }
    long off = 0;
    for (int k = 0; k < ncol; ++k) {
        const double m = seg[k] / d;
        for (int i = k; i < klen; ++i) temp[off + i - k] = -m * seg[i];
        seg[k] = m;
        off += klen - k;
    }
}

void xsf_ldlblk_update_sparselj(const int *xlnzk, double *lnz, int ilen, int ncol, double *seg,
                                int klen, double d, const int *relind)
{
    for (int c = 0; c < ncol; ++c) {
        const double m = seg[c] / d;
        const int e = xlnzk[1 + ilen - relind[c]];
        for (int k = c; k < klen; ++k) lnz[e - relind[k]] -= seg[k] * m;
        seg[c] = m;
    }
}

void xsf_ldblkl_spadd(const int *xlnzk, double *lnz, int ilen, int ncol, const double *temp,
                      int klen, const int *relind)
{
    long off = 0;
    for (int c = 0; c < ncol; ++c) {
        const int e = xlnzk[1 + ilen - relind[c]];
        for (int k = c; k < klen; ++k) lnz[e - relind[k]] += temp[off + k - c];
        off += klen - c;
    }
}

int xsf_ldlblk_pc(double *lnz, const int *xlnz, const double *ds, const int *indmap, int jnext,
                  const int *arows, int klen, int kcol0, int knext, int *relind, int tmpsiz,
                  double *temp)
{
    const int kfirst = arows[0], klast = arows[klen - 1];
    int ncolup = klen;
    if (klast >= jnext) {
        ncolup = 1;
        while (ncolup < klen && arows[ncolup] < jnext) ++ncolup;
    }
    const int ilen = xlnz[kfirst + 1] - xlnz[kfirst];

    if (indmap[kfirst] - indmap[klast] < klen) {
        /* the active rows are consecutive in the target */
        for (int c = kcol0; c < knext; ++c)
            if (ds[c] > 0.0)
                xsf_ldlblk_update_denselj(&lnz[xlnz[kfirst]], ilen, ncolup, &lnz[xlnz[c + 1] - klen],
                                          klen, ds[c]);
        return ncolup;
    }
    for (int k = 0; k < klen; ++k) relind[k] = indmap[arows[k]];
    if (knext - kcol0 == 1) {
        const int c = kcol0;
        if (ds[c] > 0.0)
            xsf_ldlblk_update_sparselj(&xlnz[kfirst], lnz, ilen, ncolup, &lnz[xlnz[c + 1] - klen],
                                       klen, ds[c], relind);
        return ncolup;
    }
    if (static_cast<long>(tmpsiz) + static_cast<long>(ncolup) * (ncolup - 1) / 2 <
        static_cast<long>(klen) * ncolup)
        return -1;
    int c0 = kcol0;
    while (c0 < knext && !(ds[c0] > 0.0)) ++c0;
    if (c0 == knext) return ncolup;
    xsf_ldlblk_update_lj(temp, ncolup, &lnz[xlnz[c0 + 1] - klen], klen, ds[c0]);
    for (int c = c0 + 1; c < knext; ++c)
        if (ds[c] > 0.0)
            xsf_ldlblk_update_denselj(temp, klen, ncolup, &lnz[xlnz[c + 1] - klen], klen, ds[c]);
    xsf_ldblkl_spadd(&xlnz[kfirst], lnz, ilen, ncolup, temp, klen, relind);
    return ncolup;
}
