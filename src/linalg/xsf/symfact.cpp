/* Supernodal symbolic factorisation: elimination tree and its postorderings
 * (composed into the ordering), column counts without forming L, supernode
 * partition, compressed row structure per supernode, work-area size, and the
 * in-place expansion into zero-based per-column row lists.
 *
 * Inside, every array is one-based (slot 0 unused), as are node numbers. */
#include <cstdint>

#include "env/memory.h"
#include "linalg/xsf/xsf.h"

namespace {

/* Elimination tree of the permuted matrix, with path compression. */
void etree(int n, const int *xadj, const int *adj, const int *perm, const int *invp, int *parent,
           int *ancstr)
{
    for (int i = 1; i <= n; ++i) {
        parent[i] = 0;
        ancstr[i] = 0;
        const int node = perm[i];
        for (int j = xadj[node]; j < xadj[node + 1]; ++j) {
            int nbr = invp[adj[j]];
            if (nbr >= i) continue;
            for (;;) {
                if (ancstr[nbr] == i) break;
                if (ancstr[nbr] <= 0) {
                    parent[nbr] = i;
                    ancstr[nbr] = i;
                    break;
                }
                const int next = ancstr[nbr];
                ancstr[nbr] = i;
                nbr = next;
            }
        }
    }
}

/* First-son / brother form: each node in front of its parent's sons, so
 * siblings run in increasing order; roots chained behind node n in
 * decreasing order. */
void betree(int n, const int *parent, int *fson, int *brothr)
{
    for (int node = 1; node <= n; ++node) fson[node] = brothr[node] = 0;
    if (n <= 1) return;
    int lroot = n;
    for (int node = n - 1; node >= 1; --node) {
        const int ndpar = parent[node];
        if (ndpar <= 0 || ndpar == node) {
            brothr[lroot] = node;
            lroot = node;
        } else {
            brothr[node] = fson[ndpar];
            fson[ndpar] = node;
        }
    }
    brothr[lroot] = 0;
}

/* Sons ordered by column count: a son whose count is at least that of the
 * current last son goes in front, any other becomes the new last son. */
void btree2(int n, const int *parent, const int *colcnt, int *fson, int *brothr, int *lson)
{
    for (int node = 1; node <= n; ++node) fson[node] = brothr[node] = lson[node] = 0;
    if (n <= 1) return;
    int lroot = n;
    for (int node = n - 1; node >= 1; --node) {
        const int ndpar = parent[node];
        if (ndpar <= 0 || ndpar == node) {
            brothr[lroot] = node;
            lroot = node;
        } else {
            const int lstson = lson[ndpar];
            if (lstson != 0) {
                if (colcnt[node] >= colcnt[lstson]) {
                    brothr[node] = fson[ndpar];
                    fson[ndpar] = node;
                } else {
                    brothr[lstson] = node;
                    lson[ndpar] = node;
                }
            } else {
                fson[ndpar] = node;
                lson[ndpar] = node;
            }
        }
    }
    brothr[lroot] = 0;
}

/* Postorder from node n through sons and brothers; parent (and colcnt when
 * given) renumbered into the postorder. */
void etpost(int n, const int *fson, const int *brothr, int *invpos, int *parent, int *colcnt,
            int *stack)
{
    int num = 0, itop = 0, node = n;
    for (;;) {
        while (node > 0) {
            stack[++itop] = node;
            node = fson[node];
        }
        if (itop <= 0) break;
        node = stack[itop--];
        invpos[node] = ++num;
        node = brothr[node];
        while (node <= 0 && itop > 0) {
            node = stack[itop--];
            invpos[node] = ++num;
            node = brothr[node];
        }
        if (node <= 0) break;
    }
    for (int v = 1; v <= num; ++v) {
        int number = parent[v];
        if (number > 0) number = invpos[number];
        stack[invpos[v]] = number;
    }
    for (int v = 1; v <= num; ++v) parent[v] = stack[v];
    if (colcnt) {
        for (int v = 1; v <= num; ++v) stack[invpos[v]] = colcnt[v];
        for (int v = 1; v <= num; ++v) colcnt[v] = stack[v];
    }
}

/* Composes a renumbering into the ordering. */
void invinv(int n, int *invp, const int *invp2, int *perm)
{
    for (int i = 1; i <= n; ++i) invp[i] = invp2[invp[i]];
    for (int i = 1; i <= n; ++i) perm[invp[i]] = i;
}

int find_leaf(int i, int j, const int *first, int *maxfirst, int *prevleaf, int *ancestor,
              int *jleaf)
{
    *jleaf = 0;
    if (i <= j || first[j] <= maxfirst[i]) return 0;
    maxfirst[i] = first[j];
    const int jprev = prevleaf[i];
    prevleaf[i] = j;
    *jleaf = jprev == 0 ? 1 : 2;
    if (*jleaf == 1) return i;
    int q = jprev;
    while (q != ancestor[q]) q = ancestor[q];
    for (int s = jprev, sparent; s != q; s = sparent) {
        sparent = ancestor[s];
        ancestor[s] = q;
    }
    return q;
}

/* Column counts of L (diagonal included) on a postordered elimination tree
 * by the skeleton-matrix and least-common-ancestor method: no structure of
 * L is formed.  w: four work vectors of n+1. */
int64_t column_counts(int n, const int *xadj, const int *adj, const int *perm, const int *invp,
                      const int *parent, int *colcnt, int *w)
{
    int *first = w, *maxfirst = w + (n + 1), *prevleaf = w + 2 * (n + 1), *ancestor = w + 3 * (n + 1);
    for (int j = 1; j <= n; ++j) {
        first[j] = maxfirst[j] = prevleaf[j] = 0;
        ancestor[j] = j;
    }
    for (int k = 1; k <= n; ++k) {
        int j = k;
        colcnt[j] = first[j] == 0 ? 1 : 0;
        for (; j != 0 && first[j] == 0; j = parent[j]) first[j] = k;
    }
    for (int j = 1; j <= n; ++j) {
        if (parent[j] != 0) --colcnt[parent[j]];
        const int node = perm[j];
        for (int p = xadj[node]; p < xadj[node + 1]; ++p) {
            const int i = invp[adj[p]];
            int jleaf = 0;
            const int q = find_leaf(i, j, first, maxfirst, prevleaf, ancestor, &jleaf);
            if (jleaf >= 1) ++colcnt[j];
            if (jleaf == 2) --colcnt[q];
        }
        if (parent[j] != 0) ancestor[j] = parent[j];
    }
    int64_t total = 0;
    for (int j = 1; j <= n; ++j) {
        if (parent[j] != 0) colcnt[parent[j]] += colcnt[j];
    }
    for (int j = 1; j <= n; ++j) total += colcnt[j];
    return total;
}

/* Compressed row structure of every supernode (the rows of its first
 * column), merged from its sons and the columns of A.  Returns 0 or
 * XSF_ERR_INPUT when a supernode's list does not end where its count says. */
int symfc2(int n, const int *xadj, const int *adj, const int *perm, const int *invp,
           const int *colcnt, int nsuper, const int *xsuper, const int *snode, int *xlindx,
           int *lindx, int *xlnz, int *mrglnk, int *rchlnk, int *marker)
{
    const int head = 0, tail = n + 1;
    int nzend = 0, point = 1;
    for (int i = 1; i <= n; ++i) {
        marker[i] = 0;
        xlnz[i] = point;
        point += colcnt[i];
    }
    xlnz[n + 1] = point;
    point = 1;
    for (int ksup = 1; ksup <= nsuper; ++ksup) {
        mrglnk[ksup] = 0;
        xlindx[ksup] = point;
        point += colcnt[xsuper[ksup]];
    }
    xlindx[nsuper + 1] = point;

    for (int ksup = 1; ksup <= nsuper; ++ksup) {
        const int fstcol = xsuper[ksup], lstcol = xsuper[ksup + 1] - 1;
        const int width = lstcol - fstcol + 1, length = colcnt[fstcol];
        int knz = 0;
        rchlnk[head] = tail;
        int jsup = mrglnk[ksup];
        if (jsup > 0) {
            int jwidth = xsuper[jsup + 1] - xsuper[jsup];
            for (int jnz = xlindx[jsup + 1] - 1; jnz >= xlindx[jsup] + jwidth; --jnz) {
                const int newi = lindx[jnz];
                ++knz;
                marker[newi] = ksup;
                rchlnk[newi] = rchlnk[head];
                rchlnk[head] = newi;
            }
            jsup = mrglnk[jsup];
            while (jsup != 0 && knz < length) {
                jwidth = xsuper[jsup + 1] - xsuper[jsup];
                int nexti = head;
                for (int jnz = xlindx[jsup] + jwidth; jnz <= xlindx[jsup + 1] - 1; ++jnz) {
                    const int newi = lindx[jnz];
                    int i;
                    do {
                        i = nexti;
                        nexti = rchlnk[i];
                    } while (newi > nexti);
                    if (newi < nexti) {
                        ++knz;
                        rchlnk[i] = newi;
                        rchlnk[newi] = nexti;
                        marker[newi] = ksup;
                        nexti = newi;
                    }
                }
                jsup = mrglnk[jsup];
            }
        }
        if (knz < length) {
            for (int kcol = fstcol; kcol <= lstcol; ++kcol) {
                const int node = perm[kcol];
                for (int kptr = xadj[node]; kptr < xadj[node + 1]; ++kptr) {
                    const int newi = invp[adj[kptr]];
                    if (newi > fstcol && marker[newi] != ksup) {
                        int nexti = head, i;
                        do {
                            i = nexti;
                            nexti = rchlnk[i];
                        } while (newi > nexti);
                        ++knz;
                        rchlnk[i] = newi;
                        rchlnk[newi] = nexti;
                        marker[newi] = ksup;
                    }
                }
            }
        }
        if (rchlnk[head] != fstcol) {
            rchlnk[fstcol] = rchlnk[head];
            rchlnk[head] = fstcol;
            ++knz;
        }
        const int nzbeg = nzend + 1;
        nzend += knz;
        if (nzend + 1 != xlindx[ksup + 1]) return XSF_ERR_INPUT;
        int i = head;
        for (int kptr = nzbeg; kptr <= nzend; ++kptr) {
            i = rchlnk[i];
            lindx[kptr] = i;
        }
        if (length > width) {
            const int psup = snode[lindx[xlindx[ksup] + width]];
            mrglnk[ksup] = mrglnk[psup];
            mrglnk[psup] = ksup;
        }
    }
    return 0;
}

/* Size of the update work area: the largest packed trapezoid a scattered
 * multi-column update can need. */
int64_t work_size(int nsuper, const int *xsuper, const int *snode, const int *xlindx,
                  const int *lindx)
{
    int64_t tmpsiz = 0;
    for (int ksup = nsuper; ksup >= 1; --ksup) {
        const int ncols = xsuper[ksup + 1] - xsuper[ksup];
        const int ibegin = xlindx[ksup] + ncols, iend = xlindx[ksup + 1] - 1;
        int64_t length = iend - ibegin + 1;
        int64_t bound = length * (length + 1) / 2;
        if (bound <= tmpsiz) continue;
        int cursup = snode[lindx[ibegin]];
        int64_t clen = xlindx[cursup + 1] - xlindx[cursup];
        int64_t width = 0;
        for (int i = ibegin; i <= iend; ++i) {
            const int nxtsup = snode[lindx[i]];
            if (nxtsup == cursup) {
                ++width;
                if (i == iend && clen > length) {
                    const int64_t tsize = length * width - (width - 1) * width / 2;
                    if (tsize > tmpsiz) tmpsiz = tsize;
                }
            } else {
                if (clen > length) {
                    const int64_t tsize = length * width - (width - 1) * width / 2;
                    if (tsize > tmpsiz) tmpsiz = tsize;
                }
                length -= width;
                bound = length * (length + 1) / 2;
                if (bound <= tmpsiz) break;
                width = 1;
                cursup = nxtsup;
                clen = xlindx[cursup + 1] - xlindx[cursup];
            }
        }
    }
    return tmpsiz;
}

} // namespace

