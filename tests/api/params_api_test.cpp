// Parameters through the shared library's public calls only.
#include "korva.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(ParamsApi, SetReadDescribeAndRange) {
    int err = -1;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    ASSERT_EQ(KXsetEnvDouParameter(env, KX_DPARAM_SOLVER_TIMLMT, 100), 0);
    KXmodel model = KXcreateModel(env, &err);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(KXsetEnvIntParameter(env, KX_IPARAM_SOLVER_TIMLMT, 200), 0);

    int iv = 0;
    double dv = 0;
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_SOLVER_TIMLMT, &iv), 0);
    EXPECT_EQ(iv, 100);
    EXPECT_EQ(KXgetEnvDouParameter(env, KX_DPARAM_SOLVER_TIMLMT, &dv), 0);
    EXPECT_EQ(dv, 200);
    EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_ITRLMT, INT_MAX), 0);
    EXPECT_EQ(KXgetModelDouParameter(model, KX_DPARAM_LP_ITRLMT, &dv), 0);
    EXPECT_EQ(dv, -1.0);
    EXPECT_EQ(KXsetModelDouParameter(model, KX_DPARAM_GA_CXOVER_PROB, 0.25), 0);
    EXPECT_EQ(KXgetModelDouParameter(model, KX_DPARAM_GA_CXOVER_PROB, &dv), 0);
    EXPECT_EQ(dv, 0.25);
    int val = 4;
    EXPECT_EQ(KXsetModelStocParameter(model, KX_IPARAM_STOC_METHOD, &val), 0);
    EXPECT_EQ(KXgetModelIntParameter(model, KX_IPARAM_STOC_METHOD, &iv), 0);
    EXPECT_EQ(iv, 4);

    char buf[KX_MAX_PARAM_DESC_LEN];
    EXPECT_EQ(KXgetParamMacroName(env, KX_IPARAM_LP_SCALE, buf), 0);
    EXPECT_STREQ(buf, "KX_IPARAM_LP_SCALE");
    int type = 0, id = 0;
    EXPECT_EQ(KXgetParamMacroID(env, "kx_dparam_mip_inttol", &type, &id), 0);
    EXPECT_EQ(type, KX_DOUBLE_PARAMETER_TYPE);
    EXPECT_EQ(id, KX_DPARAM_MIP_INTTOL);
    EXPECT_EQ(KXgetParamCount(env, 0), 462);
    int lo = 0, hi = 0;
    EXPECT_EQ(KXgetIntParameterRange(model, KX_IPARAM_LP_SCALE, &lo, &hi), 0);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 3);
    EXPECT_GE(KXgetTic(), 0.0);
    EXPECT_EQ(KXsetCallback(model, nullptr, nullptr), 0);

    EXPECT_EQ(KXdeleteModel(&model), 0);
    EXPECT_EQ(KXdeleteEnv(&env), 0);
}

/* Bytes of a value buffer that a call changed, from the start to the last
 * changed byte; two fill patterns so that no value can hide its width. */
template <typename Call>
int written_width(Call call, int *rc) {
    int width = 0;
    for (const unsigned char fill : {0x5a, 0xa5}) {
        alignas(8) unsigned char buf[KX_MAX_STOC_FMT_LEN + 1];
        std::memset(buf, fill, sizeof(buf));
        *rc = call(buf);
        for (int k = 0; k < static_cast<int>(sizeof(buf)); ++k)
            if (buf[k] != fill && k + 1 > width) width = k + 1;
    }
    return width;
}

