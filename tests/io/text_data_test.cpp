// The text readers on real models: the ci models of the shared data written
// as LP text and read back bit for bit and solved, the LP-format files of
// the shared data, reads from several threads, and print levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/netlib_manifest.h"
#include "io/lp_text_writer.h"
#include "io/text_support.h"

using namespace textt;

namespace {

struct CiModel {
    std::string collection, name, file;
    double optimum = 0;
};

std::vector<CiModel> ci_models(const std::string &collection) {
    std::vector<CiModel> out;
    std::ifstream in(std::string(KORVA_SHARED_DATA) + "/MANIFEST.csv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto f = korva_test::split_csv(line);
        if (f.size() < 11 || f[0] != collection || f[10] != "ci") continue;
        out.push_back({f[0], f[1], f[2], std::strtod(f[8].c_str(), nullptr)});
    }
    return out;
}

bool close_rel(double f, double star, double tol) { return std::fabs(f - star) <= tol * std::max(1.0, std::fabs(star)); }

double solve(KXmodel m) {
    int status = 0;
    EXPECT_EQ(KXoptimize(m, 0, &status), 0);
    double f = 0;
    KXgetInfo(m, KX_DINFO_POBJ, &f);
    return f;
}

/* The MPS-read model's data with explicit zero entries left out, as the
 * LP text carries them, and each column's entries by row. */
mpst::Snapshot without_zeros(KXmodel m) {
    mpst::Snapshot s = mpst::snapshot(m);
    for (auto &c : s.cols) {
        c.erase(std::remove_if(c.begin(), c.end(), [](const auto &e) { return e.second == 0.0; }), c.end());
        std::stable_sort(c.begin(), c.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    }
    return s;
}

void compare_read_back(KXmodel mps, KXmodel lp, const std::vector<bool> &labelled, const std::string &what) {
    mpst::expect_same(without_zeros(mps), mpst::snapshot(lp), false, what);
    for (int i = 0; i < mps->n_cons; ++i) {
        char want[32];
        std::snprintf(want, sizeof(want), "R%07d", i);
        const std::string expect = labelled[static_cast<size_t>(i)] ? mps->con_names + mps->con_name_pos[i] : want;
        if (row_name(lp, i) != expect) {
            ADD_FAILURE() << what << " row " << i << ": " << row_name(lp, i) << " vs " << expect;
            break;
        }
    }
}

TEST(TextData, NetlibModelsAsLpText) {
    Env e;
    for (const auto &c : ci_models("netlib")) {
        SCOPED_TRACE(c.name);
        KXmodel mps = e.fresh();
        ASSERT_EQ(KXreadMPSFile(mps, (std::string(KORVA_SHARED_DATA) + "/" + c.file).c_str(), 1), 0);
        std::vector<bool> labelled;
        const std::string text = lp_text(mps, false, &labelled);
        KXmodel lp = e.fresh();
        ASSERT_EQ(KXreadLPStream(lp, text.data(), static_cast<int>(text.size())), 0);
        compare_read_back(mps, lp, labelled, c.name);
        if (c.name == "e226") {
            EXPECT_EQ(lp->obj_const, 7.113);
        }
        const double f = solve(lp);
        EXPECT_TRUE(close_rel(f, c.optimum, 1e-6)) << f << " against " << c.optimum;
        const double g = solve(mps);
        EXPECT_TRUE(close_rel(f, g, 1e-9)) << f << " against the MPS model's " << g;
        if (c.name == "afiro" || c.name == "e226") {
            const std::string maxText = lp_text(mps, true);
            KXmodel neg = e.fresh();
            ASSERT_EQ(KXreadLPStream(neg, maxText.data(), static_cast<int>(maxText.size())), 0);
            EXPECT_EQ(neg->obj_sense, -1);
            const double h = solve(neg);
            EXPECT_TRUE(close_rel(h, -c.optimum, 1e-6)) << h;
            KXdeleteModel(&neg);
        }
        KXdeleteModel(&lp);
        KXdeleteModel(&mps);
    }
}

TEST(TextData, MiplibModelsAsLpTextKeepTypesAndBounds) {
    Env e;
    const auto models = ci_models("miplib3");
    ASSERT_FALSE(models.empty());
    for (const auto &c : models) {
        SCOPED_TRACE(c.name);
        KXmodel mps = e.fresh();
        ASSERT_EQ(KXreadMPSFile(mps, (std::string(KORVA_SHARED_DATA) + "/" + c.file).c_str(), 1), 0);
        std::vector<bool> labelled;
        const std::string text = lp_text(mps, false, &labelled);
        KXmodel lp = e.fresh();
        ASSERT_EQ(KXreadLPStream(lp, text.data(), static_cast<int>(text.size())), 0);
        compare_read_back(mps, lp, labelled, c.name);
        KXdeleteModel(&lp);
        KXdeleteModel(&mps);
    }
}

TEST(TextData, LpFormatFiles) {
    struct Row {
        const char *file;
        int rc, line;
        std::function<void(KXmodel)> check;
    };
    auto relaxation = [](KXmodel m) {
        KXmodel r = nullptr;
        int err = 0;
        r = KXcopyModel(m, &err);
        EXPECT_NE(r, nullptr);
        const std::string cont(static_cast<size_t>(r->n_vars), 'C');
        EXPECT_EQ(KXloadVarType(r, cont.c_str()), 0);
        const double f = solve(r);
        KXdeleteModel(&r);
        return f;
    };
    const std::vector<Row> rows = {
        {"MANN_a9.clq.lp", 0, 0,
         [&](KXmodel m) {
             EXPECT_EQ(m->n_cons, 72);
             EXPECT_EQ(m->n_vars, 45);
             EXPECT_EQ(col_name(m, 0), "x#1");
             EXPECT_EQ(m->n_nonz, 144);
             EXPECT_EQ(m->obj_sense, -1);
             for (int j = 0; j < 45; ++j) {
                 EXPECT_EQ(col_type(m, j), 'I');
                 EXPECT_EQ(m->lower[j], 0.0);
                 EXPECT_EQ(m->upper[j], 1.0);
             }
             EXPECT_NEAR(relaxation(m), 22.5, 1e-6);
         }},
        {"stein27_inf.lp", 0, 0,
         [&](KXmodel m) {
             EXPECT_EQ(m->n_cons, 119);
             EXPECT_EQ(m->n_vars, 27);
             EXPECT_EQ(col_name(m, 0), "x0026");
             EXPECT_EQ(m->n_nonz, 405);
             for (int j = 0; j < 27; ++j) EXPECT_EQ(col_type(m, j), 'B');
             EXPECT_NEAR(relaxation(m), 13.0, 1e-6);
         }},
        {"findRoot.lp", 2003, 8, nullptr},
        {"meanvarxsc.lp", 2025, 10, nullptr},
        {"mcf64-4-1.lp", 2025, 695, nullptr},
        {"pcu_0.01.lp", 2029, 1245, nullptr},
        {"sparse2.lp", 2029, 238, nullptr},
    };
    Env e;
    for (const auto &r : rows) {
        KXmodel m = e.fresh();
        const std::string path = std::string(KORVA_SHARED_DATA) + "/lpformat/" + r.file;
        EXPECT_EQ(KXreadLPFile(m, path.c_str()), r.rc) << r.file;
        int line = -1;
        char text[1100];
        KXgetFileError(m, &line, text);
        EXPECT_EQ(line, r.line) << r.file;
        if (r.rc == 0 && r.check) {
            r.check(m);
        }
        KXdeleteModel(&m);
    }
}

/* Reads from four threads at once give the single-threaded models. */
TEST(TextData, ParallelReads) {
    Env e;
    KXmodel mps = e.fresh();
    ASSERT_EQ(KXreadMPSFile(mps, KORVA_SHARED_DATA "/netlib/afiro.mps.gz", 1), 0);
    const std::string lpText = lp_text(mps);
    const std::string kvtText = "MAX 3 x + 2 y - z\nST\nc1) x + y + z < 4\nx + 3 y > 1\nEND\nINT z\nSLB y -2\n";
    const std::vector<std::pair<Reader, std::string>> jobs = {
        {LP, lpText}, {KVT, kvtText}, {GRAMMAR, kvtText}, {LP, "min a + b\nst\na - b >= 1\nend\n"}};
    std::vector<mpst::Snapshot> ref;
    std::vector<std::string> paths;
    for (size_t k = 0; k < jobs.size(); ++k) {
        paths.push_back(write_file("par" + std::to_string(k) + ".kvt", jobs[k].second));
        KXmodel m = e.fresh();
        ASSERT_EQ(read_text(m, jobs[k].first, jobs[k].second), 0);
        ref.push_back(mpst::snapshot(m));
        KXdeleteModel(&m);
    }
    std::vector<int> bad(jobs.size(), 0);
    std::vector<std::thread> threads;
    for (size_t k = 0; k < jobs.size(); ++k)
        threads.emplace_back([&, k] {
            int err = 0;
            for (int round = 0; round < 50; ++round) {
                KXmodel m = KXcreateModel(e.env, &err);
                KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
                int rc;
                const std::string &t = jobs[k].second;
                if (jobs[k].first == LP) rc = KXreadLPStream(m, t.data(), static_cast<int>(t.size()));
                else if (jobs[k].first == KVT) rc = KXreadKORVAStream(m, t.data(), static_cast<int>(t.size()));
                else rc = KXreadKORVAFileX(m, paths[k].c_str());
                const mpst::Snapshot s = mpst::snapshot(m);
                if (rc != 0 || s.cols != ref[k].cols || s.rowNames != ref[k].rowNames || s.lower != ref[k].lower ||
                    s.colType != ref[k].colType)
                    bad[k]++;
                KXdeleteModel(&m);
            }
        });
    for (auto &t : threads) t.join();
    EXPECT_EQ(bad, std::vector<int>(jobs.size(), 0));
}

/* Print levels change the output only. */
TEST(TextData, LoggingChangesNothing) {
    Env e;
    for (const char *name : {"afiro", "e226", "standgub"}) {
        KXmodel mps = e.fresh();
        ASSERT_EQ(KXreadMPSFile(mps, (std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz").c_str(), 1), 0);
        const std::string text = lp_text(mps);
        std::vector<mpst::Snapshot> got;
        for (int level : {0, 3}) {
            KXmodel m = e.fresh();
            KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, level);
            ASSERT_EQ(read_text(m, LP, text), 0);
            got.push_back(mpst::snapshot(m));
            KXdeleteModel(&m);
        }
        mpst::expect_same(got[0], got[1], true, name);
        KXdeleteModel(&mps);
    }
}

} // namespace
