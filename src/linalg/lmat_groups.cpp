/* Groups of vectors with equal index structure (and, on request,
 * proportional values) by partition refinement with counting sorts.
 *
 * Group links in out[k]: ~k no group; -(s+1) head with next member s;
 * s+1 member with next member s; 0 last member. */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "env/memory.h"
#include "linalg/lmat.h"
#include "model/model.h"

namespace {

/* Vectors as begin, length, indices and values. */
struct VecSource {
    const int *beg;
    const int *len;      /* NULL: length from beg[k+1]-beg[k] */
    const int *subs;
    const double *vals;
    int length(int k) const { return len ? len[k] : beg[k + 1] - beg[k]; }
};

struct RKey {
    double key;
    int vec;
};

/* Fixed order of non-finite keys after every finite key. */
int key_class(double x)
{
    if (std::isnan(x)) return 3;
    if (x == HUGE_VAL) return 1;
    if (x == -HUGE_VAL) return 2;
    return 0;
}

inline int lnk_none(int k) { return -k - 1; }

void link_chain(int *out, const int *members, int cnt)
{
    /* members[0] is the head; then the members in order */
    if (cnt == 1) {
        out[members[0]] = lnk_none(members[0]);
        return;
    }
    out[members[0]] = -(members[1] + 1);
    for (int t = 1; t < cnt - 1; ++t) out[members[t]] = members[t + 1] + 1;
    out[members[cnt - 1]] = 0;
}

int structure_groups(const VecSource &src, int n, int m, int *work, int *out, const int *adj)
{
    int *counters = work;
    int *keys = work + m;
    int *consumed = keys + m;
    int *pairs = consumed + n;
    int *fin = pairs + 2 * static_cast<int64_t>(n);
    int nkeys = 0, np = 0, nf = 0;

    auto considered = [&](int k) { return src.length(k) - (adj ? adj[k] : 0); };
    auto count_key = [&](int key) {
        if (counters[key]++ == 0) keys[nkeys++] = key;
    };

    /* Stage 1: bucket by considered length. */
    for (int i = 0; i < m; ++i) counters[i] = 0;
    int last_empty = -1;
    for (int k = 0; k < n; ++k) {
        const int L = considered(k);
        consumed[k] = 0;
        if (L <= 0) {
            out[k] = last_empty >= 0 ? last_empty + 1 : 0;
            last_empty = k;
            continue;
        }
        pairs[2 * np] = k;
        pairs[2 * np + 1] = L - 1;
        ++np;
        count_key(L - 1);
    }
    if (last_empty >= 0) out[last_empty] = out[last_empty] != 0 ? -out[last_empty] : lnk_none(last_empty);
    if (nkeys >= 2) lin_sort1(nkeys, np, keys, counters, pairs, fin);
    else if (nkeys == 1) counters[keys[0]] = 0;
    nkeys = 0;
    int next_class = 0;
    {
        int prev = -1, cls = -1;
        for (int t = 0; t < np; ++t) {
            const int key = pairs[2 * t + 1];
            if (t == 0 || key != prev) ++cls;
            prev = key;
            pairs[2 * t + 1] = cls;
        }
        next_class = cls + 1;
    }

    /* Stage 2: refine the last block until every block is finished. */
    while (np > 0) {
        const int cls = pairs[2 * (np - 1) + 1];
        int start = np - 1;
        while (start > 0 && pairs[2 * (start - 1) + 1] == cls) --start;
        const int size = np - start;
        const int v = pairs[2 * start];
        const int L = considered(v);
        if (size == 1 || consumed[v] == L) {
            for (int t = np - 1; t >= start; --t) {
                fin[2 * nf] = pairs[2 * t];
                fin[2 * nf + 1] = cls;
                ++nf;
            }
            np = start;
            continue;
        }
        for (int t = start; t < np; ++t) {
            const int w = pairs[2 * t];
            const int s = src.subs[src.beg[w] + consumed[w]];
            pairs[2 * t + 1] = s;
            ++consumed[w];
            count_key(s);
        }
        if (nkeys == 1) {
            counters[keys[0]] = 0;
            nkeys = 0;
            for (int t = start; t < np; ++t) pairs[2 * t + 1] = cls;
            continue;
        }
        lin_sort1(nkeys, size, keys, counters, pairs + 2 * start, fin + 2 * nf);
        nkeys = 0;
        int prev = pairs[2 * start + 1];
        int cur = cls;
        for (int t = start; t < np; ++t) {
            const int s = pairs[2 * t + 1];
            if (s != prev) {
                cur = next_class++;
                prev = s;
            }
            pairs[2 * t + 1] = cur;
        }
    }

    /* Stage 3: links from the finished blocks (vectors in descending order). */
    int patterns = 0;
    for (int t = 0; t < nf;) {
        int e = t;
        while (e + 1 < nf && fin[2 * (e + 1) + 1] == fin[2 * t + 1]) ++e;
        ++patterns;
        if (e == t) {
            out[fin[2 * t]] = lnk_none(fin[2 * t]);
        } else {
            out[fin[2 * t]] = 0;
            for (int u = t + 1; u <= e; ++u) out[fin[2 * u]] = fin[2 * (u - 1)] + 1;
            out[fin[2 * e]] = -out[fin[2 * e]];
        }
        t = e + 1;
    }
    return patterns > 0 ? patterns : 1;
}

/* Value test on the structure groups. */
int value_groups(const VecSource &src, int n, int *work, int *out, const int *adj, double tol)
{
    RKey *rec = nullptr;
    if (n > 0 && KXI_BytesCalloc(reinterpret_cast<void **>(&rec), sizeof(RKey) * static_cast<uint64_t>(n),
                                 __FILE__, __LINE__))
        return 0;
    int *partner = work;
    int *agreed = work + n;
    int *chain = work + 2 * static_cast<int64_t>(n);
    for (int k = 0; k < n; ++k) partner[k] = agreed[k] = 0;
    auto considered = [&](int k) { return src.length(k) - (adj ? adj[k] : 0); };
    auto val = [&](int k, int p) { return src.vals[src.beg[k] + p]; };
    int groups = 0;

    for (int k = 0; k < n; ++k) {
        if (out[k] >= 0 || out[k] == lnk_none(k) || agreed[k] != 0) continue;
        int cnt = 0;
        for (int v = k;;) {
            rec[cnt].vec = v;
            rec[cnt].key = 1.0;
            ++cnt;
            agreed[v] = 2;
            const int o = out[v];
            if (o == 0) break;
            v = o < 0 ? -o - 1 : o - 1;
        }
        const int L = considered(k);
        if (L >= 2) {
            for (int t = 0; t < cnt; ++t) rec[t].key = val(rec[t].vec, 1) / val(rec[t].vec, 0);
            std::stable_sort(rec, rec + cnt,
                             [](const RKey &a, const RKey &b) { return compare_rkey(&a, &b) < 0; });
        }
        for (int r0 = 0; r0 < cnt;) {
            int r1 = r0 + 1;
            while (r1 < cnt && std::fabs(rec[r0].key - rec[r1].key) < tol) ++r1;
            const int run = r1 - r0;
            if (L == 1) {
                for (int t = 0; t < run; ++t) chain[t] = rec[r0 + t].vec;
                link_chain(out, chain, run);
                groups += run > 1;
            } else if (L <= 2 || run <= 999) {
                for (int t = r0; t < r1; ++t) rec[t].key = 0.0; /* reused: 1 = taken */
                for (int t = r0; t < r1; ++t) {
                    if (rec[t].key != 0.0) continue;
                    const int a = rec[t].vec;
                    rec[t].key = 1.0;
                    const int La = considered(a);
                    if (La == 0) {
                        out[a] = lnk_none(a);
                        continue;
                    }
                    int members = 0;
                    chain[members++] = a;
                    for (int u = t + 1; u < r1; ++u) {
                        if (rec[u].key != 0.0) continue;
                        const int b = rec[u].vec;
                        if (partner[b] != partner[a] || agreed[b] != agreed[a]) continue;
                        const int p0 = agreed[a];
                        partner[b] = a + 1;
                        const double r1v = val(a, 0) / val(b, 0);
                        const double r2v = val(b, 0) / val(a, 0);
                        const int Lb = considered(b);
                        int p = p0;
                        for (; p < Lb; ++p) {
                            const double av = val(a, p), bv = val(b, p);
                            const double allow =
                                (std::fabs(av) < 1.0 && std::fabs(bv) < 1.0) ? 30.0 * tol : 10.0 * tol;
                            const double d = std::max(std::fabs(av / bv - r1v), std::fabs(bv / av - r2v));
                            if (!std::isfinite(d) || d > allow) break;
                        }
                        if (p < Lb) {
                            agreed[b] = p;
                            continue;
                        }
                        agreed[b] = Lb;
                        rec[u].key = 1.0;
                        chain[members++] = b;
                    }
                    link_chain(out, chain, members);
                    groups += members > 1;
                }
            } else {
                for (int t = r0; t < r1; ++t) out[rec[t].vec] = lnk_none(rec[t].vec);
            }
            r0 = r1;
        }
    }
    KXI_Free(&rec);
    return groups + 1;
}

int same_struc(const VecSource &src, int n, int m, int *work, int *out, const int *adj,
               int compare_vals, double tol)
{
    if (n <= 0) return 1;
    const int res = structure_groups(src, n, m, work, out, adj);
    if (!compare_vals || !src.vals) return res;
    return value_groups(src, n, work, out, adj, tol);
}

}  // namespace

