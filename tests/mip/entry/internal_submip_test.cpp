/* The internal sub-MIP solve on copies of p0033 and lseu: results, the
 * sub-model's settings after every kind of exit, and what the child tree is
 * handed (through a scripted search). */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korva.h"
#include "mip/bandb_pam.h"
#include "mip/bnb/bnb.h"
#include "mip/data/mip_fixture.h"
#include "mip/entry/entry_fixture.h"
#include "mip/entry/internal_submip.h"
#include "mip/entry/mip_entry.h"
#include "model/model.h"

namespace {

using entryfx::collect;

/* What a request from the root heuristics looks like: no limits, nesting 0. */
submip_settings plain_request(int prelevel)
{
    submip_settings s{};
    s.mode = 0;
    s.fp_mode = 0;
    s.iter_cap = -1;
    s.iter_limit = -1;
    s.iter_limit_sim = s.iter_limit_nlp = s.iter_limit_ipm = -1;
    s.branch_limit = -1;
    s.time_limit = -1;
    s.time_limit2 = -1;
    s.cutoff = 1e30;
    s.aopt_time = -1;
    s.work_time = -1;
    s.presolve_level = prelevel;
    return s;
}

struct Counters {
    int lp = 0, branch = 0, aux[3] = {0, 0, 0};
    double sim = 0, bar = 0, nlp = 0, bound = -1e30, v1 = 0, v2 = 0, avg = 0;
    int early = 0, by_pre = 0, avg_n = 0;
};

int solve(KXmodel m, submip_settings &s, Counters &c, int mode = 6)
{
    return internal_bnbSolve(m, &s, &c.lp, &c.branch, &c.sim, &c.bar, &c.nlp, &c.aux[0], &c.aux[1], &c.aux[2],
                             &c.bound, &c.early, &c.by_pre, &c.v1, &c.v2, nullptr, nullptr, 0, 0, mode, &c.avg,
                             &c.avg_n);
}

/* The six settings the solve may change, as the sub-model holds them. */
struct Six {
    int sb, ns, heu, use;
    double cut, add;
    explicit Six(KXmodel m)
    {
        const BandBPam &p = *m->BandBPam;
        sb = p.strongbranchlevel, ns = p.nodeselrule, heu = p.heulevel, use = p.usecutoffobj;
        cut = p.cutoffobj, add = p.addcutper;
    }
    bool operator==(const Six &o) const
    {
        return sb == o.sb && ns == o.ns && heu == o.heu && use == o.use && cut == o.cut && add == o.add;
    }
};

/* Settings that each solve below would change: node rule 4 with the switch
 * allowed, a high heuristic level, no cutoff, a cut share above 1. */
void provoke(KXmodel m)
{
    BandBPam &p = *m->BandBPam;
    p.nodeselrule = 4;
    p.heulevel = 6;
    p.addcutper = 3.0;
}

TEST(InternalSubMip, SolvesCopiesOfRealModelsWithAndWithoutPresolve)
{
    struct Case {
        const char *file;
        double opt;
        int prelevel; /* -1: the block's own level */
    } cases[] = {{"miplib3/p0033.mps.gz", 3089, 0}, {"miplib3/p0033.mps.gz", 3089, -1},
                 {"miplib3/lseu.mps.gz", 1120, 0},  {"miplib3/lseu.mps.gz", 1120, -1}};
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.file) + (k.prelevel == 0 ? " without presolve" : " with presolve"));
        mipfx::Model model;
        ASSERT_EQ(model.read(k.file), 0);
        std::string log;
        KXsetModelLogfunc(model, collect, &log);
        KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, 9);
        provoke(model);
        const Six before(model);
        submip_settings s = plain_request(k.prelevel < 0 ? model.get()->BandBPam->prelevel : k.prelevel);
        s.nodesel_switch = 1;
        Counters c;
        ASSERT_EQ(solve(model, s, c), 0);
        ASSERT_NE(model.get()->mipsol, nullptr);
        EXPECT_EQ(model.get()->mipsol->MIPstatus, KX_STATUS_OPTIMAL);
        EXPECT_NEAR(model.get()->mipsol->mip_obj, k.opt, 1e-6 * k.opt);
        EXPECT_EQ(log.find("Presolving internal B&B") != std::string::npos, k.prelevel != 0);
        EXPECT_NE(log.find("Creating new tree"), std::string::npos);
        EXPECT_NE(log.find("Exiting internal B&B"), std::string::npos);
        EXPECT_TRUE(Six(model) == before);
        EXPECT_GT(c.lp, 0); /* the caller's counters grew by the sub-search's work */
        EXPECT_GT(c.sim, 0);
    }
}

int stop_at_once(KXmodel, int, void *) { return 1; }

/* Every exit puts the six settings back: success, a stop asked for before
 * the search, and a tree record that cannot be allocated. */
