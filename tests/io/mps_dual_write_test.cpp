// The dual written as an MPS file reads back as the same problem: solved,
// it reaches the primal's optimum, with the sign the asked sense gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "io/mps_support.h"
#include "korva.h"

namespace {

TEST(MpsDualWrite, TheWrittenDualSolvesToThePrimalOptimumInEitherSense)
{
    const char *cases[] = {"netlib/afiro.mps.gz", "netlib/sc50a.mps.gz", "netlib/e226.mps.gz"};
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    for (const char *file : cases) {
        for (int sense : {1, -1}) {
            SCOPED_TRACE(std::string(file) + (sense == 1 ? " min" : " max"));
            KXmodel p = KXcreateModel(env, &err);
            const std::string in = std::string(KORVA_SHARED_DATA) + "/" + file;
            ASSERT_EQ(KXreadMPSFile(p, in.c_str(), 1), 0);
            // The optimum with the constant that the file carries.
            int status = 0;
            KXsetModelIntParameter(p, KX_IPARAM_LP_PRINTLEVEL, 0);
            ASSERT_EQ(KXoptimize(p, 0, &status), 0);
            double star = 0;
            ASSERT_EQ(KXgetInfo(p, KX_DINFO_POBJ, &star), 0);
            const std::string out = mpst::scratch_dir() + "/dual.mps";
            ASSERT_EQ(KXwriteDualMPSFile(p, out.c_str(), 0, sense), 0);
            KXmodel d = KXcreateModel(env, &err);
            ASSERT_EQ(KXreadMPSFile(d, out.c_str(), 0), 0);
            KXsetModelIntParameter(d, KX_IPARAM_LP_PRINTLEVEL, 0);
            ASSERT_EQ(KXoptimize(d, 0, &status), 0);
            EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
            double f = 0;
            ASSERT_EQ(KXgetInfo(d, KX_DINFO_POBJ, &f), 0);
            // The primal minimises, so its dual maximises; a file that reads
            // back as a minimisation holds the negated dual.
            int dsense = 0;
            ASSERT_EQ(KXgetInfo(d, KX_IINFO_OBJSENSE, &dsense), 0);
            const double want = dsense == 1 ? -star : star;
            EXPECT_NEAR(f, want, 1e-6 * std::max(1.0, std::fabs(star)));
            KXdeleteModel(&d);
            KXdeleteModel(&p);
        }
    }
    KXdeleteEnv(&env);
}

}  // namespace
