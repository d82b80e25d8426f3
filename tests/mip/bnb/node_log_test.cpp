/* The node log: its header every 25 reports in both widths, the line
 * formats, the printed sign of objective values, the finder tags, and the
 * reports that print nothing. */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/node_log.h"
#include "mip/data/mip_fixture.h"
#include "model/model.h"

namespace {

const char *kHead4 = "\n\n#BRANCHs  #NODEs    #LPs    BEST BOUND      BEST  IP     RGAP    TIME  OPTIME\n";
const char *kHead4Nl = "\n\n#BRANCHs  #NODEs    #NLPs   BEST BOUND      BEST  IP     RGAP    TIME  OPTIME\n";
const char *kSub4 = "(CUTPASS) (NUMCUT)            (SUMFP)                                   (CODE)\n";
const char *kHead5 =
    "\n\n#BRANCHs  #NODEs    #LPs    BEST BOUND      BEST  IP     RGAP  ITER/NODE  #FRAC  TIME  OPTIME\n";
const char *kSub5 = "(CUTPASS) (NUMCUT)            (SUMFP)                                                  (CODE)\n";

void collect(KXmodel, const char *line, void *data) { static_cast<std::vector<std::string> *>(data)->push_back(line); }

mipfx::Dense small(bool with_ints = true)
{
    mipfx::Dense d;
    d.cost = {1, 2, 3, 1};
    d.a = {{1, 1, 0, 1}, {2, 0, 1, 1}, {0, 1, 1, 0}};
    d.types = "LGL";
    d.rhs = {12, 1, 1};
    d.lb = {0, 0, 0, 0};
    d.ub = {3, 1, 1, 5};
    if (with_ints) d.vartypes = "IBBC";
    return d;
}

struct Log {
    mipfx::Model model;
    bnb b{};
    std::vector<std::string> lines;
    ~Log() { bnb_unload(&b); }
    void set_up(bool with_ints = true, int mip_print = 1)
    {
        ASSERT_EQ(model.load(small(with_ints)), 0);
        KXsetModelLogfunc(model, collect, &lines);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, mip_print), 0);
        BandBPam *pam = model.get()->BandBPam;
        const lt_time t0 = lt_get_cputime();
        ASSERT_EQ(bnb_load(&b, model, nullptr, pam, pam, t0, 1, 0, t0, nullptr, nullptr, 0), 0);
        lines.clear();
        b.Branch_count = 7;
        b.node_count = 3;
        b.LP_count = 12;
        b.global_bound = 8;
    }
    void incumbent(double v)
    {
        b.search_status = 3;
        b.best_obj = v;
    }
    int reports() const { return model.get()->mipsol->n_reports; }
};

