// The MPS writer: number texts, the forms of the file, errors, and round
// trips of every section the model can hold.
#include "mps_support.h"

#include <cmath>
#include <fstream>

#include "io/mps.h"

namespace {

using namespace mpst;

std::string slurp(const std::string &path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool has_line(const std::string &text, const std::string &line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(MpsWrite, NumberTexts) {
    char buf[64];
    struct Case {
        double x;
        int w;
        const char *text;
    } cases[] = {
        {0.001, 12, "1.0000000E-3"}, {1e30, 12, "1E30"}, {1e6, 12, "1000000"},
        {0.001, 22, "1.00000000000000002E-3"}, {0.1, 22, "0.10000000000000000555"},
    };
    for (const auto &c : cases) {
        ASSERT_NE(free_fmt(buf, c.x, c.w), nullptr);
        EXPECT_STREQ(buf, c.text) << c.x;
    }
    int lost = 0;
    EXPECT_STREQ(kxi_mps_number(buf, -0.0123456789, 12, &lost), "-.0123456789");
    EXPECT_EQ(lost, 0);
    for (double x : {1.0 / 3.0, -2.2250738585072014e-308, 0.1, 123456.789e-200}) {
        kxi_mps_number(buf, x, 22, &lost);
        EXPECT_EQ(std::strtod(buf, nullptr), x) << buf;
    }
    EXPECT_EQ(lost, 0);
    kxi_mps_number(buf, 1.0 / 3.0, 12, &lost);
    EXPECT_LE(std::strlen(buf), 12u);
    EXPECT_NEAR(std::strtod(buf, nullptr), 1.0 / 3.0, 1e-10 / 3.0);
    EXPECT_EQ(lost, 1);
    kxi_mps_number(buf, -1e-100, 12, &lost);
    EXPECT_EQ(std::strtod(buf, nullptr), -1e-100);
}

TEST(MpsWrite, FixedFormLogsLostDigits) {
    Env e;
    const double c[1] = {1.0 / 3.0}, b[1] = {0};
    const int beg[2] = {0, 1}, ri[1] = {0};
    const double a[1] = {1.0};
    ASSERT_EQ(KXloadLPData(e.m, 1, 1, 1, 0.0, c, b, "L", 1, beg, nullptr, a, ri, nullptr, nullptr), 0);
    const std::string path = scratch_dir() + "/third.mps";
    ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), 1), 0);
    EXPECT_TRUE(e.logged("fixed form"));
    KXmodel back = e.fresh();
    ASSERT_EQ(KXreadMPSFile(back, path.c_str(), 1), 0);
    EXPECT_NEAR(back->obj_coef[0], 1.0 / 3.0, 1e-10);
    KXdeleteModel(&back);
}

/* A maximisation with a constant: x has cost 3, y cost -2. */
void load_max(KXmodel m) {
    const double c[2] = {3, -2}, b[1] = {4};
    const int beg[3] = {0, 1, 2}, ri[2] = {0, 0};
    const double a[2] = {1, 1};
    ASSERT_EQ(KXloadLPData(m, 1, 2, -1, 5.0, c, b, "L", 2, beg, nullptr, a, ri, nullptr, nullptr), 0);
}

TEST(MpsWrite, MaximisationStyles) {
    struct Case {
        int style;
        int readSense;
        double cost0, constant;
        const char *line;
    } cases[] = {
        {2, 1, -3, -5, "* The objective coefficients have flipped signs. "},
        {1, -1, 3, 5, "    MAX"},
        {0, 1, 3, 5, "*    MAX      "},
    };
    for (const auto &c : cases) {
        Env e;
        load_max(e.m);
        ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_MPS_OBJ_WRITESTYLE, c.style), 0);
        const std::string path = scratch_dir() + "/max.mps";
        ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), 0), 0);
        const std::string text = slurp(path);
        EXPECT_TRUE(has_line(text, c.line)) << c.style;
        EXPECT_TRUE(has_line(text, "* a maximization type problem.")) << c.style;
        KXmodel back = e.fresh();
        ASSERT_EQ(KXreadMPSFile(back, path.c_str(), 0), 0);
        EXPECT_EQ(back->obj_sense, c.readSense) << c.style;
        EXPECT_EQ(back->obj_coef[0], c.cost0) << c.style;
        EXPECT_EQ(back->obj_const, c.constant) << c.style;
        KXdeleteModel(&back);
    }
}

const char *kTyped =
    "NAME typed\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\n M 'MARKER' 'INTORG'\n i obj 1 c1 1\n M 'MARKER' 'INTEND'\n"
    " b obj 1 c1 1\n e obj 0\n S1 S 'MARKER' 'SOSORG'\n s1 c1 1\n s2 c1 1\n S1 S 'MARKER' 'SOSEND'\n u c1 1\n"
    " S2 T 'MARKER' 'SOSORG'\n t1 c1 1\n t2 c1 1\n S2 T 'MARKER' 'SOSEND'\nRHS\n rhs c1 1\nBOUNDS\n BV bnd b\nENDATA\n";

