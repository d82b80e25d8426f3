/* Built-in LU engine: creation and sizing, factorisation with pool growth,
 * transposed copies of the factor, the product-form update, refactorisation
 * advice, queries and the factor dump. */
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "env/memory.h"
#include "lu/clu.h"

namespace {

const double kEps = 2.220446049250313e-16;

long r8(long b) { return (b + 7) & ~7L; }

template <class T>
T *carve(memblk *b, long count) {
    const long off = r8(b->used);
    const long bytes = static_cast<long>(sizeof(T)) * count;
    if (off + bytes > b->size) return nullptr;
    b->used = off + bytes;
    return reinterpret_cast<T *>(b->base + off);
}

int alloc_blk(memblk **b, long bytes) {
    if (bytes > INT_MAX) return 2001;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(b), sizeof(memblk), __FILE__, __LINE__) != 0) return 2001;
    (*b)->size = static_cast<int>(bytes);
    (*b)->used = 0;
    if (CharCalloc(reinterpret_cast<char **>(&(*b)->base), static_cast<uint64_t>(bytes), __FILE__, __LINE__) != 0)
        return 2001;
    return 0;
}

void free_blk(memblk **b) {
    if (*b == nullptr) return;
    KXI_Free(&(*b)->base);
    KXI_Free(b);
}

/* Allocates both pool arrays at the new size before the old ones are
 * freed; on failure the old pool stays.  0, or 2. */
int pool_resize(clu_pool *p, int64_t slots) {
    if (slots <= 0 || slots > INT_MAX) return 2;
    int *ni = nullptr;
    double *nv = nullptr;
    if (IntMalloc(&ni, static_cast<uint64_t>(slots), __FILE__, __LINE__) != 0) return 2;
    if (DoubleMalloc(&nv, static_cast<uint64_t>(slots), __FILE__, __LINE__) != 0) {
        KXI_Free(&ni);
        return 2;
    }
    KXI_Free(&p->ind);
    KXI_Free(&p->val);
    p->ind = ni;
    p->val = nv;
    p->size = static_cast<int>(slots);
    p->low = 0;
    p->high = p->size - 1;
    return 0;
}

/* Bytes block 1 must hold after a factorisation. */
long ws_factor_bytes(int m, int e) {
    return r8(sizeof(luvec) * static_cast<long>(m)) * 2 + r8(sizeof(clu_eta) * static_cast<long>(e)) +
           r8(4L * e) + r8(4L * m) + 64;
}

/* Lays out block 1's factor-time arrays from its start. */
void carve_ws(clu *c) {
    c->ws->used = 0;
    c->lrow = carve<luvec>(c->ws, c->m);
    c->ucol = carve<luvec>(c->ws, c->m);
    c->eta = carve<clu_eta>(c->ws, c->etamax);
    c->etapiv = carve<int>(c->ws, c->etamax);
    c->rowchain = carve<int>(c->ws, c->m);
    for (int i = 0; i < c->m; ++i) c->rowchain[i] = -1;
}

void free_parts(clu *c) {
    free_blk(&c->ws);
    free_blk(&c->blk2);
    free_blk(&c->blk3);
    free_blk(&c->blk4);
    if (c->lusp) {
        KXI_Free(&c->lusp->ind);
        KXI_Free(&c->lusp->val);
        KXI_Free(&c->lusp);
    }
    c->lcol = c->lrow = c->ucol = c->urow = nullptr;
    c->eta = nullptr;
    c->etapiv = c->rowchain = c->prow = c->qcol = c->mark = c->list = c->etacnt = nullptr;
    c->etasum = c->dwork = nullptr;
    c->ring = nullptr;
    c->lu_stat = 5;
}

