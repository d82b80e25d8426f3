/* On-demand load of an outside solver library: the HiGHS bridge is looked
 * for by file name and environment variable, opened, checked through its
 * version functions and released again on every failure. */
#include <cstdlib>
#include <string>
#include <vector>

#include "env/env.h"
#include "lp_fixture.h"
#include "optimize/lp_neighbours.h"

namespace {

struct OutsideLoad : SmallLP {
    std::vector<std::string> env_lines;
    static void collect_env(KXenv, const char *line, void *data)
    {
        static_cast<std::vector<std::string> *>(data)->push_back(line);
    }
    void SetUp() override
    {
        SmallLP::SetUp();
        unsetenv("DIVIVIZ_HIGHS");
        KXsetEnvLogfunc(env, collect_env, &env_lines);
        KXsetEnvIntParameter(env, KX_IPARAM_LP_PRINTLEVEL, 1);
    }
    void TearDown() override
    {
        unsetenv("DIVIVIZ_HIGHS");
        SmallLP::TearDown();
    }
    bool env_logged(const std::string &text) const
    {
        for (const auto &l : env_lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(OutsideLoad, FileSymbolAndInstallationFailuresAreReportedAndReleased)
{
    const struct {
        const char *file;
        int code;
        const char *line; /* a line the load logs on the way */
    } cases[] = {
        {"/nonexistent/libkorvahighs-missing.so", 2080, "\nWarning: Solver library /nonexistent/libkorvahighs-missing.so "
                                                        "failed to load or does not exist (error:2080)."},
        {KORVA_FAKE_HIGHS_NOVER, 2083, "\nError: incompatible Highs library, expecting 1100.."},
        /* found and checked; the operation set it would install is not there */
        {KORVA_FAKE_HIGHS_BRIDGE, 2084, "\nLoaded _HiGHS-korva 1.11.2 (0123abcd-unknown)"},
    };
    for (const auto &c : cases) {
        env_lines.clear();
        EXPECT_EQ(KXsetDIvivizLibrary(env, 14, c.file), c.code) << c.file;
        EXPECT_TRUE(env_logged(c.line)) << c.file;
        EXPECT_EQ(env->highsLib, nullptr) << c.file; /* the record is released with the library */
        EXPECT_EQ(env->divivizOps, nullptr) << c.file;
    }
}

TEST_F(OutsideLoad, LpSolveLoadsTheBridgeOnDemand)
{
    KXsetModelIntParameter(m, KX_IPARAM_SPLEX_USE_EXTERNAL, 14);
    /* no file name and nothing under the default names: not loadable */
    EXPECT_EQ(optimizeExternalTask(m, 2, 0), 2080);
    /* the environment variable names the bridge: it is opened and checked */
    setenv("DIVIVIZ_HIGHS", KORVA_FAKE_HIGHS_BRIDGE, 1);
    env_lines.clear();
    EXPECT_EQ(optimizeExternalTask(m, 2, 0), 2084);
    EXPECT_EQ(m->err_optim, 2084);
    EXPECT_TRUE(env_logged("\nLoaded _HiGHS-korva 1.11.2"));
    EXPECT_EQ(env->highsLib, nullptr);
}

} // namespace
