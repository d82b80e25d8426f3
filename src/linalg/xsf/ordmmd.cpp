/* Multiple minimum degree ordering (Liu's algorithm with multiple
 * elimination, the quotient-graph representation, supervariables and
 * degree lists with head insertion), driven with delta 0 and marker bound
 * 32767.  Arrays inside are one-based: slot 0 of every work array is unused
 * and node numbers run from 1 to n. */
#include "env/memory.h"
#include "linalg/xsf/xsf.h"

#if defined(KORVA_TEST_HOOKS)
/* Test builds: initial degree = neighbours + this offset (at least 1). */
int kxi_test_mmd_initial_offset = 1;
#endif

namespace {

struct Graph {
    int n;
    int *xadj;   /* [1..n+1] one-based positions into adjncy */
    int *adjncy; /* [1..nnz] one-based node numbers; destroyed while ordering */
    int *dhead, *dforw, *dbakw, *qsize, *llist, *marker;
    int maxint;
};

void mmd_init(Graph &g)
{
    for (int node = 1; node <= g.n; ++node) {
        g.dhead[node] = 0;
        g.qsize[node] = 1;
        g.marker[node] = 0;
        g.llist[node] = 0;
    }
    for (int node = 1; node <= g.n; ++node) {
#if defined(KORVA_TEST_HOOKS)
        int ndeg = g.xadj[node + 1] - g.xadj[node] + kxi_test_mmd_initial_offset;
        if (ndeg < 1) ndeg = 1;
#else
        const int ndeg = g.xadj[node + 1] - g.xadj[node] + 1;
#endif
        const int fnode = g.dhead[ndeg];
        g.dforw[node] = fnode;
        g.dhead[ndeg] = node;
        if (fnode > 0) g.dbakw[fnode] = node;
        g.dbakw[node] = -ndeg;
    }
}

/* Eliminates mdnode: its reachable set becomes the list of the new element,
 * the reachable nodes leave the degree structure, their lists are purged and
 * nodes left without neighbours merge into mdnode. */
void mmd_elim(Graph &g, int mdnode, int tag)
{
    int *xadj = g.xadj, *adj = g.adjncy, *dforw = g.dforw, *dbakw = g.dbakw;
    int *qsize = g.qsize, *llist = g.llist, *marker = g.marker;
    const int maxint = g.maxint;
    int elmnt = 0, rloc, rlmt, link, node, rnode, pvnode, nxnode, xqnbr, nqnbrs;

    marker[mdnode] = tag;
    rloc = xadj[mdnode];
    rlmt = xadj[mdnode + 1] - 1;
    for (int i = xadj[mdnode], istop = xadj[mdnode + 1] - 1; i <= istop; ++i) {
        const int nabor = adj[i];
        if (nabor == 0) break;
        if (marker[nabor] >= tag) continue;
        marker[nabor] = tag;
        if (dforw[nabor] < 0) {
            llist[nabor] = elmnt;
            elmnt = nabor;
        } else {
            adj[rloc++] = nabor;
        }
    }
    /* merge with the reachable nodes of the generalised elements */
    while (elmnt > 0) {
        adj[rlmt] = -elmnt;
        link = elmnt;
    next_link:
        for (int j = xadj[link], jstop = xadj[link + 1] - 1; j <= jstop; ++j) {
            node = adj[j];
            link = -node;
            if (node < 0) goto next_link;
            if (node == 0) break;
            if (marker[node] >= tag || dforw[node] < 0) continue;
            marker[node] = tag;
            /* use the storage of eliminated nodes when needed */
            while (rloc >= rlmt) {
                link = -adj[rlmt];
                rloc = xadj[link];
                rlmt = xadj[link + 1] - 1;
            }
            adj[rloc++] = node;
        }
        elmnt = llist[elmnt];
    }
    if (rloc <= rlmt) adj[rloc] = 0;

    /* for each node of the reachable set */
    link = mdnode;
reach_link:
    for (int i = xadj[link], istop = xadj[link + 1] - 1; i <= istop; ++i) {
        rnode = adj[i];
        link = -rnode;
        if (rnode < 0) goto reach_link;
        if (rnode == 0) return;
        pvnode = dbakw[rnode];
        if (pvnode != 0 && pvnode != -maxint) {
            nxnode = dforw[rnode];
            if (nxnode > 0) dbakw[nxnode] = pvnode;
            if (pvnode > 0) dforw[pvnode] = nxnode;
            if (pvnode < 0) g.dhead[-pvnode] = nxnode;
        }
        /* purge inactive quotient neighbours */
        const int jstrt = xadj[rnode], jstop = xadj[rnode + 1] - 1;
        xqnbr = jstrt;
        for (int j = jstrt; j <= jstop; ++j) {
            const int nabor = adj[j];
            if (nabor == 0) break;
            if (marker[nabor] >= tag) continue;
            adj[xqnbr++] = nabor;
        }
        nqnbrs = xqnbr - jstrt;
        if (nqnbrs <= 0) {
            /* no active neighbour left: merge rnode with mdnode */
            qsize[mdnode] += qsize[rnode];
            qsize[rnode] = 0;
            marker[rnode] = maxint;
            dforw[rnode] = -mdnode;
            dbakw[rnode] = -maxint;
        } else {
            /* flag rnode for a degree update; mdnode becomes a neighbour */
            dforw[rnode] = nqnbrs + 1;
            dbakw[rnode] = 0;
            adj[xqnbr++] = mdnode;
            if (xqnbr <= jstop) adj[xqnbr] = 0;
        }
    }
}

void reset_markers(Graph &g)
{
    for (int i = 1; i <= g.n; ++i)
        if (g.marker[i] < g.maxint) g.marker[i] = 0;
}

/* Degree update of the nodes reachable from the new elements, with the
 * merging of indistinguishable nodes. */
void mmd_update(Graph &g, int ehead, int delta, int &mdeg, int &tag)
{
    int *xadj = g.xadj, *adj = g.adjncy, *dforw = g.dforw, *dbakw = g.dbakw;
    int *qsize = g.qsize, *llist = g.llist, *marker = g.marker, *dhead = g.dhead;
    const int maxint = g.maxint;
    const int mdeg0 = mdeg + delta;
    int elmnt = ehead, mtag, q2head, qxhead, deg0, deg, link, enode, nabor, node, fnode, iq2;

    while (elmnt > 0) {
        mtag = tag + mdeg0;
        if (mtag >= maxint) {
            tag = 1;
            reset_markers(g);
            mtag = tag + mdeg0;
        }
        /* nodes of the element: with two neighbours (q2) or more (qx) */
        q2head = 0;
        qxhead = 0;
        deg0 = 0;
        link = elmnt;
    elem_link:
        for (int i = xadj[link], istop = xadj[link + 1] - 1; i <= istop; ++i) {
            enode = adj[i];
            link = -enode;
            if (enode < 0) goto elem_link;
            if (enode == 0) break;
            if (qsize[enode] == 0) continue;
            deg0 += qsize[enode];
            marker[enode] = mtag;
            if (dbakw[enode] != 0) continue;
            if (dforw[enode] == 2) {
                llist[enode] = q2head;
                q2head = enode;
            } else {
                llist[enode] = qxhead;
                qxhead = enode;
            }
        }

        enode = q2head;
        iq2 = 1;
        for (;;) {
            if (enode <= 0) {
                if (iq2 == 1) {
                    enode = qxhead;
                    iq2 = 0;
                    continue;
                }
                break;
            }
            if (dbakw[enode] != 0) {
                enode = llist[enode];
                continue;
            }
            ++tag;
            deg = deg0;
            if (iq2 == 1) {
                /* the other neighbouring element */
                const int istrt = xadj[enode];
                nabor = adj[istrt];
                if (nabor == elmnt) nabor = adj[istrt + 1];
                link = nabor;
                if (dforw[nabor] >= 0) {
                    deg += qsize[nabor];
                } else {
                second_link:
                    for (int i = xadj[link], istop = xadj[link + 1] - 1; i <= istop; ++i) {
                        node = adj[i];
                        link = -node;
                        if (node == enode) continue;
                        if (node < 0) goto second_link;
                        if (node == 0) break;
                        if (qsize[node] == 0) continue;
                        if (marker[node] < tag) {
                            marker[node] = tag;
                            deg += qsize[node];
                            continue;
                        }
                        /* indistinguishable from enode: merge */
                        if (dbakw[node] != 0) continue;
                        if (dforw[node] == 2) {
                            qsize[enode] += qsize[node];
                            qsize[node] = 0;
                            marker[node] = maxint;
                            dforw[node] = -enode;
                            dbakw[node] = -maxint;
                        } else if (dbakw[node] == 0) {
                            dbakw[node] = -maxint; /* outmatched by enode */
                        }
                    }
                }
            } else {
                for (int i = xadj[enode], istop = xadj[enode + 1] - 1; i <= istop; ++i) {
                    nabor = adj[i];
                    if (nabor == 0) break;
                    if (marker[nabor] >= tag) continue;
                    marker[nabor] = tag;
                    link = nabor;
                    if (dforw[nabor] >= 0) {
                        deg += qsize[nabor];
                        continue;
                    }
                elem_nodes:
                    for (int j = xadj[link], jstop = xadj[link + 1] - 1; j <= jstop; ++j) {
                        node = adj[j];
                        link = -node;
                        if (node < 0) goto elem_nodes;
                        if (node == 0) break;
                        if (marker[node] >= tag) continue;
                        marker[node] = tag;
                        deg += qsize[node];
                    }
                }
            }
            /* new external degree of enode, and the minimum degree */
            deg = deg - qsize[enode] + 1;
            fnode = dhead[deg];
            dforw[enode] = fnode;
            dbakw[enode] = -deg;
            if (fnode > 0) dbakw[fnode] = enode;
            dhead[deg] = enode;
            if (deg < mdeg) mdeg = deg;
            enode = llist[enode];
        }
        tag = mtag;
        elmnt = llist[elmnt];
    }
}

/* Final numbering: every merged node right after its representative. */
void mmd_number(Graph &g, int *perm, int *invp)
{
    const int n = g.n;
    int *p = g.dbakw, *ip = g.dforw, *qsize = g.qsize;
    for (int node = 1; node <= n; ++node) p[node] = qsize[node] <= 0 ? ip[node] : -ip[node];
    for (int node = 1; node <= n; ++node) {
        if (p[node] > 0) continue;
        int father = node;
        while (p[father] <= 0) father = -p[father];
        const int root = father;
        const int num = p[root] + 1;
        ip[node] = -num;
        p[root] = num;
        father = node;
        for (;;) {
            const int nextf = -p[father];
            if (nextf <= 0) break;
            p[father] = -root;
            father = nextf;
        }
    }
    for (int node = 1; node <= n; ++node) {
        const int num = -ip[node];
        invp[node - 1] = num;
        perm[num - 1] = node;
    }
}

void genmmd(Graph &g, int delta, int *perm, int *invp)
{
    const int n = g.n;
    int *dhead = g.dhead, *dforw = g.dforw, *dbakw = g.dbakw, *qsize = g.qsize, *llist = g.llist,
        *marker = g.marker;
    mmd_init(g);
    int num = 1;
    /* isolated nodes first */
    int nextmd = dhead[1];
    while (nextmd > 0) {
        const int mdnode = nextmd;
        nextmd = dforw[mdnode];
        marker[mdnode] = g.maxint;
        dforw[mdnode] = -num;
        ++num;
    }
    if (num <= n) {
        int tag = 1, mdeg = 2;
        dhead[1] = 0;
        for (;;) {
            while (dhead[mdeg] <= 0) ++mdeg;
            const int mdlmt = mdeg + delta;
            int ehead = 0;
            bool done = false;
            for (;;) {
                const int mdnode = dhead[mdeg];
                if (mdnode <= 0) {
                    ++mdeg;
                    if (mdeg > mdlmt) break;
                    continue;
                }
                nextmd = dforw[mdnode];
                dhead[mdeg] = nextmd;
                if (nextmd > 0) dbakw[nextmd] = -mdeg;
                dforw[mdnode] = -num;
                if (num + qsize[mdnode] > n) {
                    done = true;
                    break;
                }
                ++tag;
                if (tag >= g.maxint) {
                    tag = 1;
                    reset_markers(g);
                }
                mmd_elim(g, mdnode, tag);
                num += qsize[mdnode];
                llist[mdnode] = ehead;
                ehead = mdnode;
                if (delta < 0) break;
            }
            if (done || num > n) break;
            mmd_update(g, ehead, delta, mdeg, tag);
        }
    }
    mmd_number(g, perm, invp);
}

} // namespace