/* Transposes m source records into m target records through the pool. */
int lutpos(clu *c, const luvec *src, luvec *dst) {
    const int m = c->m;
    clu_pool *p = c->lusp;
    for (int i = 0; i < m; ++i) dst[i].count = 0;
    int64_t T = 0;
    for (int i = 0; i < m; ++i) {
        for (int k = 0; k < src[i].count; ++k) dst[src[i].ind[k]].count += 1;
        T += src[i].count;
    }
    if (T > static_cast<int64_t>(p->high) - p->low) {
        const int64_t want = 2 * T + 45LL * m;
        c->lu_stat = CLU_NO_FACTOR;
        if (pool_resize(p, want) != 0) return 2;
        return 4;
    }
    for (int i = 0; i < m; ++i) {
        if (dst[i].count == 0) {
            dst[i].ind = nullptr;
            dst[i].val = nullptr;
            continue;
        }
        dst[i].ind = p->ind + p->low;
        dst[i].val = p->val + p->low;
        p->low += dst[i].count;
        dst[i].count = 0;
    }
    for (int i = 0; i < m; ++i) {
        if (src[i].count == 0) continue;
        luvec &t = dst[src[i].ind[0]];
        t.ind[t.count] = i;
        t.val[t.count] = src[i].val[0];
        t.count += 1;
    }
    for (int i = 0; i < m; ++i) {
        for (int k = 1; k < src[i].count; ++k) {
            luvec &t = dst[src[i].ind[k]];
            t.ind[t.count] = i;
            t.val[t.count] = src[i].val[k];
            t.count += 1;
        }
    }
    return 0;
}

}  // namespace

int clu_etamax(int m, int maxeta) {
    const int p = m > 0 ? static_cast<int>(floor(pow(static_cast<double>(m), 0.7))) : 0;
    return std::max(std::max(maxeta, 20), p);
}

int64_t clu_pool_estimate(int m, int n, int64_t nonz, int palloc) {
    double d;
    int64_t a;
    if (n > m) {
        d = static_cast<double>(nonz) / n;
        a = nonz / n;
    } else {
        d = static_cast<double>(nonz + m) / (n + m);
        a = (nonz + m) / (n + m);
    }
    const double f = clu_fill_factor(d, m);
    const double E = n > m ? floor(f * m) : floor((m - n) + n * f);
    const double k = m <= 100 ? 10.0 : 4.0;
    const double V = floor(static_cast<double>(nonz) * std::min(n, m) * k / (std::max(n, m) + 1.0));
    const int64_t l = static_cast<int64_t>(std::max(E, V));
    const int64_t S = 2 * l + static_cast<int64_t>(palloc) * m * a;
    const int64_t K = 8 * S / 3;
    return 3 * (K + 2) / 4 + 3;
}

clu *clu_create(colrec *, int m, int n, int nonz, int palloc, int maxeta, int *status) {
    if (status) *status = 0;
    clu *c = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&c), sizeof(clu), __FILE__, __LINE__) != 0) {
        if (status) *status = 2001;
        return nullptr;
    }
    const int e = clu_etamax(m, maxeta);
    c->etamax = e;
    c->m = m;
    c->n = n;
    c->droptol = kEps;
    c->dpar0 = 1e-10;
    c->dpar2 = 1e-12;
    c->dpar3 = 0.01;
    c->lu_stat = 5;
    c->ncand = 4;
    c->npcand = 10;
    const int mm = m > 0 ? m : 0;
    auto fail = [&]() {
        free_parts(c);
        if (status) *status = 2001;
        return c;
    };
    c->ws_need = clu_lufac_ws_bytes(mm);
    if (alloc_blk(&c->ws, std::max(c->ws_need, ws_factor_bytes(mm, e)) + 1) != 0) return fail();
    const long ring_n = static_cast<long>(mm) + e + 1;
    if (alloc_blk(&c->blk2, r8(sizeof(luvec) * 2L * mm) + r8(sizeof(clu_ring) * ring_n) + 16) != 0) return fail();
    if (alloc_blk(&c->blk3, r8(4L * mm) * 4 + r8(4L * (e + 1)) + 16) != 0) return fail();
    if (alloc_blk(&c->blk4, r8(8L * (e + 1)) + r8(8L * mm) + 16) != 0) return fail();
    carve_ws(c);
    c->lcol = carve<luvec>(c->blk2, mm);
    c->urow = carve<luvec>(c->blk2, mm);
    c->ring = carve<clu_ring>(c->blk2, ring_n);
    c->prow = carve<int>(c->blk3, mm);
    c->qcol = carve<int>(c->blk3, mm);
    c->mark = carve<int>(c->blk3, mm);
    c->list = carve<int>(c->blk3, mm);
    c->etacnt = carve<int>(c->blk3, e + 1);
    c->etasum = carve<double>(c->blk4, e + 1);
    c->dwork = carve<double>(c->blk4, mm);
    for (long q = 0; q < ring_n; ++q) c->ring[q] = clu_ring{static_cast<int>((q + 1) % ring_n), -1};
    /* the element pool: estimate, probed against what the system can give */
    const int nn = n > 0 ? n : 0;
    int64_t slots = (mm > 0 && nn + mm > 0) ? clu_pool_estimate(mm, nn, nonz > 0 ? nonz : 0, palloc) : 16;
    if (slots < 16) slots = 16;
    int probes = 0;
    for (;;) {
        const int64_t bytes = 24LL * (nn + mm) + 12LL * (static_cast<int64_t>(nonz > 0 ? nonz : 0) + slots) + 10000;
        char *probe = nullptr;
        if (bytes > 0 && CharMalloc(&probe, static_cast<uint64_t>(bytes), __FILE__, __LINE__) == 0) {
            KXI_Free(&probe);
            break;
        }
        if (++probes >= 10) return fail();
        slots = 3 * slots / 4 + 3;
    }
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&c->lusp), sizeof(clu_pool), __FILE__, __LINE__) != 0)
        return fail();
    if (pool_resize(c->lusp, slots) != 0) return fail();
    return c;
}

