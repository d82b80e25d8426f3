#include "env/memory.h"
#include "env/params/common_pam.h"
#include "env/params/ipm_defaults.h"
#include "env/params/solver_pam.h"
#include "env/run_control.h"
#include "env/timer.h"
#include "iis/iis_pam.h"
#include "mip/bandb_pam.h"
#include "nlp/gop_pam.h"
#include "nlp/nlp_pam.h"
#include "simplex/splex_pam.h"
#include "stoch/sp_pam.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace {

TEST(ParamBlocks, ConstructorsSetStartValuesAndFailCleanly) {
    SolverPam *s = nullptr;
    SplexPam *x = nullptr;
    BandBPam *b = nullptr;
    NLPPam *n = nullptr;
    GOPPam *g = nullptr;
    IISPam *i = nullptr;
    CommonPam *c = nullptr;
    SPPam *p = nullptr;
    ASSERT_EQ(KXloadSolverPam(0, &s), 0);
    ASSERT_EQ(KXloadSplexPam(nullptr, &x), 0);
    ASSERT_EQ(KXinitBandBPam(&b), 0);
    ASSERT_EQ(KXloadNLPPam(0, &n), 0);
    ASSERT_EQ(KXinitGOPPam(&g), 0);
    ASSERT_EQ(KXinitIISPam(&i), 0);
    ASSERT_EQ(KXinitCommonPam(&c), 0);
    ASSERT_EQ(KXinitSPPam(&p), 0);
    EXPECT_EQ(s->time_limit, -1.0);
    EXPECT_EQ(s->dual_solution, 1);
    EXPECT_EQ(x->lp_prelevel, 254);
    EXPECT_EQ(x->lp_xmode, 192);
    EXPECT_EQ(x->cutoffval, -1e30);
    EXPECT_EQ(x->ipm_tol_infeas, 0.0); /* left to the interior-point loader */
    EXPECT_EQ(KXloadIPMPam(nullptr, x), 0);
    EXPECT_EQ(x->ipm_tol_infeas, 1e-10);
    EXPECT_EQ(x->ipm_co_tol_infeas, 1e-10);
    EXPECT_EQ(x->ipm_off_col_trh, 40);
    EXPECT_EQ(x->ipm_max_iterations, 1000);
    EXPECT_EQ(x->ipm_num_threads, 1);
    EXPECT_EQ(x->mip_mode, 0);
    EXPECT_EQ(b->aopttimlim, -1.0);
    EXPECT_EQ(b->fp_heu_mode, 1);
    EXPECT_EQ(b->cutoffobj, 1e30);
    EXPECT_EQ(n->itrlmt, 2147483647.0);
    EXPECT_EQ(n->max_retry, 6.0);
    EXPECT_EQ(n->nlopt_algo, 25);
    EXPECT_EQ(g->lim_mode, 4);
    EXPECT_EQ(g->branch_limit, -1.0);
    EXPECT_EQ(i->ius_analyze_level, 2);
    EXPECT_EQ(c->default_seed, 1031);
    EXPECT_STREQ(c->mosek_dll, "");
    EXPECT_STREQ(c->nlopt_dll, "");
    EXPECT_STREQ(p->fmt_node_name, "_ND%06d");
    EXPECT_EQ(p->max_numscens, 40000);
    for (void *blk : {(void *)s, (void *)x, (void *)b, (void *)n, (void *)g, (void *)i, (void *)c, (void *)p})
        KXI_Free(&blk);

    std::function<int()> ctors[] = {
        [&] { return KXloadSolverPam(0, &s); }, [&] { return KXloadSplexPam(nullptr, &x); },
        [&] { return KXinitBandBPam(&b); },     [&] { return KXloadNLPPam(0, &n); },
        [&] { return KXinitGOPPam(&g); },       [&] { return KXinitIISPam(&i); },
        [&] { return KXinitCommonPam(&c); },    [&] { return KXinitSPPam(&p); },
    };
    for (auto &ctor : ctors) {
        kxi_test_fail_alloc_from(1);
        EXPECT_EQ(ctor(), 2001);
        kxi_test_fail_alloc_from(0);
    }
    EXPECT_TRUE(!s && !x && !b && !n && !g && !i && !c && !p);
}

TEST(Timers, StampArithmetic) {
    lt_time a{10, 100}, b{8, 900};
    lt_time d = lt_diff_time(&a, &b);
    EXPECT_EQ(d.sec, 1);
    EXPECT_EQ(d.msec, 200);
    lt_time c{1, 600}, e{2, 700};
    lt_time s = lt_add_time(&c, &e);
    EXPECT_EQ(s.sec, 4);
    EXPECT_EQ(s.msec, 300);
    EXPECT_EQ(lt_get_hsec(lt_time{3, 456}), 345);
    EXPECT_EQ(lt_get_sec(lt_time{3, 456}), 3);
    EXPECT_DOUBLE_EQ(lt_get_dsec(lt_time{3, 456}), 3.456);
    lt_time m = lt_max_time(lt_time{5, 1}, lt_time{4, 999});
    EXPECT_EQ(m.sec, 5);
    lt_time r = lt_max_time(lt_time{7, 7}, lt_time{7, 8});
    EXPECT_EQ(r.msec, 8);
    lt_time tgt{0, 0};
    lt_set_time(&tgt, &a);
    EXPECT_EQ(tgt.sec, 10);
}

TEST(Timers, CpuClockDoesNotMoveWhileSleeping) {
    double t0 = KXgetTic();
    usleep(200000);
    double t1 = KXgetTic();
    EXPECT_LT(t1 - t0, 0.1);
    lt_time w0 = lt_get_cputime();
    lt_time r0 = lt_get_realtime();
    EXPECT_LE(std::abs(w0.sec - r0.sec), 1); /* the "cputime" stamp is the wall clock */
}

TEST(Interrupt, HandlerSetsTheFlagAndResetClearsIt) {
    KXresetctrlc();
    EXPECT_EQ(KXcheckctrlc(), 0);
    raise(SIGINT);
    EXPECT_EQ(KXcheckctrlc(), 1);
    KXresetctrlc();
    EXPECT_EQ(KXcheckctrlc(), 0);
    raise(SIGINT); /* the handler stays installed */
    EXPECT_EQ(KXcheckctrlc(), 1);
    KXresetctrlc();
}

}  // namespace