// Over the whole catalogue: the type KXgetDataType reports is the one the
// macro name gives, the block calls write exactly that many bytes, and the
// typed call of that type reads the parameter.
TEST(ParamsApi, DataTypeOfEveryParameterIsItsAccessorWidth) {
    int err = -1;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    KXmodel model = KXcreateModel(env, &err);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_CUTOFFOBJ, 1e30), 0);  // readable once in use
    const int count = KXgetParamCount(env, 0);
    int rows = 0;
    for (int pos = 0; pos < count; ++pos) {
        int id = -1;
        ASSERT_EQ(KXsearchParamHasKeyword(env, "KX_", &pos, &id), 0);
        if (id < 0) break;
        ++rows;
        char name[KX_MAX_PARAM_DESC_LEN];
        ASSERT_EQ(KXgetParamMacroName(env, id, name), 0);
        const std::string kind(name, 3, 7);
        const int want = kind == "IPARAM_" ? 4 : kind == "DPARAM_" ? 8 : 0;
        const int type = KXgetDataType(nullptr, id);
        EXPECT_EQ(type, want) << name;

        int rc = -1;
        int w = written_width([&](void *p) { return KXgetEnvParameter(env, id, p); }, &rc);
        if (rc == 0) {
            EXPECT_EQ(w, type) << name << " on the environment";
        }
        w = written_width([&](void *p) { return KXgetModelParameter(model, id, p); }, &rc);
        if (rc == 0) {
            EXPECT_EQ(w, type) << name << " on the model";
        }

        int rc_model = -1, rc_env = -1;
        if (type == 4) {
            int v = 0;
            rc_model = KXgetModelIntParameter(model, id, &v);
            rc_env = KXgetEnvIntParameter(env, id, &v);
        } else if (type == 8) {
            double v = 0;
            rc_model = KXgetModelDouParameter(model, id, &v);
            rc_env = KXgetEnvDouParameter(env, id, &v);
        } else {
            char text[KX_MAX_STOC_FMT_LEN + 1];
            rc_model = KXgetModelStocParameter(model, id, text);
            rc_env = rc_model;
        }
        const bool unsupported = rc_model == KXERR_NOT_SUPPORTED && rc_env == KXERR_NOT_SUPPORTED;
        EXPECT_TRUE(rc_model == 0 || rc_env == 0 || unsupported) << name << " " << rc_model << " " << rc_env;
    }
    EXPECT_EQ(rows, 462);

    // A host that sizes the time limit by the reported type solves afiro.
    ASSERT_EQ(KXreadMPSFile(model, KORVA_SHARED_DATA "/netlib/afiro.mps.gz", 1), 0);
    ASSERT_EQ(KXgetDataType(nullptr, KX_IPARAM_SOLVER_TIMLMT), 4);
    const int seconds = 100;
    ASSERT_EQ(KXsetModelParameter(model, KX_IPARAM_SOLVER_TIMLMT, &seconds), 0);
    double limit = 0;
    EXPECT_EQ(KXgetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, &limit), 0);
    EXPECT_EQ(limit, 100.0);
    int status = 0;
    EXPECT_EQ(KXoptimize(model, KX_METHOD_FREE, &status), 0);
    EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);

    EXPECT_EQ(KXdeleteModel(&model), 0);
    EXPECT_EQ(KXdeleteEnv(&env), 0);
}

namespace fs = std::filesystem;