TEST(MpsWrite, GeneratedNamesAndColumnEntries) {
    Env e;
    ASSERT_EQ(KXreadMPSFile(e.m, write_file("typed.mps", kTyped).c_str(), 0), 0);
    ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_USE_NAMEDATA, 0), 0);
    const std::string path = scratch_dir() + "/gen.mps";
    ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), 1), 0);
    const std::string text = slurp(path);
    EXPECT_TRUE(has_line(text, "NAME          NO_TITLE"));
    EXPECT_TRUE(has_line(text, " L  R0000000"));
    EXPECT_TRUE(has_line(text, "    C0000000  OBJ                  1"));
    EXPECT_TRUE(has_line(text, "    C0000000  R0000000             1"));
    EXPECT_TRUE(has_line(text, "    INT0000B  'MARKER'                 'INTORG'"));
    EXPECT_TRUE(has_line(text, "    I0000001  OBJ                  1"));
    EXPECT_TRUE(has_line(text, "    B0000002  R0000000             1"));
    EXPECT_TRUE(has_line(text, "    C0000003  OBJ                  0")); /* no entries: one objective entry */
    EXPECT_TRUE(has_line(text, " LO BND1      I0000001             0")); /* integer on [0, 1e30] */
    EXPECT_TRUE(has_line(text, " BV BND1      B0000002"));
    EXPECT_TRUE(has_line(text, " S1 SET0001   'MARKER'                 'SOSORG'"));
    EXPECT_TRUE(has_line(text, " S2 SET0002   'MARKER'                 'SOSORG'"));
    /* a set of type 4 stops the grouping: no set is written */
    e.m->set_type[1] = 4;
    ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), 1), 0);
    EXPECT_EQ(slurp(path).find("SOSORG"), std::string::npos);
    e.m->set_type[1] = 2;
    e.m->set_cols[e.m->set_beg[1]] = e.m->set_cols[0]; /* two sets share a column */
    ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), 1), 0);
    EXPECT_EQ(slurp(path).find("SOSORG"), std::string::npos);
}

TEST(MpsWrite, ErrorsAndRefusedNames) {
    Env e;
    const std::string path = scratch_dir() + "/err.mps";
    EXPECT_EQ(KXwriteMPSFile(nullptr, path.c_str(), 1), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXwriteMPSFile(e.m, nullptr, 1), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXwriteMPSFile(e.m, path.c_str(), 1), KXERR_INFO_NOT_AVAILABLE);
    load_max(e.m);
    EXPECT_EQ(KXwriteMPSFile(e.m, "/nonexistent/dir/x.mps", 1), KXERR_CANNOT_OPEN_FILE);
    std::remove(path.c_str());
    EXPECT_EQ(KXwriteDualMPSFile(e.m, path.c_str(), 1, 0), KXERR_INVALID_OBJSENSE);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    EXPECT_EQ(KXwriteDualMPSFile(e.m, path.c_str(), 1, 1), 0);
    std::remove(path.c_str());
    EXPECT_EQ(KXwriteReducedMPSFile(e.m, path.c_str(), 1), KXERR_INTERNAL_ERROR); /* nothing reduced */
    char *names[2] = {const_cast<char *>("a_long_name"), const_cast<char *>("y")};
    ASSERT_EQ(KXloadNameData(e.m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, names, nullptr), 0);
    EXPECT_EQ(KXwriteMPSFile(e.m, path.c_str(), 1), KXERR_NOT_SUPPORTED);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    EXPECT_TRUE(e.logged("a_long_name"));
    EXPECT_EQ(KXwriteMPSFile(e.m, path.c_str(), 0), 0); /* the free form holds it */
    char *blanks[2] = {const_cast<char *>("a b"), const_cast<char *>("   ")};
    ASSERT_EQ(KXloadNameData(e.m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, blanks, nullptr), 0);
    std::remove(path.c_str());
    EXPECT_EQ(KXwriteMPSFile(e.m, path.c_str(), 0), KXERR_NOT_SUPPORTED);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    blanks[0] = const_cast<char *>("ab");
    ASSERT_EQ(KXloadNameData(e.m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, blanks, nullptr), 0);
    ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), 0), 0);
    EXPECT_NE(slurp(path).find(" C0000001 "), std::string::npos); /* an all-blank name is generated */
}

const char *kAll =
    "NAME every\nOBJSENSE\n    MAX\nROWS\n N obj\n L c1\n G c2\n E c3\nCOLUMNS\n x obj 1.25 c1 1\n x c3 2\n"
    " M 'MARKER' 'INTORG'\n i obj -1 c1 1\n j c2 3\n M 'MARKER' 'INTEND'\n S1 S 'MARKER' 'SOSORG'\n s1 c1 1\n s2 c2 1\n"
    " S1 S 'MARKER' 'SOSEND'\n S2 T 'MARKER' 'SOSORG'\n t1 c1 1\n t2 c3 0.1\n t3 c2 1\n S2 T 'MARKER' 'SOSEND'\n"
    " sc obj 2 c1 1\n k1 c1 1\n k2 c2 1\n k3 c3 1\n k4 c1 1\n k5 c2 1\n k6 c3 1\n k7 c1 1\n k8 c2 1\n k9 c3 1\nRHS\n"
    " rhs obj -7.5 c1 10\n rhs c2 1 c3 3\nRANGES\n rng c1 4\nBOUNDS\n UP bnd x 8\n UP bnd i 5\n SC bnd sc 6\n"
    " LO bnd sc 1.5\n MI bnd t1\n FR bnd t2\nCSECTION q1 0 QUAD\n k1\n k2\nCSECTION r1 0 RQUAD\n k3\n k4\n k5\n"
    "CSECTION p1 0.3 PPOW\n k6\n k7\n k8\nENDATA\n";

