/* Multiple minimum degree ordering and the supernodal symbolic phase. */
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "env/memory.h"
#include "xsf_fixture.h"

#if defined(KORVA_HAVE_METIS)
extern "C" void libmetis__genmmd(int32_t neqns, int32_t *xadj, int32_t *adjncy, int32_t *invp, int32_t *perm,
                                 int32_t delta, int32_t *head, int32_t *qsize, int32_t *list, int32_t *marker,
                                 int32_t maxint, int32_t *ncsub);
#endif

namespace {

using xsffix::Csc;

struct Order {
    std::vector<int> perm, invp;
    int rc = 0;
};

Order order(const Csc &a)
{
    Order o;
    o.perm.assign(a.n, -7);
    o.invp.assign(a.n, -7);
    o.rc = xsf_ldlblk_ordmmd(a.n, a.beg.data(), a.ind.data(), o.perm.data(), o.invp.data());
    return o;
}

bool inverse(const Order &o)
{
    const int n = static_cast<int>(o.perm.size());
    for (int k = 1; k <= n; ++k) {
        const int v = o.perm[k - 1];
        if (v < 1 || v > n || o.invp[v - 1] != k) return false;
    }
    return true;
}

/* Pattern only: one diagonal entry per column plus the given edges. */
Csc pattern(int n, const std::vector<std::pair<int, int>> &edges)
{
    std::vector<std::tuple<int, int, double>> e;
    for (int i = 0; i < n; ++i) e.emplace_back(i, i, 1.0);
    for (auto [i, j] : edges) e.emplace_back(i, j, 1.0);
    return xsffix::symmetric(n, e);
}

/* The patterns of the property checks. */
std::vector<std::pair<std::string, Csc>> patterns()
{
    std::vector<std::pair<std::string, Csc>> v;
    for (int k : {5, 10, 30}) v.emplace_back("grid " + std::to_string(k), xsffix::grid2d(k));
    v.emplace_back("grid 8^3", xsffix::grid3d(8));
    for (unsigned s = 1; s <= 4; ++s) v.emplace_back("random " + std::to_string(s), xsffix::random_sym(60 * s, 0.05 / s, s));
    std::ifstream manifest(std::string(KORVA_SHARED_DATA) + "/MANIFEST.csv");
    std::string line;
    while (std::getline(manifest, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("maros_meszaros,", 0) != 0 || line.size() < 3 || line.substr(line.size() - 3) != ",ci") continue;
        const std::string name = line.substr(15, line.find(',', 15) - 15);
        Csc h = xsffix::hessian(name);
        if (h.n > 0) v.emplace_back(name, std::move(h));
    }
    return v;
}

TEST(XsfOrdering, EdgeCases)
{
    {
        Order o = order(pattern(1, {}));
        EXPECT_EQ(o.rc, 0);
        EXPECT_EQ(o.perm, std::vector<int>{1});
    }
    /* isolated nodes: reversed order, also without any stored entry */
    Csc none;
    none.n = 4;
    none.beg.assign(5, 0);
    none.ind.assign(1, 0); /* a row array with nothing in use */
    for (const Csc &a : {pattern(4, {}), none}) {
        Order o = order(a);
        EXPECT_EQ(o.rc, 0);
        EXPECT_EQ(o.perm, (std::vector<int>{4, 3, 2, 1}));
        EXPECT_EQ(o.invp, (std::vector<int>{4, 3, 2, 1}));
    }
    /* arrow: the dense node last */
    Order arrow = order(pattern(6, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
    EXPECT_EQ(arrow.perm.back(), 1);
    EXPECT_TRUE(inverse(arrow));
    /* path 0-1-2: both ends in one pass, the higher-numbered first */
    EXPECT_EQ(order(pattern(3, {{1, 0}, {2, 1}})).perm, (std::vector<int>{3, 1, 2}));

    Csc one = pattern(3, {{1, 0}});
    std::vector<int> perm(3, -7), invp(3, -7);
    EXPECT_EQ(xsf_ldlblk_ordmmd(0, one.beg.data(), one.ind.data(), perm.data(), invp.data()), XSF_ERR_INPUT);
    EXPECT_EQ(xsf_ldlblk_ordmmd(-1, one.beg.data(), one.ind.data(), perm.data(), invp.data()), XSF_ERR_INPUT);
    EXPECT_EQ(xsf_ldlblk_ordmmd(3, nullptr, one.ind.data(), perm.data(), invp.data()), XSF_ERR_NULL);
    EXPECT_EQ(xsf_ldlblk_ordmmd(3, one.beg.data(), nullptr, perm.data(), invp.data()), XSF_ERR_NULL);
    for (uint64_t k = 1; k <= 4; ++k) {
        kxi_test_fail_alloc_from(k);
        EXPECT_EQ(xsf_ldlblk_ordmmd(3, one.beg.data(), one.ind.data(), perm.data(), invp.data()), XSF_ERR_MEMORY);
        kxi_test_fail_alloc_from(0);
    }
    EXPECT_EQ(perm, std::vector<int>(3, -7));
    EXPECT_EQ(invp, std::vector<int>(3, -7));
}

#if defined(KORVA_HAVE_METIS)
/* The published routine as translated by METIS, run with delta 0 and
 * maxint 32767 on the same one-based structure. */
Order reference(const Csc &a)
{
    const int n = a.n;
    std::vector<int32_t> xadj(n + 1), adj(a.ind.size() + 1), w(4 * (n + 1)), perm(n + 1), invp(n + 1);
    xsf_ldlblk_reindex_adjf77(xadj.data(), adj.data(), a.beg.data(), a.ind.data(), n);
    int32_t ncsub = 0;
    libmetis__genmmd(n, xadj.data(), adj.data(), invp.data(), perm.data(), 0, w.data(), w.data() + (n + 1),
                     w.data() + 2 * (n + 1), w.data() + 3 * (n + 1), 32767, &ncsub);
    Order o;
    o.perm.assign(perm.begin(), perm.begin() + n);
    o.invp.assign(invp.begin(), invp.begin() + n);
    return o;
}

/* METIS's translation starts every node at the degree of its number of
 * neighbours (at least 1) where the published routine counts the node
 * itself as well; every later step is the published one.  With the same
 * start the two orderings agree exactly, which checks elimination, degree
 * update, supervariables and numbering; the published start is checked on
 * its own cases above and through the properties below. */
TEST(XsfOrdering, SameAsPublishedRoutine)
{
    struct Offset {
        Offset() { kxi_test_mmd_initial_offset = 0; }
        ~Offset() { kxi_test_mmd_initial_offset = 1; }
    } metis_start;
    for (const auto &[name, a] : patterns()) {
        Order o = order(a);
        ASSERT_EQ(o.rc, 0) << name;
        EXPECT_TRUE(inverse(o)) << name;
        Order r = reference(a);
        EXPECT_EQ(o.perm, r.perm) << name;
        EXPECT_EQ(o.invp, r.invp) << name;
    }
}
#endif

/* Structure of L under a one-based ordering by explicit elimination: the
 * sorted row lists of every column, diagonal first. */
std::vector<std::vector<int>> eliminate(const Csc &a, const std::vector<int> &perm)
{
    const int n = a.n;
    std::vector<int> invp(n);
    for (int k = 0; k < n; ++k) invp[perm[k] - 1] = k;
    std::vector<std::set<int>> s(n);
    for (int j = 0; j < n; ++j)
        for (int p = a.beg[j]; p < a.beg[j + 1]; ++p) {
            const int r = invp[a.ind[p]], c = invp[j];
            if (r >= c) s[c].insert(r);
        }
    std::vector<std::vector<int>> cols(n);
    for (int j = 0; j < n; ++j) {
        s[j].insert(j);
        cols[j].assign(s[j].begin(), s[j].end());
        if (cols[j].size() > 1) {
            const int parent = cols[j][1];
            for (size_t k = 1; k < cols[j].size(); ++k) s[parent].insert(cols[j][k]);
        }
    }
    return cols;
}

struct Symbolic {
    xsf_ldlnp *f = nullptr;
    std::vector<int> mmd_perm;
    int rc = 0;
    explicit Symbolic(const Csc &a)
    {
        xsf_spmat *m = xsffix::make(a, &rc);
        if (!m) return;
        f = xsf_ldlblk_new(m, a.n, &rc);
        xsf_spmat_dispose(&m);
        if (rc) return;
        mmd_perm.resize(a.n);
        std::vector<int> invp(a.n);
        xsf_ldlblk_ordmmd(a.n, f->A->colbeg, f->A->rowind, mmd_perm.data(), invp.data());
        rc = xsf_ldlblk_symfact(f, 0);
    }
    ~Symbolic() { xsf_ldlblk_dispose(&f); }
    std::vector<int> col(int j) const
    {
        return {f->np->lrow + f->np->xlnz[j], f->np->lrow + f->np->xlnz[j + 1]};
    }
};

TEST(XsfSymbolic, SmallPatterns)
{
    {
        Symbolic s(pattern(5, {}));
        ASSERT_EQ(s.rc, 0);
        EXPECT_EQ(s.f->np->nsuper, 5);
        EXPECT_EQ(s.f->nnzl, 5);
        EXPECT_EQ(std::vector<int>(s.f->np->xlnz, s.f->np->xlnz + 6), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        for (int j = 0; j < 5; ++j) EXPECT_EQ(s.f->np->lrow[j], j);
        EXPECT_EQ(s.f->np->tmpsiz, 0);
        EXPECT_EQ(std::vector<int>(s.f->perm, s.f->perm + 5), s.mmd_perm);
    }
    {
        std::vector<std::pair<int, int>> e;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < i; ++j) e.emplace_back(i, j);
        Symbolic s(pattern(6, e));
        ASSERT_EQ(s.rc, 0);
        EXPECT_EQ(s.f->np->nsuper, 1);
        EXPECT_EQ(s.f->np->xsuper[0], 1);
        EXPECT_EQ(s.f->np->xsuper[1], 7);
        EXPECT_EQ(s.f->nnzl, 21);
        EXPECT_EQ(s.f->np->tmpsiz, 0);
        for (int j = 0; j < 6; ++j) {
            std::vector<int> rows(6 - j);
            std::iota(rows.begin(), rows.end(), j);
            EXPECT_EQ(s.col(j), rows);
        }
    }
    for (int n : {2, 3, 9}) {
        std::vector<std::pair<int, int>> e;
        for (int i = 1; i < n; ++i) e.emplace_back(i, i - 1);
        Symbolic s(pattern(n, e));
        ASSERT_EQ(s.rc, 0);
        EXPECT_EQ(s.f->nnzl, 2 * n - 1) << n;
        const int ns = s.f->np->nsuper;
        EXPECT_EQ(ns, n - 1) << n;
        for (int k = 0; k + 1 < ns; ++k) EXPECT_EQ(s.f->np->xsuper[k + 1] - s.f->np->xsuper[k], 1);
        EXPECT_EQ(s.f->np->xsuper[ns] - s.f->np->xsuper[ns - 1], 2) << n;
    }
    int *xlnz = nullptr, *lrow = nullptr, nnzl = -1, nsuper = -1, tmpsiz = -1, xs[2], sn[1], sp[1];
    double *lnz = nullptr;
    int beg[] = {0}, ind[] = {0}, perm[] = {1}, invp[] = {1};
    EXPECT_EQ(xsf_ldlblk_symf(0, beg, ind, perm, invp, 0, &xlnz, &lrow, &lnz, &nnzl, xs, &nsuper, sn, sp, &tmpsiz),
              XSF_ERR_ORDER);
    EXPECT_EQ(xlnz, nullptr);
    EXPECT_EQ(nnzl, -1);
}

/* On every pattern: sorted columns starting with their diagonal, the same
 * structure as explicit elimination, no fill added by the postorderings,
 * supernodes as packed trapezoids, and a numeric phase that never runs out
 * of work area. */
TEST(XsfSymbolic, StructureProperties)
{
    for (const auto &[name, a] : patterns()) {
        Symbolic s(a);
        ASSERT_EQ(s.rc, 0) << name;
        const int n = a.n;
        const auto ref = eliminate(a, std::vector<int>(s.f->perm, s.f->perm + n));
        size_t mmd_fill = 0;
        for (const auto &c : eliminate(a, s.mmd_perm)) mmd_fill += c.size();
        EXPECT_EQ(static_cast<size_t>(s.f->nnzl), mmd_fill) << name;
        bool same = true;
        for (int j = 0; j < n && same; ++j) same = s.col(j) == ref[j];
        EXPECT_TRUE(same) << name;
        const xsf_ldlnp_np *np = s.f->np;
        bool packed = true;
        for (int k = 0; k < np->nsuper && packed; ++k) {
            const int f = np->xsuper[k] - 1, l = np->xsuper[k + 1] - 1;
            const auto first = s.col(f);
            for (int c = f + 1; c < l && packed; ++c)
                packed = s.col(c) == std::vector<int>(first.begin() + (c - f), first.end());
        }
        EXPECT_TRUE(packed) << name;
        int type = 0;
        EXPECT_EQ(xsf_ldlblk_numfact(s.f, nullptr, &type), 0) << name;
    }
}

}  // namespace
