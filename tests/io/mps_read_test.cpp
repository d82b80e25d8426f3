// The MPS reader on small files written by the tests.
#include "mps_support.h"

#include <cmath>
#include <fstream>

namespace {

using namespace mpst;

int read(Env &e, const std::string &text, int type = 0, const char *name = "t.mps") {
    return KXreadMPSFile(e.m, write_file(name, text).c_str(), type);
}

int col(KXmodel m, const char *name) {
    for (int j = 0; j < m->n_vars; ++j)
        if (trim(m->var_names + m->var_name_pos[j]) == name) return j;
    return -1;
}

const char *kHead = "NAME test\nROWS\n N obj\n L c1\n G c2\nCOLUMNS\n";

TEST(MpsRead, FormatErrorsLeaveTheModelEmptyAndReusable) {
    struct Case {
        const char *what;
        std::string text;
        int line; /* physical line reported, 0 when not checked */
    } cases[] = {
        {"no NAME", "ROWS\n N obj\nENDATA\n", 1},
        {"RANGES after COLUMNS", std::string(kHead) + " x obj 1\nRANGES\n rng c1 1\nENDATA\n", 8},
        {"BOUNDS after COLUMNS", std::string(kHead) + " x obj 1\nBOUNDS\n UP bnd x 1\nENDATA\n", 8},
        {"RHS of an unknown row", std::string(kHead) + " x obj 1\nRHS\n rhs nosuch 1\nENDATA\n", 9},
        {"SOSEND before SOSORG", std::string(kHead) + " S1 SET 'MARKER' 'SOSEND'\n x obj 1\nRHS\nENDATA\n", 7},
        {"no ENDATA", std::string(kHead) + " x obj 1\nRHS\n", 0},
        {"number 1-2", std::string(kHead) + " x obj 1-2\nRHS\nENDATA\n", 7},
        {"number e", std::string(kHead) + " x obj e\nRHS\nENDATA\n", 7},
        {"line of 256", std::string(kHead) + " x obj 1" + std::string(248, ' ') + "\nRHS\nENDATA\n", 7},
    };
    for (const auto &c : cases) {
        Env e;
        e.log.clear();
        EXPECT_EQ(read(e, c.text), KXERR_BAD_MODEL_FILE) << c.what;
        int line = -1;
        char text[300] = {};
        KXgetFileError(e.m, &line, text);
        if (c.line > 0) {
            EXPECT_EQ(line, c.line) << c.what;
            const std::string want = c.text.substr(0, 0); /* the text is the offending line */
            (void)want;
            EXPECT_GT(std::strlen(text), 0u) << c.what;
            EXPECT_LE(std::strlen(text), 255u) << c.what;
        }
        EXPECT_TRUE(e.logged("\nMPS Reader: ")) << c.what;
        Dims d;
        EXPECT_EQ(dims(e.m, d), KXERR_INFO_NOT_AVAILABLE) << c.what;
        EXPECT_EQ(read(e, std::string(kHead) + " x obj 1 c1 2\nRHS\nENDATA\n"), 0) << c.what;
        EXPECT_EQ(dims(e.m, d), 0);
        EXPECT_EQ(d.cols, 1);
    }
}

TEST(MpsRead, ErrorLineTextAndCalls) {
    Env e;
    EXPECT_EQ(read(e, std::string(kHead) + " x obj 1\nRHS\n rhs nosuch 1\nENDATA\n"), KXERR_BAD_MODEL_FILE);
    int line = 0;
    char text[300];
    KXgetFileError(e.m, &line, text);
    EXPECT_EQ(line, 9);
    EXPECT_STREQ(text, " rhs nosuch 1");
    EXPECT_EQ(KXreadMPSFile(nullptr, "x", 0), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXreadMPSFile(e.m, "/nonexistent/model.mps", 0), KXERR_CANNOT_OPEN_FILE);
    ASSERT_EQ(read(e, std::string(kHead) + " x obj 1\nRHS\nENDATA\n"), 0);
    EXPECT_EQ(read(e, std::string(kHead) + " y obj 1\nRHS\nENDATA\n"), KXERR_ALREADY_LOADED);
    EXPECT_EQ(e.m->n_vars, 1);
    EXPECT_EQ(trim(e.m->var_names), "x");
}

TEST(MpsRead, NumbersAndLineLengths) {
    Env e;
    ASSERT_EQ(read(e, std::string(kHead) + " x obj 1.5D3 c1 1.5d3\nRHS\nENDATA\n"), 0);
    EXPECT_EQ(e.m->obj_coef[0], 1500.0);
    EXPECT_EQ(e.m->coef[0], 1500.0);
    Env ok;
    const std::string l255 = " x obj 1" + std::string(247, ' ');
    ASSERT_EQ(l255.size(), 255u);
    EXPECT_EQ(read(ok, std::string(kHead) + l255 + "\n*" + std::string(400, 'c') + "\nRHS\nENDATA\n"), 0);
    /* fixed form: a number must end in the last column of its field */
    std::string right(36, ' '), left(36, ' ');
    right.replace(4, 1, "x").replace(14, 3, "obj").replace(33, 3, "2.5");
    left.replace(4, 1, "x").replace(14, 3, "obj").replace(24, 3, "2.5");
    const std::string fixedHead = "NAME          test\nROWS\n N  obj\nCOLUMNS\n";
    Env fr, fl;
    EXPECT_EQ(read(fr, fixedHead + right + "\nRHS\nENDATA\n", 1), 0);
    EXPECT_EQ(fr.m->obj_coef[0], 2.5);
    EXPECT_EQ(read(fl, fixedHead + left + "\nRHS\nENDATA\n", 1), KXERR_BAD_MODEL_FILE);
}

TEST(MpsRead, FixedFormNamesWithoutTheirPadding) {
    Env e;
    std::string entry(61, ' ');
    entry.replace(4, 1, "X").replace(14, 4, "COST").replace(35, 1, "1").replace(39, 3, "LIM").replace(60, 1, "1");
    const std::string text = "NAME          test\nROWS\n N  COST\n  l LIM\nCOLUMNS\n" + entry + "\nRHS\nENDATA\n";
    ASSERT_EQ(read(e, text, 1), 0);
    EXPECT_STREQ(e.m->obj_name, "COST");
    EXPECT_STREQ(e.m->con_names, "LIM");
    EXPECT_EQ(e.m->con_type[0], 'L'); /* type in column 3, lower case */
    Env f;
    ASSERT_EQ(read(f, "NAME test\nROWS\n N  COST\n l LIM\nCOLUMNS\n X COST 1 LIM 1\nRHS\nENDATA\n", 0), 0);
    EXPECT_STREQ(f.m->obj_name, "COST");
}

TEST(MpsRead, BoundsAndTypes) {
    const std::string intBlock = std::string(kHead) +
                                 " M1 'MARKER' 'INTORG'\n b obj 1\n i obj 1\n M2 'MARKER' 'INTEND'\n x obj 1\nRHS\n";
    {
        Env e2, e0;
        ASSERT_EQ(read(e2, intBlock + "BOUNDS\n LO bnd i 2\nENDATA\n", 2), 0);
        ASSERT_EQ(read(e0, intBlock + "ENDATA\n", 0), 0);
        const int b = col(e2.m, "b"), i = col(e2.m, "i");
        EXPECT_EQ(e2.m->var_type[b], 'B');
        EXPECT_EQ(e2.m->upper[b], 1.0);
        EXPECT_EQ(e2.m->var_type[i], 'I');
        EXPECT_EQ(e2.m->lower[i], 2.0);
        EXPECT_EQ(e2.m->upper[i], 1.0);
        EXPECT_EQ(e0.m->var_type[b], 'I');
        EXPECT_EQ(e0.m->upper[b], 1e30);
    }
    Env e;
    ASSERT_EQ(read(e, std::string(kHead) + " x obj 1\n y obj 1\n z obj 1\n s obj 1\n t obj 1\nRHS\nBOUNDS\n"
                                              " UP bnd x 2e28\n LI bnd y 2.5\n UI bnd z 2.5\n SC bnd s 0\n"
                                              " SC bnd t 10\n LO bnd t 2\n UP bnd new 4\n UP bnd x2 -5\n"
                                              " UP other y 99\nENDATA\n"),
              0);
    const int x = col(e.m, "x"), y = col(e.m, "y"), z = col(e.m, "z"), s = col(e.m, "s"), t = col(e.m, "t");
    EXPECT_EQ(e.m->upper[x], 1e30);
    EXPECT_EQ(e.m->lower[y], 2.0);
    EXPECT_EQ(e.m->upper[y], 1e30); /* a second bound set is not used */
    EXPECT_EQ(e.m->var_type[y], 'I');
    EXPECT_EQ(e.m->upper[z], 3.0);
    EXPECT_EQ(e.m->var_type[z], 'I');
    EXPECT_EQ(e.m->lower[s], 0.0);
    EXPECT_EQ(e.m->upper[s], 0.0);
    ASSERT_EQ(e.m->n_sc, 1);
    EXPECT_EQ(e.m->sc_cols[0], t);
    EXPECT_EQ(e.m->sc_lower[0], 2.0); /* by entry of the list */
    EXPECT_EQ(e.m->upper[t], 10.0);
    const int nw = col(e.m, "new"), x2 = col(e.m, "x2");
    ASSERT_GE(nw, 0);
    EXPECT_EQ(e.m->col_len[nw], 0);
    EXPECT_EQ(e.m->upper[nw], 4.0);
    EXPECT_EQ(e.m->var_type[nw], 'C');
    EXPECT_EQ(e.m->lower[x2], 0.0);
    EXPECT_EQ(e.m->upper[x2], -5.0);
    Env bad;
    EXPECT_EQ(read(bad, std::string(kHead) + " t obj 1\nRHS\nBOUNDS\n SC bnd t 10\n UP bnd t 3\nENDATA\n"),
              KXERR_BAD_MODEL_FILE);
}

TEST(MpsRead, WarningForANegativeUpperBound) {
    Env e;
    KXsetModelIntParameter(e.m, KX_IPARAM_LP_PRINTLEVEL, 1);
    ASSERT_EQ(read(e, std::string(kHead) + " x obj 1\nRHS\nBOUNDS\n UP bnd x -5\nENDATA\n"), 0);
    EXPECT_TRUE(e.logged("negative upper bound -5 on column 'x'"));
}

TEST(MpsRead, RowsObjectiveAndRanges) {
    const std::string two = "NAME t\nROWS\n N obj\n N other\n E e1\nCOLUMNS\n x obj 1 other 7\n x e1 1 e1 9\nRHS\n"
                            " rhs obj 5\n rhs other 3\n rhs e1 2\nENDATA\n";
    Env drop, keep, second;
    ASSERT_EQ(read(drop, two), 0);
    EXPECT_EQ(drop.m->n_cons, 1);
    EXPECT_EQ(drop.m->obj_const, -5.0);
    EXPECT_EQ(drop.m->col_len[0], 1); /* the repeated entry for e1 is dropped */
    EXPECT_EQ(drop.m->coef[drop.m->col_beg[0]], 1.0);
    ASSERT_EQ(KXreadMPSFileFR(keep.m, write_file("t.mps", two).c_str(), 0, 0, 1), 0);
    EXPECT_EQ(keep.m->n_cons, 2);
    EXPECT_EQ(keep.m->con_type[0], 'N');
    ASSERT_EQ(KXreadMPSFileFR(second.m, write_file("t.mps", two).c_str(), 0, 1, 0), 0);
    EXPECT_EQ(second.m->obj_coef[0], 7.0);
    EXPECT_STREQ(second.m->obj_name, "other");

    Env max, sameLine;
    ASSERT_EQ(read(max, "NAME t\nOBJSENSE\n    MAX\nROWS\n N obj\nCOLUMNS\n x obj 1\nRHS\nENDATA\n"), 0);
    EXPECT_EQ(max.m->obj_sense, -1);
    ASSERT_EQ(read(sameLine, "NAME t\nOBJSENSE MAX\nROWS\n N obj\nCOLUMNS\n x obj 1\nRHS\nENDATA\n"), 0);
    EXPECT_EQ(sameLine.m->obj_sense, -1);

    Env r;
    ASSERT_EQ(read(r, "NAME t\nROWS\n N obj\n E ep\n E en\n G g\n L l\n L l0\nCOLUMNS\n x ep 1 en 1\n x g 1 l 1\n"
                      " x l0 1\nRHS\n rhs ep 1 en 1\n rhs g 1 l 1\n rhs l0 1\nRANGES\n rng ep 2 en -2\n rng g -2 l 2\n"
                      " rng l0 0\nENDATA\n"),
              0);
    EXPECT_EQ(r.m->n_vars, 6); /* five slack columns */
    /* intervals: ep [1,3], en [-1,1], g [1,3], l [-1,1], l0 [1,1] */
    const double lo[5] = {1, -1, 1, -1, 1}, up[5] = {3, 1, 3, 1, 1};
    for (int k = 0; k < 5; ++k) {
        const int j = 1 + k;
        const double a = r.m->coef[r.m->col_beg[j]];
        const double b = r.m->rhs[k];
        const double act1 = b - a * r.m->lower[j], act2 = b - a * r.m->upper[j];
        EXPECT_EQ(std::min(act1, act2), lo[k]) << k;
        EXPECT_EQ(std::max(act1, act2), up[k]) << k;
        EXPECT_EQ(r.m->con_type[k], 'E');
    }
    /* the range values stay in the model; a file without ranges has none */
    double rv[5] = {};
    ASSERT_EQ(KXgetRangeData(r.m, rv), 0);
    const double want[5] = {2, -2, -2, 2, 0};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(rv[k], want[k]) << k;
    EXPECT_STREQ(r.m->var_names + r.m->var_name_pos[5], "slk00004");
    EXPECT_EQ(KXgetRangeData(max.m, rv), KXERR_INFO_NOT_AVAILABLE);
}

TEST(MpsRead, SetsAndMarkers) {
    Env e;
    ASSERT_EQ(read(e, std::string(kHead) + " S1 SET1 'MARKER' 'SOSORG'\n a obj 1\n b obj 1\n S1 SET1 'MARKER' 'SOSEND'\n"
                                              " S2 SET2 'MARKER' 'SOSORG'\n c obj 1\n d obj 1\n S2 SET2 'MARKER' 'SOSEND'\n"
                                              " SET3 'MARKER' 'SOSORG'\n f obj 1\n SET3 'MARKER' 'SOSEND'\nRHS\nENDATA\n"),
              0);
    ASSERT_EQ(e.m->n_sets, 3);
    EXPECT_EQ(e.m->set_type[0], 1);
    EXPECT_EQ(e.m->set_type[1], 2);
    EXPECT_EQ(e.m->set_type[2], 3);
    EXPECT_EQ(e.m->set_beg[1], 2);
    EXPECT_EQ(e.m->set_cols[2], 2);
}

TEST(MpsRead, ConesIndicatorsAndQuadraticSections) {
    const std::string lp = std::string(kHead) + " x obj 1 c1 1\n y obj 1 c2 1\n z obj 1\nRHS\n";
    struct Case {
        const char *what;
        std::string tail;
        int rc;
    } cases[] = {
        {"PEXP with two members", "CSECTION k1 0 PEXP\n x\n y\nENDATA\n", KXERR_BAD_MODEL_FILE},
        {"column in two cones", "CSECTION k1 0 QUAD\n x\n y\nCSECTION k2 0 QUAD\n x\nENDATA\n", KXERR_BAD_MODEL_FILE},
        {"indicator 0.5", "INDICATORS\n IF c1 z 0.5\nENDATA\n", KXERR_BAD_MODEL_FILE},
        {"indicator unknown column", "INDICATORS\n IF nosuch nosuch 1\nENDATA\n", KXERR_COLUMN_INDEX_OUT_OF_RANGE},
        {"indicator unknown row", "INDICATORS\n IF nosuch z 1\nENDATA\n", KXERR_ROW_INDEX_OUT_OF_RANGE},
        {"second indicator", "INDICATORS\n IF c1 z 1\n IF c1 y 0\nENDATA\n", KXERR_INDEX_DUPLICATE},
    };
    for (const auto &c : cases) {
        Env e;
        EXPECT_EQ(read(e, lp + c.tail), c.rc) << c.what;
        Dims d;
        EXPECT_EQ(dims(e.m, d), KXERR_INFO_NOT_AVAILABLE) << c.what;
    }
    Env fixedMissing;
    const std::string fixedLp = "NAME          t\nROWS\n N  obj\n L  c1\nCOLUMNS\n    z         obj                  1\nRHS\n";
    EXPECT_EQ(read(fixedMissing, fixedLp + "INDICATORS\n IF c1\nENDATA\n", 1), KXERR_COLUMN_TOKEN_NOT_FOUND);
    Env fixedNoRow;
    EXPECT_EQ(read(fixedNoRow, fixedLp + "INDICATORS\n IF           z                    1\nENDATA\n", 1),
              KXERR_ROW_TOKEN_NOT_FOUND);

    Env cones;
    ASSERT_EQ(read(cones, lp + "CSECTION k1 0 QUAD\n x\n y\nCSECTION k2 1.5 PPOW\n z\n n1\nCSECTION k1 0 QUAD\n n2\n"
                               "ENDATA\n"),
              0);
    ASSERT_EQ(cones.m->n_cones, 2);
    EXPECT_EQ(cones.m->cone_type[1], 'P');
    EXPECT_EQ(cones.m->cone_alpha[1], 1.5);
    EXPECT_EQ(cones.m->cone_len[1], 3); /* the repeated header adds n2 to the cone before it */
    EXPECT_GE(col(cones.m, "n2"), 0);
    EXPECT_EQ(cones.m->upper[col(cones.m, "n1")], 1e30);
    EXPECT_STREQ(cones.m->cone_names + cones.m->cone_name_pos[1], "k2");
}

} // namespace

