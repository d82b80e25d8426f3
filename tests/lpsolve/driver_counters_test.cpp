/* Event counters of the simplex driver and the reoptimiser in the model's
 * counter table. */
#include "driver_fixture.h"

#include "model/profiler.h"
#include "simplex/spx_solve.h"

namespace {

struct Counters : DriverFixture {
    int count(int id) const { return static_cast<const counter_entry *>(model->counters)[id].count; }
};

TEST_F(Counters, SolvesAndReoptimisationsAreCountedWhenAsked)
{
    load(1, {-1, -1}, {{1, 2}, {3, 1}}, "LL", {4, 6}, {0, 0}, {1e30, 1e30});
    ASSERT_EQ(KXIprofNew(model), 0);
    ASSERT_EQ(KXsplexOptimize(model, 2), 0);
    EXPECT_EQ(count(11), 0);  // counting is off by default

    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_PROFILER_LEVEL, 0x800), 0);
    ASSERT_EQ(KXsplexOptimize(model, 2), 0);
    EXPECT_EQ(count(11), 1);  // "#calls to KXsplexOptimize"
    ASSERT_NE(model->glp, nullptr);
    ASSERT_EQ(KXsplexReoptimize(model, 1), 0);
    EXPECT_EQ(count(KXI_CNT_REOPT), 1);
}

} // namespace
