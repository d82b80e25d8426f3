// LP-format reader through KXreadLPStream and KXreadLPFile: the format's
// keywords, terms, bounds and sections, its errors, and the model it
// builds.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <zlib.h>

#include "io/text_build.h"
#include "io/text_support.h"

using namespace textt;

namespace {

struct LpCase {
    const char *what;
    std::string text;
    int rc;
    std::function<void(KXmodel)> check; /* on success */
    const char *out;                    /* expected in the printed output */
    LpCase(const char *w, std::string t, int r, std::function<void(KXmodel)> c = nullptr, const char *o = nullptr)
        : what(w), text(std::move(t)), rc(r), check(std::move(c)), out(o) {}
};

const std::string kTail = "\nst\nc1: x + y >= 2\nend\n";

void run_cases(const std::vector<LpCase> &cases) {
    Env e;
    for (const auto &c : cases) {
        KXmodel m = e.fresh();
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 2);
        std::string out;
        const int rc = read_text(m, LP, c.text, &out);
        EXPECT_EQ(rc, c.rc) << c.what << "\n" << out;
        if (rc == 0 && c.rc == 0 && c.check) {
            c.check(m);
        } else if (c.rc != 0) {
            expect_empty(m, c.what);
        }
        if (c.out != nullptr) {
            EXPECT_NE(out.find(c.out), std::string::npos) << c.what << ": " << out;
        }
        KXdeleteModel(&m);
    }
}

TEST(LpRead, ObjectiveAndSubjectToKeywords) {
    auto maxObj = [](KXmodel m) {
        EXPECT_EQ(m->obj_sense, -1);
        ASSERT_EQ(m->n_vars, 2);
        EXPECT_EQ(m->obj_coef[0], 3.0);
        EXPECT_EQ(m->obj_coef[1], 2.0);
        EXPECT_EQ(col_name(m, 0), "x");
        EXPECT_EQ(m->n_cons, 1);
    };
    std::vector<LpCase> cases = {
        {"colon spoils max", "max: 3x + 2y" + kTail, 2025, nullptr, "Invalid LP format"},
        {"label dropped", "max obj: 3 x + 2 y" + kTail, 0, maxObj},
        {"maximize", "maximize 3 x + 2 y" + kTail, 0, maxObj},
        {"MAX", "MAX 3 x + 2 y" + kTail, 0, maxObj},
        {"Maxim", "Maxim\n 3 x + 2 y" + kTail, 0, maxObj},
        {"maximum", "maximum 3 x + 2 y" + kTail, 2025},
        {"minimize", "minimize x\nst\nx >= 1\nend\n", 0, [](KXmodel m) { EXPECT_EQ(m->obj_sense, 1); }},
    };
    for (const char *st : {"st", "s.t.", "such that", "subject  to", "subjectto", "S.T.", "Subject To"})
        cases.push_back({st, std::string("max 3 x + 2 y\n") + st + "\nc1: x + y >= 2\nend\n", 0, maxObj});
    cases.push_back({"no subject-to line", "max 3 x + 2 y\nend\n", 2025});
    cases.push_back({"token before the objective", "x + y\nmax x\nst\nx>=1\n", 2025});
    run_cases(cases);
}