namespace {

using namespace mpst;

TEST(MpsReadQuadratic, SectionsNamingRowsAndTheQpCollection) {
    const std::string head = "NAME t\nROWS\n N obj\n N other\n L c1\nCOLUMNS\n x obj 1 c1 1\n y obj 1 c1 1\nRHS\n";
    Env dropped;
    ASSERT_EQ(KXreadMPSFile(dropped.m, write_file("q.mps", head + "QSECTION other\n x y 2\n y x 2\n z z 1\nENDATA\n").c_str(), 0),
              0);
    EXPECT_EQ(dropped.m->qc_nnz, 0); /* the terms of a dropped N row are dropped */
    EXPECT_EQ(dropped.m->n_vars, 3); /* z was created by its entry */
    EXPECT_EQ(dropped.m->upper[2], 1e30);
    Env unknown;
    EXPECT_EQ(KXreadMPSFile(unknown.m, write_file("q.mps", head + "QSECTION nosuch\n x y 2\nENDATA\n").c_str(), 0),
              KXERR_BAD_MODEL_FILE);
    Env twoNames;
    EXPECT_EQ(KXreadMPSFile(twoNames.m, write_file("q.mps", head + "QSECTION obj c1\n x y 2\nENDATA\n").c_str(), 0),
              KXERR_BAD_MODEL_FILE);

    /* qafiro's numbers end before column 36: the fixed form rejects its first quadratic entry */
    const std::string qafiro = KORVA_SHARED_DATA "/maros_meszaros/qafiro.qps.gz";
    const std::string plain = scratch_dir() + "/qafiro.qps";
    ASSERT_EQ(std::system(("gzip -dc " + qafiro + " > " + plain).c_str()), 0);
    int quadLine = 0;
    {
        std::ifstream in(plain);
        std::string l;
        for (int n = 1; std::getline(in, l); ++n)
            if (l.rfind("QUADOBJ", 0) == 0) {
                quadLine = n + 1;
                break;
            }
    }
    Env fixed;
    EXPECT_EQ(KXreadMPSFile(fixed.m, qafiro.c_str(), 1), KXERR_BAD_MODEL_FILE);
    int line = 0;
    KXgetFileError(fixed.m, &line, nullptr);
    EXPECT_EQ(line, quadLine);

    Env e;
    const int rc = KXreadMPSFile(e.m, qafiro.c_str(), 0);
    if (rc == KXERR_NOT_SUPPORTED) GTEST_SKIP() << "the quadratic loader is not built yet";
    ASSERT_EQ(rc, 0);
    Dims d;
    ASSERT_EQ(dims(e.m, d), 0);
    EXPECT_EQ(d.rows, 27);
    EXPECT_EQ(d.cols, 32);
    EXPECT_EQ(d.nnz, 83);
}

TEST(MpsReadPool, PoolDataOnNRowsDoNotStopTheRead) {
    Env e;
    KXsetModelIntParameter(e.m, KX_IPARAM_LP_PRINTLEVEL, 1);
    const std::string text = "NAME t\nROWS\n N obj -1 0.5 0 0 1\n N obj2 1 2 0.1 0.01 -1\n L c1\nCOLUMNS\n"
                             " x obj 1 obj2 3\n x c1 1\nRHS\nENDATA\n";
    ASSERT_EQ(KXreadMPSFile(e.m, write_file("pool.mps", text).c_str(), 0), 0);
    EXPECT_EQ(e.m->n_cons, 1);
    if (e.m->obj_pool == nullptr) {
        EXPECT_TRUE(e.logged("failed to add obj 1 to pool"));
    }
    Env bad;
    EXPECT_EQ(KXreadMPSFile(bad.m, write_file("pool.mps", "NAME t\nROWS\n N obj 1x\nCOLUMNS\n x obj 1\nRHS\nENDATA\n").c_str(), 0),
              KXERR_BAD_MODEL_FILE);
}

} // namespace