struct TempDir {
    fs::path dir;
    TempDir() {
        dir = fs::temp_directory_path() /
              ("kx_parapi_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~TempDir() { fs::remove_all(dir); }
    std::string path(const std::string &name) const { return (dir / name).string(); }
};

std::string slurp(const std::string &path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The first line where two files differ, or "" when they are equal.
std::string first_difference(const std::string &a, const std::string &b) {
    std::stringstream sa(slurp(a)), sb(slurp(b));
    std::string la, lb;
    for (;;) {
        const bool ea = !std::getline(sa, la), eb = !std::getline(sb, lb);
        if (ea && eb) return "";
        if (ea != eb || la != lb) return la + " | " + lb;
    }
}

// Refusals the readers report through the log callbacks.
std::vector<std::string> g_refused;
void env_log(KXenv, const char *line, void *) {
    if (std::strstr(line, "failed to set")) g_refused.push_back(line);
}
void model_log(KXmodel, const char *line, void *) {
    if (std::strstr(line, "failed to set")) g_refused.push_back(line);
}

// A parameter file read back gives exactly the parameters written: reading
// it refuses nothing, and the reader's owner writes the same file again.
TEST(ParamsApi, ParameterFilesReadBackWhatTheyWrote) {
    TempDir tmp;
    int err = -1;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    KXmodel fresh = KXcreateModel(env, &err);
    KXmodel changed = KXcreateModel(env, &err);
    ASSERT_NE(changed, nullptr);

    struct IntSet {
        int id, value;
    };
    struct DouSet {
        int id;
        double value;
    };
    const IntSet ints[] = {{KX_IPARAM_LP_SCALE, 2},           {KX_IPARAM_LP_ITRLMT, 5000},
                           {KX_IPARAM_MIP_NODESELRULE, 2},    {KX_IPARAM_NLP_ITRLMT, 300},
                           {KX_IPARAM_IIS_ITER_LIMIT, 77},    {KX_IPARAM_GOP_LIM_MODE, 3},
                           {KX_IPARAM_SPLEX_DPRICING, 2},     {KX_IPARAM_NLP_MAXSUP, 9},
                           {KX_IPARAM_GA_POPSIZE, 50},        {KX_IPARAM_MIP_TIMLIM, 30},
                           {KX_IPARAM_IIS_TOPOPT, 2},         {KX_IPARAM_STOC_METHOD, 4}};
    const DouSet dous[] = {{KX_DPARAM_SOLVER_FEASTOL, 3e-8},   {KX_DPARAM_SOLVER_TIMLMT, 123.5},
                           {KX_DPARAM_MIP_RELOPTTOL, 1e-5},    {KX_DPARAM_GOP_TIMLIM, 60},
                           {KX_DPARAM_LU_EPS_PIVREL, 0.25},    {KX_DPARAM_GA_CXOVER_PROB, 0.25},
                           {KX_DPARAM_CALLBACKFREQ, 2.0},      {KX_DPARAM_SOLVER_CUTOFFVAL, 42.0},
                           {KX_DPARAM_MIP_CUTOFFOBJ, 100.0}};
    for (const IntSet &x : ints) ASSERT_EQ(KXsetModelIntParameter(changed, x.id, x.value), 0) << x.id;
    for (const DouSet &x : dous) ASSERT_EQ(KXsetModelDouParameter(changed, x.id, x.value), 0) << x.id;
    // Both cutoffs switched off again after their values were set.
    ASSERT_EQ(KXsetModelIntParameter(changed, KX_IPARAM_SOLVER_USECUTOFFVAL, 0), 0);
    ASSERT_EQ(KXsetModelIntParameter(changed, KX_IPARAM_MIP_USECUTOFFOBJ, 0), 0);

    const struct {
        const char *label;
        KXmodel written;  // NULL: the environment itself
    } cases[] = {{"fresh environment", nullptr}, {"fresh model", fresh}, {"20 changed parameters", changed}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const std::string first = tmp.path("first.par"), second = tmp.path("second.par");
        g_refused.clear();
        KXenv env2 = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env2, nullptr);
        if (c.written == nullptr) {
            ASSERT_EQ(KXwriteEnvParameter(env, first.c_str()), 0);
            KXsetEnvLogfunc(env2, env_log, nullptr);
            EXPECT_EQ(KXreadEnvParameter(env2, first.c_str()), 0);
            ASSERT_EQ(KXwriteEnvParameter(env2, second.c_str()), 0);
        } else {
            ASSERT_EQ(KXwriteModelParameter(c.written, first.c_str()), 0);
            KXmodel read = KXcreateModel(env2, &err);
            KXsetModelLogfunc(read, model_log, nullptr);
            EXPECT_EQ(KXreadModelParameter(read, first.c_str()), 0);
            ASSERT_EQ(KXwriteModelParameter(read, second.c_str()), 0);
            if (c.written == changed) {
                int flag = -1;
                double cutoff = 0;
                EXPECT_EQ(KXgetModelIntParameter(read, KX_IPARAM_SOLVER_USECUTOFFVAL, &flag), 0);
                EXPECT_EQ(flag, 0);
                EXPECT_EQ(KXgetModelDouParameter(read, KX_DPARAM_SOLVER_CUTOFFVAL, &cutoff), 0);
                EXPECT_EQ(cutoff, 42.0);
                EXPECT_EQ(KXgetModelIntParameter(read, KX_IPARAM_MIP_USECUTOFFOBJ, &flag), 0);
                EXPECT_EQ(flag, 0);
            }
        }
        EXPECT_TRUE(g_refused.empty()) << g_refused.front();
        EXPECT_EQ(first_difference(first, second), "");
        EXPECT_EQ(KXdeleteEnv(&env2), 0);
    }

    // A cutoff in use comes back in use.
    ASSERT_EQ(KXsetModelDouParameter(changed, KX_DPARAM_SOLVER_CUTOFFVAL, 42.0), 0);
    const std::string file = tmp.path("on.par");
    ASSERT_EQ(KXwriteModelParameter(changed, file.c_str()), 0);
    KXmodel read = KXcreateModel(env, &err);
    EXPECT_EQ(KXreadModelParameter(read, file.c_str()), 0);
    int flag = -1;
    EXPECT_EQ(KXgetModelIntParameter(read, KX_IPARAM_SOLVER_USECUTOFFVAL, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(KXdeleteEnv(&env), 0);
}

}  // namespace