void expect_structures(KXmodel a, KXmodel b, const std::string &what) {
    ASSERT_EQ(a->n_sets, b->n_sets) << what;
    for (int s = 0; s < a->n_sets; ++s) {
        EXPECT_EQ(a->set_type[s], b->set_type[s]) << what;
        EXPECT_EQ(a->set_beg[s + 1], b->set_beg[s + 1]) << what;
    }
    for (int p = 0; p < a->set_nnz; ++p) EXPECT_EQ(a->set_cols[p], b->set_cols[p]) << what;
    ASSERT_EQ(a->n_sc, b->n_sc) << what;
    for (int k = 0; k < a->n_sc; ++k) {
        EXPECT_EQ(a->sc_cols[k], b->sc_cols[k]) << what;
        EXPECT_EQ(a->sc_lower[k], b->sc_lower[k]) << what;
    }
    ASSERT_EQ(a->n_cones, b->n_cones) << what;
    ASSERT_EQ(a->cone_nnz, b->cone_nnz) << what;
    for (int k = 0; k < a->n_cones; ++k) {
        EXPECT_EQ(a->cone_type[k], b->cone_type[k]) << what;
        EXPECT_EQ(a->cone_alpha[k], b->cone_alpha[k]) << what;
        EXPECT_EQ(a->cone_len[k], b->cone_len[k]) << what;
        EXPECT_EQ(trim(a->cone_names + a->cone_name_pos[k]), trim(b->cone_names + b->cone_name_pos[k])) << what;
    }
    for (int p = 0; p < a->cone_nnz; ++p) EXPECT_EQ(a->cone_cols[p], b->cone_cols[p]) << what;
}

TEST(MpsWrite, EverySectionRoundTrips) {
    Env e;
    ASSERT_EQ(KXreadMPSFile(e.m, write_file("all.mps", kAll).c_str(), 0), 0);
    ASSERT_EQ(e.m->n_sets, 2);
    ASSERT_EQ(e.m->n_sc, 1);
    ASSERT_EQ(e.m->n_cones, 3);
    const Snapshot orig = snapshot(e.m, true);
    for (int form : {0, 1}) {
        const std::string path = scratch_dir() + "/all_" + std::to_string(form) + ".mps";
        ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_MPS_OBJ_WRITESTYLE, 1), 0);
        ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), form), 0);
        KXmodel back = e.fresh();
        ASSERT_EQ(KXreadMPSFile(back, path.c_str(), form), 0) << slurp(path);
        expect_same(orig, snapshot(back, true), true, "style 1 form " + std::to_string(form));
        expect_structures(e.m, back, "form " + std::to_string(form));
        KXdeleteModel(&back);
        /* the default style writes the minimisation with every sign flipped */
        ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_MPS_OBJ_WRITESTYLE, 2), 0);
        ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), form), 0);
        back = e.fresh();
        ASSERT_EQ(KXreadMPSFile(back, path.c_str(), form), 0);
        EXPECT_EQ(back->obj_sense, 1);
        EXPECT_EQ(back->obj_const, -e.m->obj_const);
        for (int j = 0; j < e.m->n_vars; ++j) EXPECT_EQ(back->obj_coef[j], -e.m->obj_coef[j]);
        KXdeleteModel(&back);
    }
}

TEST(MpsWrite, ShortNamesReadBackWholeInTheFixedForm) {
    Env e;
    ASSERT_EQ(KXreadMPSFile(e.m, write_file("all.mps", kAll).c_str(), 0), 0);
    const std::string path = scratch_dir() + "/short.mps";
    ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), 1), 0);
    KXmodel back = e.fresh();
    ASSERT_EQ(KXreadMPSFile(back, path.c_str(), 1), 0);
    EXPECT_STREQ(back->var_names, "x");
    EXPECT_STREQ(back->con_names, "c1");
    EXPECT_STREQ(back->obj_name, "obj");
    EXPECT_STREQ(back->cone_names, "q1");
    KXdeleteModel(&back);
}

} // namespace

namespace {

TEST(MpsWrite, WholeNumbersMatchTheFormatter) {
    char a[64], b[64];
    for (double x : {0.0, 1.0, -1.0, 42.0, -123456789.0, 9999999999.0}) {
        for (int w : {12, 22}) {
            ASSERT_NE(free_fmt(a, x, w), nullptr);
            EXPECT_STREQ(kxi_mps_number(b, x, w, nullptr), a) << x;
        }
    }
}

} // namespace