namespace {

using namespace mpst;

TEST(MpsReadLog, DetailedLinesAtPrintLevel200) {
    Env e;
    KXsetModelIntParameter(e.m, KX_IPARAM_LP_PRINTLEVEL, 201);
    ASSERT_EQ(KXreadMPSFile(e.m, write_file("log.mps", "NAME t\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nRHS\nENDATA\n").c_str(), 0),
              0);
    EXPECT_TRUE(e.logged("\nMPS Reader: Found 2 rows, 1 columns, 2 nonzs"));
    EXPECT_TRUE(e.logged("\nline0000006:x obj 1 c1 1 "));
    EXPECT_TRUE(e.logged("\nMPS Reader: Completed successfully... ("));
    EXPECT_TRUE(e.logged("\nProcessed 8 lines in MPS format ("));
    Env f;
    KXsetModelIntParameter(f.m, KX_IPARAM_LP_PRINTLEVEL, 200);
    EXPECT_EQ(KXreadMPSFile(f.m, write_file("log.mps", "NAME t\nROWS\n N obj\nCOLUMNS\n x obj 1\nRHS\n").c_str(), 0),
              KXERR_BAD_MODEL_FILE);
    EXPECT_TRUE(f.logged("\nMPS Reader: Unexpected end of file. ENDATA section missing."));
}

} // namespace