TEST(NodeLog, HeaderEveryTwentyFiveReportsInBothWidths)
{
    struct Case {
        const char *name;
        int mip_print;
        bool nonlinear;
        const char *head, *sub;
    };
    const Case cases[] = {{"narrow", 1, false, kHead4, kSub4},
                          {"narrow, nonlinear", 4, true, kHead4Nl, kSub4},
                          {"wide", 5, false, kHead5, kSub5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Log g;
        g.set_up(true, c.mip_print);
        g.b.nonlinear = c.nonlinear;
        for (int k = 0; k < 51; ++k) EXPECT_EQ(print_banner(&g.b, 0, 0, -1.0), 0);
        EXPECT_EQ(g.reports(), 51);
        std::vector<size_t> at;
        for (size_t i = 0; i < g.lines.size(); ++i)
            if (g.lines[i] == c.head) {
                at.push_back(i);
                ASSERT_LT(i + 1, g.lines.size());
                EXPECT_EQ(g.lines[i + 1], c.sub);
            }
        /* before reports 0, 25 and 50: each header pair is followed by 25 lines */
        ASSERT_EQ(at.size(), 3u);
        EXPECT_EQ(at[0], 0u);
        EXPECT_EQ(at[1], 27u);
        EXPECT_EQ(at[2], 54u);
        EXPECT_EQ(g.lines.size(), 57u);
    }
}

TEST(NodeLog, LineFormatsAndThePrintMultiplier)
{
    Log g;
    g.set_up();
    g.incumbent(10);
    ASSERT_EQ(print_banner(&g.b, 0, 0, -1.0), 0);
    const double gap = bnb_rel_gap(10, 8, 1);
    char want[128];
    std::snprintf(want, sizeof want, "\n %8u %6u %8u  % e  % e %2.1e  ", 7u, 3u, 12u, 8.0, 10.0, gap);
    ASSERT_EQ(g.lines.size(), 3u);
    EXPECT_EQ(g.lines[2].rfind(want, 0), 0u) << g.lines[2];

    /* a multiplier of -1 negates the bound and the incumbent, not the gap */
    ASSERT_EQ(KXsetModelDouParameter(g.model, KX_DPARAM_OBJPRINTMUL, -1), 0);
    ASSERT_EQ(print_banner(&g.b, 0, 0, -1.0), 0);
    std::snprintf(want, sizeof want, "\n %8u %6u %8u  % e  % e %2.1e  ", 7u, 3u, 12u, -8.0, -10.0, gap);
    EXPECT_EQ(g.lines.back().rfind(want, 0), 0u) << g.lines.back();
    ASSERT_EQ(KXsetModelDouParameter(g.model, KX_DPARAM_OBJPRINTMUL, 1), 0);

    /* no incumbent: the bound only, the tag of the cuts in the tree */
    Log h;
    h.set_up();
    ASSERT_EQ(print_banner(&h.b, 0, 20, -1.0), 0);
    std::snprintf(want, sizeof want, "\n %8u %6u %8u  % e                         ", 7u, 3u, 12u, 8.0);
    EXPECT_EQ(h.lines.back().rfind(want, 0), 0u) << h.lines.back();
    EXPECT_EQ(h.lines.back().substr(h.lines.back().size() - 6), " (CAT)");
}

TEST(NodeLog, FinderTags)
{
    struct Case {
        int kind, code, outer_mode;
        const char *tag;
    };
    const Case cases[] = {{1, 13, 0, " (*USER) "}, {1, 14, 0, " (*)"}, {1, 5, 0, " (*T) "},
                          {1, 3, 1, " (*SB-) "},   {2, 0, 0, " (*H)  "}, {0, 0, 1, " (-) "}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        Log g;
        g.set_up();
        g.incumbent(10);
        g.b.outer_bound_mode = c.outer_mode;
        g.b.outer_bound = 8;
        ASSERT_EQ(print_banner(&g.b, c.kind, c.code, -1.0), 0);
        EXPECT_NE(g.lines.back().find(c.tag), std::string::npos) << g.lines.back();
    }
}

TEST(NodeLog, AnInstalledIncumbentLogsItsFinder)
{
    Log g;
    g.set_up();
    g.b.global_bound = 0;
    const std::vector<double> x = {1, 0, 0, 0};
    int err = -1;
    /* finder 105: the part check is skipped and the code folds back to 5 */
    bnb_update_ipsol(&g.b, x.data(), -1, 1, 0, 0, 1.0, -1.0, &err, 105);
    EXPECT_EQ(err, 0);
    ASSERT_FALSE(g.lines.empty());
    EXPECT_NE(g.lines.back().find(" (*T) "), std::string::npos) << g.lines.back();
    /* without print nothing more is written */
    const size_t before = g.lines.size();
    bnb_update_ipsol(&g.b, x.data(), -1, 0, 0, 0, 0.5, -1.0, &err, 105);
    EXPECT_EQ(g.lines.size(), before);
}

TEST(NodeLog, ReportsThatPrintNothing)
{
    {
        SCOPED_TRACE("print level 0 counts the reports");
        Log g;
        g.set_up();
        g.b.print_level = 0;
        for (int k = 0; k < 3; ++k) print_banner(&g.b, 0, 0, -1.0);
        EXPECT_TRUE(g.lines.empty());
        EXPECT_EQ(g.reports(), 3);
    }
    {
        SCOPED_TRACE("a pure LP in the user's search");
        Log g;
        g.set_up(false);
        print_banner(&g.b, 0, 0, -1.0);
        EXPECT_TRUE(g.lines.empty());
        /* an internal sub-search still prints */
        g.b.is_sub_mip = 1;
        print_banner(&g.b, 0, 0, -1.0);
        EXPECT_FALSE(g.lines.empty());
    }
    {
        SCOPED_TRACE("heuristic line only with an incumbent");
        Log g;
        g.set_up();
        EXPECT_EQ(bnb_print_iplog(&g.b), 0);
        EXPECT_TRUE(g.lines.empty());
        g.incumbent(10);
        EXPECT_EQ(bnb_print_iplog(&g.b), 0);
        EXPECT_FALSE(g.lines.empty());
    }
}

}  // namespace