TEST(LpRead, ConstraintsAndTerms) {
    std::vector<LpCase> cases = {
        {"labelled and unlabelled rows", "min x + y\nst\nc1: x + y >= 2\nx - y <= 1\nend\n", 0,
         [](KXmodel m) {
             ASSERT_EQ(m->n_cons, 2);
             EXPECT_EQ(m->con_type[0], 'G');
             EXPECT_EQ(m->rhs[0], 2.0);
             EXPECT_EQ(m->con_type[1], 'L');
             EXPECT_EQ(row_name(m, 0), "c1");
             EXPECT_EQ(row_name(m, 1), "R0000001");
             EXPECT_EQ(column(m, 1), (std::vector<std::pair<int, double>>{{0, 1.0}, {1, -1.0}}));
         }},
        {"row over two lines", "min x\nst\nx + y\n>= 2\nend\n", 0,
         [](KXmodel m) {
             ASSERT_EQ(m->n_cons, 1);
             EXPECT_EQ(m->n_nonz, 2);
             EXPECT_EQ(m->rhs[0], 2.0);
         }},
        {"label alone on its line", "min x\nst\nx >= 1\nlab:\nx + y = 3\nend\n", 0,
         [](KXmodel m) {
             EXPECT_EQ(row_name(m, 0), "R0000000");
             EXPECT_EQ(row_name(m, 1), "lab");
             EXPECT_EQ(m->con_type[1], 'E');
         }},
        {"senses", "min x\nst\nx =< 1\nx => 2\nx == 3\nx < 4\nx > 5\nend\n", 0,
         [](KXmodel m) { EXPECT_EQ(std::string(m->con_type, 5), "LGELG"); }},
        {"coefficient at a line end", "min 3\nx\nst\nx >= 1\nend\n", 0,
         [](KXmodel m) { EXPECT_EQ(m->obj_coef[0], 3.0); }},
        {"two names", "min x\nst\nx y >= 3\nend\n", 2025},
        {"number before the sense", "min x\nst\n3 >= x\nend\n", 2025},
        {"text after the right-hand side", "min x + y + z\nst\nx + y >= 2 z\nend\n", 2025},
        {"indicator after the right-hand side", "min x + y\nst\nr: y = 1 -> x >= 2\nend\n", 2025},
        {"numbers joined by a blank", "min 2 3 x\nst\nx >= 1\nend\n", 2025},
        {"coefficient beyond the doubles", "min x\nst\n-0.0012e7427498570313 x + y >= 1\nend\n", 2025},
        {"right-hand side beyond the doubles", "min x\nst\nx >= 1e999\nend\n", 2025},
        {"sign runs", "min - - x\nst\nx >= 1\nend\n", 0, [](KXmodel m) { EXPECT_EQ(m->obj_coef[0], 1.0); }},
        {"number then name", "min 2 e1\nst\ne1 >= 1\nend\n", 0,
         [](KXmodel m) {
             EXPECT_EQ(col_name(m, 0), "e1");
             EXPECT_EQ(m->obj_coef[0], 2.0);
         }},
        {"exponent", "min 2e1 x\nst\nx >= 1\nend\n", 0, [](KXmodel m) { EXPECT_EQ(m->obj_coef[0], 20.0); }},
        {"objective constant", "min x + 2 y + 7.5\nst\nx + y >= 1\nend\n", 0,
         [](KXmodel m) { EXPECT_EQ(m->obj_const, 7.5); }},
        {"negative constant", "min x - 3\nst\nx >= 1\nend\n", 0, [](KXmodel m) { EXPECT_EQ(m->obj_const, -3.0); }},
        {"lone sign is no constant", "min x -\nst\nx >= 1\nend\n", 0,
         [](KXmodel m) { EXPECT_EQ(m->obj_const, 0.0); }},
        {"comment", "min x \\ + y\nst\nx >= 1 \\ y\nend\n", 0, [](KXmodel m) { EXPECT_EQ(m->n_vars, 1); }},
        {"row without terms", "min x\nst\nc0: >= -2\nx >= 1\nend\n", 0,
         [](KXmodel m) {
             ASSERT_EQ(m->n_cons, 2);
             EXPECT_EQ(m->rhs[0], -2.0);
         }},
        {"bounds keyword ends the rows", "min x\nst\nx >= 1\nbounds x <= 4\nend\n", 0,
         [](KXmodel m) { EXPECT_EQ(m->upper[0], 4.0); }},
        {"end ignores its line", "min x\nst\nx >= 1\nend x y z\n", 0, [](KXmodel m) { EXPECT_EQ(m->n_vars, 1); }},
    };
    run_cases(cases);
}