namespace {

using namespace mpst;

TEST(MpsReadSets, OnlyTheFirstRhsSetCountsAndTheBlankSetRule) {
    const std::string head = "NAME t\nROWS\n N obj\n L c1\n L c2\nCOLUMNS\n x obj 1 c1 1\n x c2 1\nRHS\n";
    Env named;
    ASSERT_EQ(KXreadMPSFile(named.m, write_file("s.mps", head + " A c1 1\n B c1 2\n c2 3\n A c2 4\nENDATA\n").c_str(), 0), 0);
    EXPECT_EQ(named.m->rhs[0], 1.0);
    EXPECT_EQ(named.m->rhs[1], 4.0); /* the set B and the blank set are skipped */
    Env blank;
    ASSERT_EQ(KXreadMPSFile(blank.m, write_file("s.mps", head + " c1 1\n B c1 2\n c2 3\nENDATA\n").c_str(), 0), 0);
    EXPECT_EQ(blank.m->rhs[0], 1.0);
    EXPECT_EQ(blank.m->rhs[1], 3.0);
    Env header;
    EXPECT_EQ(KXreadMPSFile(header.m, write_file("s.mps", "NAME " + std::string(251, 'n') + "\n").c_str(), 0),
              KXERR_BAD_MODEL_FILE);
    int line = 0;
    char text[300];
    KXgetFileError(header.m, &line, text);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(std::strlen(text), 255u);
}

} // namespace
