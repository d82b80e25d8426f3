/* The search through KXsolveMIP on p0033 (no presolve, so the working
 * model is the user's): the node log's header and lines, the trace of the
 * root at a high print level, and allocation failures injected all
 * through the search, after each of which the model, its start point and
 * the parameters the search writes read as before. */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "env/memory.h"
#include "mip/data/mip_fixture.h"

namespace {

const char *const kHead1 = "\n\n#BRANCHs  #NODEs    #LPs    BEST BOUND      BEST  IP     RGAP    TIME  OPTIME\n";
const char *const kHead2 = "(CUTPASS) (NUMCUT)            (SUMFP)                                   (CODE)\n";

void keep_line(KXmodel, const char *line, void *data) { static_cast<std::vector<std::string> *>(data)->push_back(line); }

struct P0033 {
    mipfx::Model model;
    std::vector<std::string> lines;
    P0033()
    {
        EXPECT_EQ(model.read("miplib3/p0033.mps.gz"), 0);
        EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, 0), 0);
        EXPECT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_RELOPTTOL, 1e-9), 0);
    }
    int solve(int *status)
    {
        KXsetModelLogfunc(model, keep_line, &lines);
        return KXsolveMIP(model, status);
    }
};

TEST(SearchEndings, NodeLogHeaderAndLinesParse)
{
    P0033 p;
    ASSERT_EQ(KXsetModelIntParameter(p.model, KX_IPARAM_MIP_PRINTLEVEL, 2), 0);
    int status = 0;
    ASSERT_EQ(p.solve(&status), 0);
    EXPECT_EQ(status, KX_STATUS_OPTIMAL);
    size_t h = 0;
    while (h < p.lines.size() && p.lines[h] != kHead1) ++h;
    ASSERT_LT(h + 1, p.lines.size());
    EXPECT_EQ(p.lines[h + 1], kHead2);
    /* every numbered line reads: branches, nodes, LPs, bound (and then
     * the incumbent or the times) */
    int parsed = 0;
    for (size_t i = h + 2; i < p.lines.size(); ++i) {
        const std::string &l = p.lines[i];
        const size_t first = l.find_first_not_of(' ', 1);
        if (l.size() < 3 || l[0] != '\n' || l[1] != ' ' || first == std::string::npos ||
            !std::isdigit(static_cast<unsigned char>(l[first])))
            continue;
        unsigned br = 0, nodes = 0, lps = 0;
        double bound = 0;
        EXPECT_EQ(std::sscanf(l.c_str(), "\n %u %u %u %le", &br, &nodes, &lps, &bound), 4) << l;
        EXPECT_LE(bound, 3089 + 1e-6) << l;
        ++parsed;
    }
    EXPECT_GT(parsed, 0);
}

TEST(SearchEndings, RootTraceAtPrintLevelEleven)
{
    P0033 p;
    ASSERT_EQ(KXsetModelIntParameter(p.model, KX_IPARAM_MIP_PRINTLEVEL, 11), 0);
    int status = 0;
    ASSERT_EQ(p.solve(&status), 0);
    const std::string root = "\nCurrent nnum=     0 pnum=    -1  j=    -1 TOP   bound=";
    bool found = false;
    for (const std::string &l : p.lines) {
        if (l.compare(0, root.size(), root) != 0) continue;
        double bound = 0;
        EXPECT_EQ(std::sscanf(l.c_str() + root.size(), "%le", &bound), 1) << l;
        found = true;
        break;
    }
    EXPECT_TRUE(found);
}

/* Parameters the search writes for its own use. */
struct Params {
    double feastol = 0, cutoff = 0, timlmt = 0;
    int itrlmt = 0, prelevel = 0;
    explicit Params(KXmodel m)
    {
        KXgetModelDouParameter(m, KX_DPARAM_SOLVER_FEASTOL, &feastol);
        KXgetModelDouParameter(m, KX_DPARAM_SOLVER_CUTOFFVAL, &cutoff);
        KXgetModelDouParameter(m, KX_DPARAM_SOLVER_TIMLMT, &timlmt);
        KXgetModelIntParameter(m, KX_IPARAM_LP_ITRLMT, &itrlmt);
        KXgetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, &prelevel);
    }
    bool operator==(const Params &o) const
    {
        return feastol == o.feastol && cutoff == o.cutoff && timlmt == o.timlmt && itrlmt == o.itrlmt &&
               prelevel == o.prelevel;
    }
};

TEST(SearchEndings, AllocationFailuresAnywhereLeaveTheModelAsLoaded)
{
    P0033 p;
    const mipfx::LPData before(p.model);
    const Params params(p.model);
    int status = 0;
    kxi_test_fail_alloc_from(0);
    ASSERT_EQ(p.solve(&status), 0);
    const uint64_t count = kxi_test_alloc_count();
    ASSERT_GT(count, 50u);
    int failed = 0;
    for (int s = 1; s <= 40; ++s) {
        const uint64_t k = 1 + (count - 1) * s / 41;
        SCOPED_TRACE(testing::Message() << "allocation " << k << " of " << count);
        kxi_test_fail_alloc_at(k);
        const int rc = p.solve(&status);
        kxi_test_fail_alloc_from(0);
        EXPECT_TRUE(rc == 0 || rc == KXERR_OUT_OF_MEMORY) << rc;
        failed += rc == KXERR_OUT_OF_MEMORY;
        const mipfx::LPData after(p.model);
        EXPECT_EQ(after.lo, before.lo);
        EXPECT_EQ(after.up, before.up);
        EXPECT_EQ(after.b, before.b);
        EXPECT_EQ(after.rt, before.rt);
        EXPECT_EQ(after.val, before.val);
        EXPECT_EQ(after.row, before.row);
        EXPECT_EQ(after.vt, before.vt);
        EXPECT_TRUE(Params(p.model) == params);
    }
    EXPECT_GT(failed, 0);
}

}  // namespace