void xsf_ldlblk_reindex_adjf77(int *xadj, int *adjncy, const int *colbeg, const int *rowind, int n)
{
    int k = 0;
    for (int j = 0; j < n; ++j) {
        xadj[j] = k + 1;
        for (int p = colbeg[j]; p < colbeg[j + 1]; ++p)
            if (rowind[p] != j) adjncy[k++] = rowind[p] + 1;
    }
    xadj[n] = k + 1;
}

int xsf_ldlblk_ordmmd(int n, const int *colbeg, const int *rowind, int *perm, int *invp)
{
    if (n < 1) return XSF_ERR_INPUT;
    if (!colbeg || !rowind || !perm || !invp) return XSF_ERR_NULL;
    const uint64_t nnz = colbeg[n] > 0 ? static_cast<uint64_t>(colbeg[n]) : 0;
    int *xadj = nullptr, *adjncy = nullptr, *work = nullptr, *operm = nullptr;
    const uint64_t n1 = static_cast<uint64_t>(n) + 1;
    int rc = 0;
    if (IntCalloc(&xadj, n1 + 1, __FILE__, __LINE__) || IntCalloc(&adjncy, nnz + 1, __FILE__, __LINE__) ||
        IntCalloc(&work, 6 * n1, __FILE__, __LINE__) || IntMalloc(&operm, 2 * n1, __FILE__, __LINE__)) {
        rc = XSF_ERR_MEMORY;
    } else {
        xsf_ldlblk_reindex_adjf77(xadj + 1, adjncy + 1, colbeg, rowind, n);
        Graph g;
        g.n = n;
        g.xadj = xadj;
        g.adjncy = adjncy;
        g.dhead = work;
        g.qsize = work + n1;
        g.llist = work + 2 * n1;
        g.marker = work + 3 * n1;
        g.dforw = work + 4 * n1;
        g.dbakw = work + 5 * n1;
        g.maxint = 32767;
        genmmd(g, 0, operm, operm + n);
        for (int i = 0; i < n; ++i) {
            perm[i] = operm[i];
            invp[i] = operm[n + i];
        }
    }
    KXI_Free(&xadj);
    KXI_Free(&adjncy);
    KXI_Free(&work);
    KXI_Free(&operm);
    return rc;
}
