/* The top tightening settings end to end: real models reach their known
 * optima with the tree's presolve level at its default, without probing
 * and off, and with reduced-cost fixing at its usual fraction and off. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "data/miplib_manifest.h"
#include "korva.h"

namespace {

struct Setting {
    const char *what;
    int prelevel_tree; /* -1: default */
    double redcost;    /* -1: default */
};

double solve(const std::string &rel, const Setting &s, int *status)
{
    int rc = 0;
    KXenv env = KXcreateEnv(&rc, nullptr);
    KXmodel model = KXcreateModel(env, &rc);
    double obj = 1e30;
    const std::string path = korva_test::shared_data_path(rel);
    EXPECT_EQ(KXreadMPSFile(model, path.c_str(), 1), 0);
    if (s.prelevel_tree >= 0) {
        EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL_TREE, s.prelevel_tree), 0);
    }
    if (s.redcost >= 0) {
        EXPECT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_REDCOSTFIX_CUTOFF, s.redcost), 0);
    }
    rc = KXsolveMIP(model, status);
    EXPECT_EQ(rc, 0);
    if (rc == 0) KXgetInfo(model, KX_DINFO_MIP_OBJ, &obj);
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
    return obj;
}

TEST(MipTopTighteningE2E, OptimaUnderEverySetting)
{
    const struct {
        const char *file;
        double opt;
    } models[] = {
        {"miplib3/p0033.mps.gz", 3089},   {"miplib3/lseu.mps.gz", 1120},
        {"miplib3/flugpl.mps.gz", 1201500}, {"miplib3/mod010.mps.gz", 6548},
        {"miplib3/misc06.mps.gz", 12850.860737},
    };
    const Setting settings[] = {
        {"prelevel 682 (no probing)", 682, -1},
        {"prelevel 0", 0, -1},
        {"redcost 0.99", -1, 0.99},
        {"redcost 0", -1, 0},
    };
    for (const auto &m : models)
        for (const Setting &s : settings) {
            SCOPED_TRACE(std::string(m.file) + ", " + s.what);
            int status = -1;
            const double obj = solve(m.file, s, &status);
            EXPECT_EQ(status, KX_STATUS_OPTIMAL);
            EXPECT_NEAR(obj, m.opt, 1e-6 * std::max(1.0, std::fabs(m.opt)));
        }
}

}  // namespace