TEST(LpRead, BoundsAndTypes) {
    const std::string head = "min x + y + z\nst\nx + y + z >= 1\n";
    std::vector<LpCase> cases = {
        {"bound forms",
         head + "bounds\n-inf <= x <= 5\ny >= -INFINITY\nz free\nend\n", 0,
         [](KXmodel m) {
             EXPECT_EQ(m->lower[0], -1e30);
             EXPECT_EQ(m->upper[0], 5.0);
             EXPECT_EQ(m->lower[1], -1e30);
             EXPECT_EQ(m->upper[1], 1e30);
             EXPECT_EQ(m->lower[2], -1e30);
             EXPECT_EQ(m->upper[2], 1e30);
         }},
        {"fixed, value first", head + "bounds\n3 = x\n2 >= y\n1 <= z\nend\n", 0,
         [](KXmodel m) {
             EXPECT_EQ(m->lower[0], 3.0);
             EXPECT_EQ(m->upper[0], 3.0);
             EXPECT_EQ(m->upper[1], 2.0);
             EXPECT_EQ(m->lower[2], 1.0);
         }},
        {"several bounds on a line", head + "bounds\nx <= 2 y <= 3\nend\n", 0,
         [](KXmodel m) {
             EXPECT_EQ(m->upper[0], 2.0);
             EXPECT_EQ(m->upper[1], 3.0);
         }},
        {"infinity without a sign", head + "bounds\nx <= inf\nend\n", 2025},
        {"numbers joined in bounds", head + "bounds\n0 <= x <= 1 2 <= y\nend\n", 2025},
        {"name alone", head + "bounds\nx\nend\n", 2025},
        {"unknown name in bounds", head + "bounds\nw <= 3\nx <= 2\nend\n", 0,
         [](KXmodel m) {
             EXPECT_EQ(m->n_vars, 3);
             EXPECT_EQ(m->upper[0], 2.0);
         },
         "\nBounds: Ignoring unknown variable at line 5."},
        {"binaries and generals",
         head + "bounds\n-5 <= y <= 7\nbinaries\nx w\ngenerals\nq y\nend\n", 0,
         [](KXmodel m) {
             EXPECT_EQ(col_type(m, 0), 'B');
             EXPECT_EQ(m->lower[0], 0.0);
             EXPECT_EQ(m->upper[0], 1.0);
             EXPECT_EQ(col_type(m, 1), 'I');
             EXPECT_EQ(m->lower[1], -5.0);
             EXPECT_EQ(m->upper[1], 7.0);
             EXPECT_EQ(col_type(m, 2), 'C');
         },
         "\nBinaries: Ignoring unknown variable at line 7."},
        {"integers section", head + "integers z\nend\n", 0, [](KXmodel m) { EXPECT_EQ(col_type(m, 2), 'I'); }},
        {"binary keyword forms", head + "binary\nx\nbin y\nbinaries z\nend\n", 0,
         [](KXmodel m) { EXPECT_EQ(std::string(m->var_type, 3), "BBB"); }},
        {"empty SOS section", head + "sos\nend\n", 0, nullptr},
        {"SOS sets", head + "sos\ns1: S1:: x:1 y:2\nend\n", 2029, nullptr, "SOS: Ignoring unknown tags at line 5."},
        {"missing end", head, 0, nullptr, "\nMissing token 'END'"},
    };
    run_cases(cases);
}

TEST(LpRead, LinesAndNames) {
    const std::string name255(255, 'n'), name256(256, 'n');
    std::string line1024 = "min x" + std::string(1019, ' ');
    std::string line1025 = line1024 + " ";
    std::vector<LpCase> cases = {
        {"1024 characters", line1024 + "\nst\nx >= 1\nend\n", 0, nullptr},
        {"1025 characters", "min x\n" + line1025 + "\nst\nx >= 1\nend\n", 2003, nullptr,
         "\nLimit of 1024 chars per line exceeded."},
        {"name of 255", "min " + name255 + "\nst\n" + name255 + " >= 1\nend\n", 0,
         [&](KXmodel m) { EXPECT_EQ(col_name(m, 0), name255); }},
        {"name of 256", "min " + name256 + "\nst\nx >= 1\nend\n", 2025},
        {"label of 256", "min x\nst\n" + name256 + ": x >= 1\nend\n", 2025},
        {"NUL byte", std::string("min x\nst\nx >= 1\0\nend\n", 20), 2003},
        {"empty", "", 2003, nullptr, "\nLP stream is too short."},
    };
    run_cases(cases);
    /* the error line is the overlong line's own number; a final "end"
     * without a line feed counts */
    Env e;
    std::string out;
    ASSERT_EQ(read_text(e.m, LP, "min x\n\n" + line1025 + "\nst\n", &out), 2003);
    int line = 0;
    char text[1100];
    KXgetFileError(e.m, &line, text);
    EXPECT_EQ(line, 3);
    EXPECT_STREQ(text, "Error at line 3.");
    KXmodel m = e.fresh();
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 2);
    ASSERT_EQ(read_text(m, LP, "min x\nst\nx >= 1\nend", &out), 0);
    EXPECT_EQ(out.find("Missing"), std::string::npos) << out;
    KXgetFileError(m, &line, text);
    EXPECT_EQ(line, 0);
    EXPECT_STREQ(text, "");
    KXdeleteModel(&m);
}