void clu_delete(clu **engine) {
    if (engine == nullptr || *engine == nullptr) return;
    free_parts(*engine);
    KXI_Free(engine);
}

int clu_fact(clu *c, colrec *col, const int *head) {
    if (c == nullptr || c->lusp == nullptr) return CLU_OUT_OF_MEMORY;
    int pn = 0;
    for (int t = 0; t < c->neta && t < c->etamax; ++t) pn += c->eta[t].count;
    c->pnonz = pn;
    for (;;) {
        clu_pool *p = c->lusp;
        p->low = 0;
        p->high = p->size - 1;
        c->ws->used = 0;
        const int r = lufac(c->m, c->n, col, head, c->urow, c->lcol, c->droptol, c->prow, c->qcol, p, c->ws,
                            c->ncand);
        c->nfact_runs += 1;
        if (r == 4) {
            if (pool_resize(p, 2LL * p->size) != 0) {
                c->lu_stat = CLU_OUT_OF_MEMORY;
                carve_ws(c);
                c->neta = 0;
                return CLU_OUT_OF_MEMORY;
            }
            continue;
        }
        carve_ws(c);
        if (r != 0) {
            c->neta = 0;
            c->lu_stat = CLU_SINGULAR;
            return CLU_SINGULAR;
        }
        const int t = clu_tpos(c);
        if (t == 4) continue;
        if (t != 0) {
            c->lu_stat = CLU_OUT_OF_MEMORY;
            return CLU_OUT_OF_MEMORY;
        }
        break;
    }
    c->nfact_done += 1;
    c->nfact_accepted += 1;
    c->lu_stat = CLU_OK;
    return CLU_OK;
}

int clu_tpos(clu *c) {
    if (c == nullptr) return CLU_NO_FACTOR;
    int r = lutpos(c, c->urow, c->ucol);
    if (r != 0) return r;
    r = lutpos(c, c->lcol, c->lrow);
    if (r != 0) return r;
    const int m = c->m;
    long un = 0, ln = 0;
    for (int i = 0; i < m; ++i) {
        un += c->urow[i].count;
        ln += c->lcol[i].count;
    }
    c->unonz = static_cast<int>(un);
    c->lnonz = static_cast<int>(ln);
    if (m > 0) {
        const double q = static_cast<double>(c->lnonz) / m;
        c->spthr = static_cast<int>(std::min(static_cast<double>(m), floor(5.0 * q * q)));
    }
    if (c->neta == 0) {
        c->npcand = 10;
    } else {
        c->npcand = static_cast<int>(floor(0.5 * c->pnonz / c->neta));
        if (c->npcand <= 9) c->npcand = 10;
    }
    c->neta = 0;
    c->spsize = 0;
    for (int i = 0; i < m; ++i) c->rowchain[i] = -1;
    return 0;
}

