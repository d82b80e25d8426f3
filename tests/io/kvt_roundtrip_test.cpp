// KVT files of the netlib and miplib3 models read back to the same data
// through both readers, and solve to the same optimum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "io/mps_support.h"
#include "korva.h"
#include "model/model.h"

namespace {

using mpst::Env;

struct Entry {
    std::string collection, name, file;
    double optimum = 0;
};

/* The models of size class ci of one collection. */
std::vector<Entry> ci_models(const std::string &collection) {
    std::vector<Entry> out;
    std::ifstream in(KORVA_SHARED_DATA "/MANIFEST.csv");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f;
        std::string cur;
        bool q = false;
        for (char c : line) {
            if (c == '"') q = !q;
            else if (c == ',' && !q) {
                f.push_back(cur);
                cur.clear();
            } else cur.push_back(c);
        }
        f.push_back(cur);
        if (f.size() < 11 || f[0] != collection || f[10] != "ci") continue;
        out.push_back({f[0], f[1], f[2], std::strtod(f[8].c_str(), nullptr)});
    }
    return out;
}

std::string cleaned(std::string s) {
    for (char &c : s)
        if (std::strchr(" \t\n\r+-<>=!)", c) != nullptr) c = '_';
    return s;
}

/* Column entries as sorted (row, value) pairs: the readers may order them
 * differently within a column. */
mpst::Snapshot sorted(mpst::Snapshot s) {
    for (auto &c : s.cols) {
        /* an explicit zero entry is no entry for the text readers */
        c.erase(std::remove_if(c.begin(), c.end(), [](const std::pair<int, double> &e) { return e.second == 0.0; }),
                c.end());
        std::sort(c.begin(), c.end());
    }
    return s;
}

double solve(KXmodel m) {
    int status = 0;
    EXPECT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
    double obj = NAN;
    EXPECT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &obj), 0);
    return obj;
}

bool near(double a, double b, double tol) { return std::fabs(a - b) <= tol * std::max(1.0, std::fabs(b)); }

/* Writes the model with and without names and compares what both readers
 * read back; the model read back from generated names is solved when asked. */
enum class Names { Written, Refused, Either };

void round_trip(Env &e, const Entry &me, Names names, bool solveBack) {
    const std::string dir = mpst::scratch_dir();
    const std::string named = dir + "/" + me.name + ".kvt", plain = dir + "/" + me.name + "_gen.kvt";
    const mpst::Snapshot orig = sorted(mpst::snapshot(e.m, true));

    const int rc = KXwriteKORVAFile(e.m, named.c_str());
    if (names == Names::Refused || (names == Names::Either && rc == KXERR_NOT_SUPPORTED)) {
        EXPECT_EQ(rc, KXERR_NOT_SUPPORTED) << me.name;
        EXPECT_FALSE(std::filesystem::exists(named)) << me.name;
    } else {
        ASSERT_EQ(rc, 0) << me.name;
        KXmodel back = e.fresh();
        ASSERT_EQ(KXreadKORVAFile(back, named.c_str()), 0) << me.name;
        mpst::Snapshot want = orig;
        for (auto &n : want.rowNames) n = cleaned(n);
        for (auto &n : want.colNames) n = cleaned(n);
        mpst::Snapshot got = sorted(mpst::snapshot(back, true));
        got.objName = want.objName;
        mpst::expect_same(want, got, true, me.name + " named");
        KXdeleteModel(&back);
    }

    ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_USE_NAMEDATA, 0), 0);
    ASSERT_EQ(KXwriteKORVAFile(e.m, plain.c_str()), 0) << me.name;
    ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_USE_NAMEDATA, 1), 0);
    for (int grammar : {0, 1}) {
        KXmodel back = e.fresh();
        if (grammar) {
            ASSERT_EQ(KXsetModelIntParameter(back, KX_IPARAM_COPY_MODE, 1024), 0);
        }
        ASSERT_EQ(KXreadKORVAFile(back, plain.c_str()), 0) << me.name << " grammar " << grammar;
        mpst::expect_same(orig, sorted(mpst::snapshot(back, true)), false,
                          me.name + (grammar ? " grammar" : " generated"));
        if (solveBack && !grammar) {
            const double own = solve(e.m), got = solve(back);
            EXPECT_TRUE(near(got, own, 1e-9)) << me.name << " " << got << " vs " << own;
            EXPECT_TRUE(near(got, me.optimum, 1e-6)) << me.name << " " << got << " vs " << me.optimum;
        }
        KXdeleteModel(&back);
    }
    std::filesystem::remove(named);
    std::filesystem::remove(plain);
}

TEST(KvtRoundTrip, NetlibModelsReadBackAndSolveToTheirOptimum) {
    const std::set<std::string> refused = {"25fv47", "adlittle", "bandm", "beaconfd", "blend",  "brandy", "fffff800",
                                           "finnis", "scfxm1",   "scfxm3", "scsd1",    "scsd8", "seba",   "share2b"};
    const auto models = ci_models("netlib");
    ASSERT_GT(models.size(), 40u);
    for (const Entry &me : models) {
        Env e;
        ASSERT_EQ(KXreadMPSFile(e.m, (std::string(KORVA_SHARED_DATA "/") + me.file).c_str(), 1), 0) << me.name;
        round_trip(e, me, refused.count(me.name) != 0 ? Names::Refused : Names::Written, true);
        if (me.name == "e226") {
            EXPECT_EQ(e.m->obj_const, 7.113);
        }
    }
}

TEST(KvtRoundTrip, MiplibModelsKeepBoundsAndTypes) {
    const auto models = ci_models("miplib3");
    ASSERT_FALSE(models.empty());
    for (const Entry &me : models) {
        Env e;
        ASSERT_EQ(KXreadMPSFile(e.m, (std::string(KORVA_SHARED_DATA "/") + me.file).c_str(), 1), 0) << me.name;
        /* an 'I' column on exactly [0, 1] comes back 'B', a 'B' column on
         * other bounds 'I' */
        for (int j = 0; e.m->var_type != nullptr && j < e.m->n_vars; ++j) {
            const bool unit = e.m->lower[j] == 0.0 && e.m->upper[j] == 1.0;
            if (e.m->var_type[j] == 'I' && unit) e.m->var_type[j] = 'B';
            if (e.m->var_type[j] == 'B' && !unit) e.m->var_type[j] = 'I';
        }
        round_trip(e, me, Names::Either, false);
    }
}

TEST(KvtRoundTrip, DualFileSolvesToThePrimalOptimum) {
    for (const char *name : {"afiro", "sc50a", "sc105"}) {
        Env e;
        ASSERT_EQ(KXreadMPSFile(e.m, (std::string(KORVA_SHARED_DATA "/netlib/") + name + ".mps.gz").c_str(), 1), 0);
        const std::string p = mpst::scratch_dir() + "/" + name + "_dual.kvt";
        const int rc = KXwriteDualKORVAFile(e.m, p.c_str(), 1);
        if (rc == KXERR_NOT_SUPPORTED) {
            EXPECT_FALSE(std::filesystem::exists(p));
            GTEST_SKIP() << "the explicit dual is not built yet";
        }
        ASSERT_EQ(rc, 0) << name;
        KXmodel back = e.fresh();
        ASSERT_EQ(KXreadKORVAFile(back, p.c_str()), 0) << name;
        const double primal = solve(e.m), dual = solve(back);
        /* the dual maximises; written as a minimisation its optimum is the
         * primal's, negated */
        EXPECT_TRUE(near(dual, -primal, 1e-7)) << name << " " << dual << " vs " << primal;
        KXdeleteModel(&back);
    }
}

} // namespace