TEST(LpRead, FilePlainAndGzipGiveTheStreamModel) {
    const std::string text = "max obj: 3 x + 2 y - 4\nst\nc1: x + y <= 4\nc2: x + 3 y <= 6\nbounds\nx <= 3\nend";
    Env e;
    ASSERT_EQ(read_text(e.m, LP, text), 0);
    const auto ref = mpst::snapshot(e.m);
    EXPECT_STREQ(e.m->title, "stream");
    const std::string plain = write_file("m.lp", text);
    const std::string gz = mpst::scratch_dir() + "/m.lp.gz";
    gzFile g = gzopen(gz.c_str(), "wb");
    gzwrite(g, text.data(), static_cast<unsigned>(text.size()));
    gzclose(g);
    for (const std::string &path : {plain, gz}) {
        KXmodel m = e.fresh();
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 1);
        e.log.clear();
        ASSERT_EQ(KXreadLPFile(m, path.c_str()), 0) << path;
        mpst::expect_same(ref, mpst::snapshot(m), true, path);
        EXPECT_STREQ(m->title, "stream");
        EXPECT_TRUE(e.logged("\nProcessed 7 lines in LP format.")) << path;
        double obj = 0;
        int status = 0;
        ASSERT_EQ(KXoptimize(m, 0, &status), 0);
        KXgetInfo(m, KX_DINFO_POBJ, &obj);
        EXPECT_NEAR(obj, 11.0 - 4.0, 1e-9);
        KXdeleteModel(&m);
    }
}

/* The model the building layer leaves behind. */
TEST(TextBuild, ModelAfterTheRead) {
    Env e;
    std::string out;
    ASSERT_EQ(read_text(e.m, LP, "min x + y + z + w\nst\nc1: x + y + x >= 1\nc2: y + x - x + x >= 2\nz + y <= 5\nend\n"), 0);
    KXmodel m = e.m;
    /* repeated terms merge in first-occurrence order, one entry each */
    EXPECT_EQ(column(m, 0), (std::vector<std::pair<int, double>>{{0, 2.0}, {1, 1.0}}));
    EXPECT_EQ(column(m, 1), (std::vector<std::pair<int, double>>{{0, 1.0}, {1, 1.0}, {2, 1.0}}));
    EXPECT_TRUE(column(m, 3).empty());
    EXPECT_EQ(m->obj_coef[3], 1.0);
    EXPECT_EQ(m->col_beg[4], 6);
    EXPECT_EQ(m->n_nonz, 6);
    /* one named row among unnamed ones */
    EXPECT_EQ(row_name(m, 1), "c2");
    EXPECT_EQ(row_name(m, 2), "R0000002");
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(m->lower[j], 0.0);
        EXPECT_EQ(m->upper[j], 1e30);
    }
    EXPECT_EQ(m->model_state, 14);
    EXPECT_EQ(m->rowwise_build, 0);
    EXPECT_EQ(m->stats->stats_valid, 1);
    int lin = 0;
    KXgetModelIntParameter(m, KX_IPARAM_NLP_LINEARITY, &lin);
    EXPECT_EQ(lin, 1);
    int idx = -1;
    EXPECT_EQ(KXgetVariableIndex(m, "z", &idx), 0);
    EXPECT_EQ(idx, 2);

    /* a sum that returns to zero stays one explicit entry */
    KXmodel z = e.fresh();
    ASSERT_EQ(read_text(z, LP, "min x + y\nst\nx - x + x - x + y >= 1\nend\n"), 0);
    EXPECT_EQ(column(z, 0), (std::vector<std::pair<int, double>>{{0, 0.0}}));
    KXdeleteModel(&z);

    /* duplicate row names are found at the end */
    KXmodel d = e.fresh();
    ASSERT_EQ(read_text(d, LP, "min x\nst\nc1: x >= 1\nc2: x >= 2\nc1: x >= 3\nend\n"), 2003);
    expect_empty(d, "duplicate names");
    KXdeleteModel(&d);
}