int clu_update(clu *c, int flag, const sparsv *column, int pos, int b, double pivot) {
    if (c == nullptr) return CLU_NO_FACTOR;
    const int m = c->m;
    clu_pool *p = c->lusp;
    const bool dense = column->nnz < 0;
    /* entries the eta receives: the pivot entry and the column's others */
    int cnt = 1;
    if (dense) {
        for (int i = 0; i < m; ++i)
            if (i != pos && fabs(column->val[i]) > c->droptol) ++cnt;
    } else {
        for (int k = 0; k < column->nnz; ++k)
            if (column->ind[k] != pos) ++cnt;
    }
    c->spsize += b;
    const int bs = std::max(b, cnt);
    const int L0 = p->low + (p->low & 1);
    const int64_t room = static_cast<int64_t>(p->high) - L0;
    const int64_t need = 3LL * bs + bs / 2 + 1;
    if (!(need < room) || c->neta >= c->etamax) {
        if (c->neta > std::min(c->etamax, 30) || c->neta >= c->etamax) {
            c->lu_stat = CLU_OUT_OF_SPACE;
            return CLU_OUT_OF_SPACE;
        }
        int g = (10LL * b <= m) ? m / 10 : b;
        g = std::max(g, 5);
        if (pool_resize(p, static_cast<int64_t>(p->size) + 100LL * g) != 0) {
            c->lu_stat = CLU_OUT_OF_MEMORY;
            return CLU_OUT_OF_MEMORY;
        }
        c->lu_stat = CLU_OUT_OF_SPACE;
        return CLU_OUT_OF_SPACE;
    }
    const int t = c->neta;
    clu_eta &e = c->eta[t];
    e.pos = pos;
    e.count = cnt;
    e.vslot = L0;
    e.ind = p->ind + L0 + 2 * bs;
    const int lslot = L0 + bs / 2 + 1;
    p->low = static_cast<int>(L0 + need);
    int k = 0;
    auto push = [&](int q, double w) {
        clu_set_idx_dbl(p, L0 + 2 * k, w);
        e.ind[k] = q;
        const int ls = lslot + 3 * k;
        etalink lk{c->rowchain[q], t, q, 0, w};
        clu_set_link(p, ls, &lk);
        c->rowchain[q] = ls;
        if (k == 0) c->etapiv[t] = ls;
        ++k;
    };
    /* The column is held negated when the flag is set.  A column that still
     * carries its pivot entry gives the pivot as it is held; otherwise the
     * pivot argument has its true sign. */
    double held = 0.0;
    if (dense) {
        held = column->val[pos];
    } else {
        for (int q = 0; q < column->nnz; ++q)
            if (column->ind[q] == pos) held = column->val[q];
    }
    const double s = held != 0.0 ? held : (flag ? -pivot : pivot);
    push(pos, 1.0 / (flag ? -s : s));
    if (dense) {
        for (int i = 0; i < m; ++i)
            if (i != pos && fabs(column->val[i]) > c->droptol) push(i, -column->val[i] / s);
    } else {
        for (int q = 0; q < column->nnz; ++q)
            if (column->ind[q] != pos) push(column->ind[q], -column->val[q] / s);
    }
    c->neta += 1;
    return CLU_OK;
}

int clu_get_wfact(clu *c, int limit, int minimum) {
    if (c == nullptr) return 0;
    if (c->neta == limit) return 2;
    if (2.0 * minimum >= c->neta) return 0;
    const double m = c->m;
    const double d = static_cast<double>(c->lnonz) + c->unonz - 1.5 * m;
    if (2.0 * m * c->spsize - d * d > 0.0 && c->neta >= pow(m, 0.45)) return 10;
    return 0;
}