void xsf_ldlblk_reindex_adjsymf77(int *xadj, int *adjncy, const int *colbeg, const int *rowind, int n)
{
    xsf_ldlblk_reindex_adjf77(xadj, adjncy, colbeg, rowind, n);
}

void xsf_ldlblk_reindex_c(int n, int nsuper, const int *xsuper, const int *xlindx, int *xlnz,
                          int *lrow)
{
    for (int j = 0; j <= n; ++j) --xlnz[j];
    for (int s = nsuper; s >= 1; --s) {
        const int f = xsuper[s - 1] - 1, w = xsuper[s] - xsuper[s - 1];
        const int from = xlindx[s - 1] - 1, len = xlindx[s] - xlindx[s - 1];
        const int to = xlnz[f];
        for (int i = len - 1; i >= 0; --i) lrow[to + i] = lrow[from + i] - 1;
        for (int k = 1; k < w; ++k) {
            const int dst = xlnz[f + k];
            for (int i = k; i < len; ++i) lrow[dst + i - k] = lrow[to + i];
        }
    }
}

int xsf_ldlblk_symf(int n, const int *colbeg, const int *rowind, int *perm, int *invp, int,
                    int **xlnz_out, int **lrow_out, double **lnz_out, int *nnzl_out, int *xsuper_out,
                    int *np_out, int *snode_out, int *, int *tmpsiz_out)
{
    if (n < 1) return XSF_ERR_ORDER;
    if (!colbeg || !rowind || !perm || !invp || !xsuper_out || !snode_out) return XSF_ERR_NULL;
    const uint64_t n1 = static_cast<uint64_t>(n) + 2;
    const uint64_t nnz = colbeg[n] > 0 ? static_cast<uint64_t>(colbeg[n]) : 0;
    int *xadj = nullptr, *adj = nullptr, *colcnt = nullptr, *work = nullptr, *xlindx = nullptr;
    int *xlnz = nullptr, *lrow = nullptr;
    double *lnz = nullptr;
    int rc = 0;
    if (IntCalloc(&xadj, n1, __FILE__, __LINE__) || IntCalloc(&adj, nnz + 1, __FILE__, __LINE__) ||
        IntCalloc(&colcnt, n1, __FILE__, __LINE__) || IntCalloc(&work, 9 * n1, __FILE__, __LINE__) ||
        IntCalloc(&xlindx, n1, __FILE__, __LINE__)) {
        rc = XSF_ERR_MEMORY;
        goto out;
    }
    {
        int *P = work, *IP = work + n1, *parent = work + 2 * n1, *fson = work + 3 * n1,
            *brothr = work + 4 * n1, *other = work + 5 * n1; /* four vectors from here */
        int *xsuper = nullptr, *snode = nullptr;
        xsf_ldlblk_reindex_adjsymf77(xadj + 1, adj + 1, colbeg, rowind, n);
        for (int k = 1; k <= n; ++k) P[k] = perm[k - 1];
        for (int k = 1; k <= n; ++k) IP[P[k]] = k;

        int nsuper = 0;
        int64_t nnzl = 0;
        /* one-based supernode arrays share the tail of the work */
        xsuper = other;              /* nsuper + 1 <= n + 1 entries */
        snode = other + n1;          /* n entries */
        int *invpos = other + 2 * n1, *stack = other + 3 * n1;
        if (xadj[n + 1] == 1) {
            /* no off-diagonal entry: every column its own supernode */
            nsuper = n;
            for (int j = 1; j <= n; ++j) {
                snode[j] = xsuper[j] = j;
                colcnt[j] = 1;
            }
            xsuper[n + 1] = n + 1;
            nnzl = n;
        } else {
            etree(n, xadj, adj, P, IP, parent, invpos);
            betree(n, parent, fson, brothr);
            etpost(n, fson, brothr, invpos, parent, nullptr, stack);
            invinv(n, IP, invpos, P);
            nnzl = column_counts(n, xadj, adj, P, IP, parent, colcnt, other);
            btree2(n, parent, colcnt, fson, brothr, invpos);
            etpost(n, fson, brothr, invpos, parent, colcnt, stack);
            invinv(n, IP, invpos, P);
            /* supernodes: k joins k-1 when k is its parent and its count
             * is one less */
            nsuper = 1;
            snode[1] = 1;
            for (int k = 2; k <= n; ++k) {
                if (!(parent[k - 1] == k && colcnt[k - 1] == colcnt[k] + 1)) ++nsuper;
                snode[k] = nsuper;
            }
            for (int k = n; k >= 1; --k) xsuper[snode[k]] = k;
            xsuper[nsuper + 1] = n + 1;
        }
        /* the refined ordering is written at once; it stays valid */
        for (int k = 1; k <= n; ++k) {
            perm[k - 1] = P[k];
            invp[k - 1] = IP[k];
        }
        if (nnzl > INT32_MAX - 1) {
            rc = XSF_ERR_MEMORY;
            goto out;
        }
        if (IntMalloc(&xlnz, n + 1ULL, __FILE__, __LINE__) ||
            IntMalloc(&lrow, static_cast<uint64_t>(nnzl), __FILE__, __LINE__) ||
            DoubleMalloc(&lnz, static_cast<uint64_t>(nnzl), __FILE__, __LINE__)) {
            rc = XSF_ERR_MEMORY;
            goto out;
        }
        int64_t tmpsiz = 0;
        {
            /* one-based views: xlnz1[j] = xlnz[j-1], lindx1[p] = lrow[p-1] */
            int *xlnz1 = xlnz - 1, *lindx1 = lrow - 1;
            int *mrglnk = fson, *rchlnk = brothr, *marker = parent;
            rc = symfc2(n, xadj, adj, P, IP, colcnt, nsuper, xsuper, snode, xlindx, lindx1, xlnz1,
                        mrglnk, rchlnk, marker);
            if (rc) goto out;
            tmpsiz = work_size(nsuper, xsuper, snode, xlindx, lindx1);
        }
        if (tmpsiz > INT32_MAX) {
            rc = XSF_ERR_MEMORY;
            goto out;
        }
        xsf_ldlblk_reindex_c(n, nsuper, xsuper + 1, xlindx + 1, xlnz, lrow);
        for (int64_t p = 0; p < nnzl; ++p) lnz[p] = 1.0;

        for (int s = 0; s <= nsuper; ++s) xsuper_out[s] = xsuper[s + 1];
        for (int j = 0; j < n; ++j) snode_out[j] = snode[j + 1];
        KXI_Free(xlnz_out);
        KXI_Free(lrow_out);
        KXI_Free(lnz_out);
        *xlnz_out = xlnz;
        *lrow_out = lrow;
        *lnz_out = lnz;
        xlnz = lrow = nullptr;
        lnz = nullptr;
        *nnzl_out = static_cast<int>(nnzl);
        *np_out = nsuper;
        *tmpsiz_out = static_cast<int>(tmpsiz);
    }
out:
    KXI_Free(&xadj);
    KXI_Free(&adj);
    KXI_Free(&colcnt);
    KXI_Free(&work);
    KXI_Free(&xlindx);
    KXI_Free(&xlnz);
    KXI_Free(&lrow);
    KXI_Free(&lnz);
    return rc;
}