TEST(LpRead, BadCallsAndLoadedModel) {
    Env e;
    const char text[] = "min x\nst\nx >= 1\nend\n";
    EXPECT_EQ(KXreadLPStream(nullptr, text, 5), 2010);
    EXPECT_EQ(KXreadLPFile(nullptr, "x.lp"), 2010);
    EXPECT_EQ(KXreadLPStream(e.m, nullptr, 5), 2010);
    EXPECT_EQ(KXreadLPFile(e.m, nullptr), 2010);
    EXPECT_EQ(KXreadLPStream(e.m, text, 0), 2003);
    EXPECT_EQ(KXreadLPFile(e.m, "/nonexistent/file.lp"), 2002);
    EXPECT_EQ(KXreadLPFile(e.m, mpst::scratch_dir().c_str()), 2002);
    ASSERT_EQ(KXreadLPStream(e.m, text, static_cast<int>(sizeof(text) - 1)), 0);
    EXPECT_EQ(KXreadLPStream(e.m, text, static_cast<int>(sizeof(text) - 1)), 2030);
    EXPECT_EQ(e.m->n_vars, 1);
    EXPECT_EQ(e.m->n_cons, 1);
}

} // namespace

namespace {

/* Bound kinds and index checks of the building layer, and a sum of one
 * column's terms that returns to its first value. */
TEST(TextBuild, BoundKindsAndMergedTerms) {
    Env e;
    text_build_t ctx;
    ASSERT_EQ(kxi_text_begin(&ctx, e.m, 0), 0);
    const int x = kxi_text_column(&ctx, "x", 1);
    const int y = kxi_text_column(&ctx, "y", 1);
    EXPECT_EQ(kxi_text_column(&ctx, "x", 1), x);
    EXPECT_EQ(kxi_text_column(&ctx, "z", 0), -1);
    ASSERT_EQ(kxi_putObjective(&ctx, 1), 0);
    for (double v : {1.0, -1.0, 1.0}) ASSERT_EQ(kxi_text_term(&ctx, x, v), 0);
    ASSERT_EQ(kxi_text_term(&ctx, y, 2.0), 0);
    ASSERT_EQ(kxi_putConstraint(&ctx, 'L', "", 3.0), 0);
    EXPECT_EQ(kxi_putBoundByIndex(&ctx, x, 3, 1e30), 0);
    EXPECT_EQ(kxi_putBoundByIndex(&ctx, y, 4, 2.5), 0);
    EXPECT_EQ(kxi_putBoundByIndex(&ctx, 2, 0, 1.0), 2014);
    EXPECT_EQ(kxi_putBoundByIndex(&ctx, x, 2, 1.0), 2015);
    ASSERT_EQ(kxi_text_finish(&ctx, "built"), 0);
    KXmodel m = e.m;
    EXPECT_EQ(m->lower[0], -1e30);
    EXPECT_EQ(m->upper[0], 1e30);
    EXPECT_EQ(m->lower[1], 2.5);
    EXPECT_EQ(m->upper[1], 2.5);
    EXPECT_EQ(column(m, 0), (std::vector<std::pair<int, double>>{{0, 1.0}}));
    EXPECT_EQ(column(m, 1), (std::vector<std::pair<int, double>>{{0, 2.0}}));
    EXPECT_EQ(m->con_names, nullptr); /* the only row is unnamed */
    EXPECT_STREQ(m->title, "built");
    EXPECT_EQ(m->model_state, 14);
}

} // namespace