void lin_sort1(int nkeys, int nitems, const int *keys, int *counters, int *items, int *scratch)
{
    int run = 0;
    for (int t = 0; t < nkeys; ++t) {
        const int c = counters[keys[t]];
        counters[keys[t]] = run;
        run += c;
    }
    for (int t = 0; t < nitems; ++t) {
        const int q = counters[items[2 * t + 1]]++;
        scratch[2 * q] = items[2 * t];
        scratch[2 * q + 1] = items[2 * t + 1];
    }
    std::copy(scratch, scratch + 2 * static_cast<int64_t>(nitems), items);
    for (int t = 0; t < nkeys; ++t) counters[keys[t]] = 0;
}

int compare_rkey(const void *a, const void *b)
{
    const double x = static_cast<const RKey *>(a)->key;
    const double y = static_cast<const RKey *>(b)->key;
    const int cx = key_class(x), cy = key_class(y);
    if (cx != cy) return cx < cy ? -1 : 1;
    if (cx != 0) return 0;
    if (x > y) return -1;
    if (x < y) return 1;
    return 0;
}

int lmat_same_col_struc(const lmat *a, int m, int *work, int *out, const int *adj, int compare_vals,
                        double tol)
{
    if (!a || !work || !out || a->maxnnz < 0) return 0;
    const VecSource src{a->adjlist, nullptr, a->subs, a->vals};
    return same_struc(src, a->nvec, m, work, out, adj, compare_vals, tol);
}

int lmat_same_col_struc_prob(KXmodelRec *model, int m, int *work, int *out, const int *adj,
                             int compare_vals, double tol)
{
    if (!model || !work || !out || !model->cols_sorted) return 0;
    const VecSource src{model->col_beg, model->col_len, model->row_ndx, model->coef};
    return same_struc(src, model->n_vars, m, work, out, adj, compare_vals, tol);
}