TEST(InternalSubMip, EveryExitPutsTheSettingsBack)
{
    struct Case {
        const char *what;
        int want;
    } cases[] = {{"success", 0}, {"stop before the search", KXERR_USER_INTERRUPT}, {"no tree record", 2001}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        mipfx::Model model;
        ASSERT_EQ(model.read("miplib3/p0033.mps.gz"), 0);
        KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, 0);
        provoke(model);
        const Six before(model);
        submip_settings s = plain_request(0);
        s.nodesel_switch = 1;
        s.ref_mode = 1;
        s.ref_obj = 5000;
        if (k.want == KXERR_USER_INTERRUPT) {
            s.time_limit = 100;
            KXsetCallback(model, stop_at_once, nullptr);
        }
        if (k.want == 2001) kxi_test_fail_tree_record(1);
        Counters c;
        EXPECT_EQ(solve(model, s, c), k.want);
        EXPECT_TRUE(Six(model) == before);
        kxi_test_fail_tree_record(0);
    }
}

/* What the scripted search saw of its tree. */
struct Seen {
    double itr_limit = 0;
    int node_pool = 0, sb_level = 0, sb_donum = 0, calls = 0;
} g_seen;

int seeing_solve(bnb *b, int)
{
    ++g_seen.calls;
    g_seen.itr_limit = b->lim.itr_limit;
    g_seen.node_pool = b->strat.node_pool_init;
    g_seen.sb_level = b->strat.strong_branch_level;
    g_seen.sb_donum = b->strat.strong_branch_donum;
    b->search_status = 2;
    return 0;
}

TEST(InternalSubMip, ChildTreeGetsTheRequestedLimitsAndHalfTheNodePool)
{
    mipfx::Model model;
    ASSERT_EQ(model.read("miplib3/p0033.mps.gz"), 0);
    KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, 0);
    BandBPam &p = *model.get()->BandBPam;
    p.nodepool_size = 1000;
    p.strongbranchlevel = 10;
    p.strongbranchdonum = 3;
    submip_settings s = plain_request(0);
    s.mode = 2;
    s.work_time = -1;
    s.iter_limit = 777;
    g_seen = Seen{};
    kxi_test_set_bnb_solve(seeing_solve);
    Counters c;
    EXPECT_EQ(solve(model, s, c), 0);
    kxi_test_set_bnb_solve(nullptr);
    ASSERT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.itr_limit, 777);
    EXPECT_EQ(g_seen.node_pool, 500);
    EXPECT_EQ(g_seen.sb_level, 4);
    EXPECT_EQ(g_seen.sb_donum, 0);
    /* nothing found, none known: infeasible */
    EXPECT_EQ(model.get()->mipsol->MIPstatus, KX_STATUS_INFEASIBLE);
}

TEST(InternalSubMip, ReducedStrongBranchingEffort)
{
    /* (s, d) -> (s', d'): s' = s/3 + 1 below 27; d' = min(d, 10) from
     * s' >= 5, else floor(min(d, 10)/3) - 1 for d > 2 and 0 otherwise;
     * from 27 on s' = 10 and d' = min(d, 10). */
    const int table[][4] = {{0, 3, 1, 0},   {10, 3, 4, 0},   {10, 2, 4, 0},   {10, 9, 4, 2},
                            {10, 30, 4, 2}, {12, 30, 5, 10}, {20, 7, 7, 7},   {26, 12, 9, 10},
                            {27, 4, 10, 4}, {40, 25, 10, 10}};
    for (const auto &t : table) {
        int s = t[0], d = t[1];
        kxi_submip_reduced_effort(&s, &d);
        EXPECT_EQ(s, t[2]) << t[0] << "," << t[1];
        EXPECT_EQ(d, t[3]) << t[0] << "," << t[1];
    }
}

/* A presolve that proves the sub-MIP infeasible: a known point becomes the
 * optimum; without one the sub-MIP is infeasible. */
int g_pre_outcome = 0;
int scripted_pre(KXmodel, KXmodel *red, poststack *, int, int, int, double, double, int *status, int, cgraph *,
                 cgraph **graph, int, int, const lt_time *, int)
{
    *red = nullptr;
    *graph = nullptr;
    *status = g_pre_outcome;
    return 0;
}

TEST(InternalSubMip, PresolveInfeasibleKeepsAKnownPointAsOptimal)
{
    for (int known : {1, 0}) {
        SCOPED_TRACE(known ? "a point known" : "none known");
        mipfx::Model model;
        ASSERT_EQ(model.read("miplib3/p0033.mps.gz"), 0);
        KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, 0);
        submip_settings s = plain_request(1);
        if (known) {
            s.cutoff_flag = 2;
            s.inherited_obj = 3089;
        }
        g_pre_outcome = -1;
        kxi_test_set_mip_pre(scripted_pre);
        Counters c;
        EXPECT_EQ(solve(model, s, c), 0);
        kxi_test_set_mip_pre(nullptr);
        EXPECT_EQ(model.get()->mipsol->MIPstatus, known ? KX_STATUS_OPTIMAL : KX_STATUS_INFEASIBLE);
        if (known) {
            EXPECT_EQ(model.get()->mipsol->mip_obj, 3089);
        }
    }
}

} // namespace