int clu_eta_size(clu *c) { return c ? c->neta : 0; }
void clu_eta_roll(clu *c, int k) {
    if (c) c->neta += k;
}
void clu_reset_lusp(clu *c) {
    if (c == nullptr || c->lusp == nullptr) return;
    c->lusp->low = 0;
    c->lusp->high = c->lusp->size - 1;
    /* the factor held in the pool is gone until the next factorisation */
    c->lu_stat = CLU_NO_FACTOR;
}
int clu_lusp_len(clu *c) { return (c && c->lusp) ? c->lusp->size : 0; }
int clu_num_lnonz(clu *c) { return c ? c->lnonz : 0; }
int clu_num_unonz(clu *c) { return c ? c->unonz : 0; }
int clu_num_pnonz(clu *c) { return c ? c->pnonz : 0; }
int clu_num_spsize(clu *c) { return c ? c->spsize : 0; }
int clu_get_npcand(clu *c) { return c ? c->npcand : 0; }
int clu_get_rank(clu *c) { return c ? c->m : 0; }
double clu_get_rcond(clu *) { return 1.0; }
int clu_get_lu_stat(clu *c) { return c ? c->lu_stat : CLU_NO_FACTOR; }

int clu_get_iinfo(clu *c, int id, int *value) {
    if (c == nullptr || value == nullptr) return -1;
    switch (id) {
        case 3004: *value = c->nfact_done; return 0;
        case 3005: *value = c->nfact_accepted; return 0;
        case 3006: *value = c->nfact_runs; return 0;
        case 3007: *value = 1; return 0;
        case 3008: *value = c->lnonz; return 0;
        case 3009: *value = c->unonz; return 0;
        case 3010: *value = c->pnonz; return 0;
        case 3011: *value = c->npcand; return 0;
        case 3012: *value = c->spsize; return 0;
        case 3013: *value = c->neta; return 0;
        case 3014: *value = c->lusp ? c->lusp->size : 0; return 0;
        default: return -1;
    }
}

int clu_get_dinfo(clu *, int, double *) { return -1; }
int clu_set_ipar(clu *, int, int) { return 0; }
int clu_set_dpar(clu *, int, double) { return 0; }
int clu_get_ipar(clu *, int, int *) { return 0; }

int clu_get_dpar(clu *c, int code, double *value) {
    if (c == nullptr || value == nullptr) return 2009;
    switch (code) {
        case CLU_DPAR_TOL0: *value = c->dpar0; return 0;
        case CLU_DPAR_DROPTOL: *value = c->droptol; return 0;
        case CLU_DPAR_TOL2: *value = c->dpar2; return 0;
        case CLU_DPAR_TOL3: *value = c->dpar3; return 0;
        default: return 2009;
    }
}

int clu_print_fact(clu *c, const char *path, colrec *col, const int *head) {
    if (c == nullptr || path == nullptr) return -1;
    FILE *fp = fopen(path, "wt");
    if (fp == nullptr) return -1;
    const int m = c->m;
    for (int k = 0; k < m; ++k) {
        const colrec &cr = col[head[k]];
        for (int q = 0; q < cr.len; ++q) fprintf(fp, "%s, %5d, %5d, %32.16e\n", "A", cr.ind[q], k, cr.val[q]);
    }
    for (int k = 0; k < m; ++k) fprintf(fp, "%s, %5d, %5d, %32d\n", "P", k, k, c->prow[k]);
    for (int k = 0; k < m; ++k) fprintf(fp, "%s, %5d, %5d, %32d\n", "Q", k, k, c->qcol[k]);
    for (int i = 0; i < m; ++i)
        if (c->urow[i].count > 0) fprintf(fp, "%s, %5d, %5d, %32.16e\n", "D", i, c->urow[i].ind[0], c->urow[i].val[0]);
    for (int i = 0; i < m; ++i)
        for (int q = 0; q < c->lcol[i].count; ++q)
            fprintf(fp, "%s, %5d, %5d, %32.16e\n", "L", i, c->lcol[i].ind[q], c->lcol[i].val[q]);
    for (int j = 0; j < m; ++j)
        for (int q = 0; q < c->ucol[j].count; ++q)
            fprintf(fp, "%s, %5d, %5d, %32.16e\n", "U", j, c->ucol[j].ind[q], c->ucol[j].val[q]);
    fclose(fp);
    return 0;
}
