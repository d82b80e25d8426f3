/* The top tightening settings end to end: real models reach their known
 * optima with the tree's presolve level at its default, without probing
 * and off, and with reduced-cost fixing at its usual fraction and off; at
 * the defaults the incumbent is checked against the model's own rows,
 * bounds and types. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "mip_checks.h"

namespace {

struct Setting {
    const char *what;
    int prelevel_tree; /* -1: default */
    double redcost;    /* -1: default */
};

struct Known {
    const char *file;
    double opt;
};

void solve_at_optimum(const Known &m, const Setting &s)
{
    mip_e2e::Env e;
    ASSERT_EQ(e.read(m.file), 0);
    if (s.prelevel_tree >= 0) {
        ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_PRELEVEL_TREE, s.prelevel_tree), 0);
    }
    if (s.redcost >= 0) {
        ASSERT_EQ(KXsetModelDouParameter(e.model, KX_DPARAM_MIP_REDCOSTFIX_CUTOFF, s.redcost), 0);
    }
    int status = -1;
    ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
    ASSERT_EQ(status, KX_STATUS_OPTIMAL);
    double obj = 1e30;
    ASSERT_EQ(KXgetInfo(e.model, KX_DINFO_MIP_OBJ, &obj), 0);
    EXPECT_NEAR(obj, m.opt, 1e-6 * std::max(1.0, std::fabs(m.opt)));
    mip_e2e::expect_valid_incumbent(e.model);
}

TEST(MipTopTighteningE2E, OptimaUnderEverySetting)
{
    const Known models[] = {
        {"miplib3/p0033.mps.gz", 3089},   {"miplib3/lseu.mps.gz", 1120},
        {"miplib3/flugpl.mps.gz", 1201500}, {"miplib3/mod010.mps.gz", 6548},
        {"miplib3/misc06.mps.gz", 12850.860737},
    };
    const Setting settings[] = {
        {"prelevel 686 (default)", 686, -1},
        {"prelevel 682 (no probing)", 682, -1},
        {"prelevel 0", 0, -1},
        {"redcost 0.99", -1, 0.99},
        {"redcost 0", -1, 0},
    };
    for (const auto &m : models)
        for (const Setting &s : settings) {
            SCOPED_TRACE(std::string(m.file) + ", " + s.what);
            solve_at_optimum(m, s);
        }
}

/* Each of these searches takes a minute or more under the sanitizers:
 * only with KORVA_E2E_ALL=1 (nightly and on demand). */
TEST(MipTopTighteningE2E, HarderModelsAtTheDefaults)
{
    if (!std::getenv("KORVA_E2E_ALL")) GTEST_SKIP() << "set KORVA_E2E_ALL=1 to run";
    const Known models[] = {
        {"miplib3/enigma.mps.gz", 0.0},
        {"miplib3/gen.mps.gz", 112313.36272},
        {"miplib3/dsbmip.mps.gz", -305.19817501},
        {"miplib3/qnet1.mps.gz", 16029.692681},
    };
    for (const auto &m : models) {
        SCOPED_TRACE(m.file);
        solve_at_optimum(m, {"defaults", -1, -1});
    }
}

}  // namespace
