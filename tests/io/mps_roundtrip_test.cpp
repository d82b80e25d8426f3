// Models written as MPS files and read back: what the writer puts in a file
// its own reader takes, with the same data, names and sense.
#include "mps_support.h"

#include <fstream>
#include <map>

namespace {

using namespace mpst;

std::string slurp(const std::string &path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct ScData {
    std::vector<int> cols;
    std::vector<double> lower, upper;
    /* column -> (lower, upper): a written file lists the columns in order */
    std::map<int, std::pair<double, double>> byColumn() const {
        std::map<int, std::pair<double, double>> out;
        for (size_t k = 0; k < cols.size(); ++k) out[cols[k]] = {lower[k], upper[k]};
        return out;
    }
};

ScData semicont(KXmodel m) {
    ScData d;
    int n = -1;
    EXPECT_EQ(KXgetSemiContData(m, &n, nullptr, nullptr, nullptr), 0);
    d.cols.resize(static_cast<size_t>(n));
    d.lower.resize(static_cast<size_t>(n));
    d.upper.resize(static_cast<size_t>(n));
    EXPECT_EQ(KXgetSemiContData(m, &n, d.cols.data(), d.lower.data(), d.upper.data()), 0);
    return d;
}

/* A fixed-form data line: names start their fields, numbers end theirs. */
std::string fixed_line(const char *type, const char *name1, const char *name2, const char *num1,
                       const char *name3 = "", const char *num2 = "") {
    std::string l(61, ' ');
    l.replace(1, std::strlen(type), type);
    l.replace(4, std::strlen(name1), name1);
    l.replace(14, std::strlen(name2), name2);
    l.replace(36 - std::strlen(num1), std::strlen(num1), num1);
    l.replace(39, std::strlen(name3), name3);
    l.replace(61 - std::strlen(num2), std::strlen(num2), num2);
    return l.substr(0, l.find_last_not_of(' ') + 1) + "\n";
}

int var_index(KXmodel m, const char *name) {
    int j = -1;
    return KXgetVariableIndex(m, name, &j) == 0 ? j : -1;
}

TEST(MpsRoundTrip, SemicontinuousLowerValuesStayWithTheirColumns) {
    /* three semicontinuous columns named out of column order */
    const std::string text = "NAME sc\nROWS\n N obj\n L c1\nCOLUMNS\n x1 obj 1 c1 1\n x2 obj 1 c1 1\n x3 obj 1 c1 1\n"
                             " x4 obj 1 c1 1\nRHS\n rhs c1 10\nBOUNDS\n SC bnd x3 8\n LO bnd x3 2.5\n SC bnd x1 5\n"
                             " LO bnd x1 1.5\n SC bnd x2 6\nENDATA\n";
    Env e;
    ASSERT_EQ(KXreadMPSFile(e.m, write_file("sc.mps", text).c_str(), 0), 0);
    const int x1 = var_index(e.m, "x1"), x2 = var_index(e.m, "x2"), x3 = var_index(e.m, "x3");
    const ScData want = semicont(e.m);
    EXPECT_EQ(want.cols, (std::vector<int>{x3, x1, x2}));
    EXPECT_EQ(want.lower, (std::vector<double>{2.5, 1.5, 0.0}));
    EXPECT_EQ(want.upper, (std::vector<double>{8.0, 5.0, 6.0}));
    int err = 0;
    KXmodel copy = KXcopyModel(e.m, &err);
    ASSERT_NE(copy, nullptr) << err;
    const ScData copied = semicont(copy);
    EXPECT_EQ(copied.cols, want.cols);
    EXPECT_EQ(copied.lower, want.lower);
    EXPECT_EQ(copied.upper, want.upper);
    /* the read model and its copy (loaded through the semicontinuous call)
     * write the same columns and values, in both forms */
    for (KXmodel src : {e.m, copy}) {
        for (int form : {0, 1}) {
            const std::string path = scratch_dir() + "/sc_" + std::to_string(form) + ".mps";
            ASSERT_EQ(KXwriteMPSFile(src, path.c_str(), form), 0);
            KXmodel back = e.fresh();
            ASSERT_EQ(KXreadMPSFile(back, path.c_str(), form), 0) << slurp(path);
            EXPECT_EQ(semicont(back).byColumn(), want.byColumn()) << form;
            KXdeleteModel(&back);
        }
    }
    KXdeleteModel(&copy);
}

/* x and y in rows named by the case; the objective 3x + 2y. */
void load_named(KXmodel m, const char *objName, std::vector<const char *> rows) {
    const double c[2] = {3, 2}, b[2] = {4, 6};
    const int beg[3] = {0, 2, 4}, ri[4] = {0, 1, 0, 1};
    const double a[4] = {1, 1, 1, 3};
    ASSERT_EQ(KXloadLPData(m, 2, 2, 1, 0.0, c, b, "LL", 4, beg, nullptr, a, ri, nullptr, nullptr), 0);
    char *rn[2] = {const_cast<char *>(rows[0]), const_cast<char *>(rows[1])};
    char *cn[2] = {const_cast<char *>("x"), const_cast<char *>("y")};
    ASSERT_EQ(KXloadNameData(m, nullptr, objName, nullptr, nullptr, nullptr, rn, cn, nullptr), 0);
}

TEST(MpsRoundTrip, ObjectiveNameNoRowHas) {
    struct Case {
        const char *objName;
        std::vector<const char *> rows;
        const char *written;
    } cases[] = {
        {nullptr, {"OBJ", "OBJ_1"}, "OBJ_2"},
        {"cost", {"cost", "c2"}, "OBJ"},
    };
    for (const auto &c : cases) {
        Env e;
        load_named(e.m, c.objName, c.rows);
        const Snapshot orig = snapshot(e.m);
        for (int form : {0, 1}) {
            const std::string what = std::string(c.written) + " form " + std::to_string(form);
            const std::string path = scratch_dir() + "/objname.mps";
            ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), form), 0) << what;
            KXmodel back = e.fresh();
            ASSERT_EQ(KXreadMPSFile(back, path.c_str(), form), 0) << what;
            expect_same(orig, snapshot(back), false, what);
            EXPECT_STREQ(back->obj_name, c.written) << what;
            EXPECT_EQ(snapshot(back).rowNames, (std::vector<std::string>{c.rows[0], c.rows[1]})) << what;
            KXdeleteModel(&back);
        }
    }
}

TEST(MpsRoundTrip, QuadraticObjectiveWithACone) {
    for (const char *section : {"QUADOBJ", "QMATRIX"}) {
        const std::string text = std::string("NAME qc\nROWS\n N obj\n E c1\nCOLUMNS\n x obj 1 c1 1\n y c1 1\n"
                                             " z c1 1\nRHS\n rhs c1 1\nBOUNDS\n FR bnd x\n FR bnd y\n") +
                                 section + "\n x x 2\n y x 0.5\n y y 2\nCSECTION k1 0 QUAD\n z\n x\n y\nENDATA\n";
        Env e;
        ASSERT_EQ(KXreadMPSFile(e.m, write_file("qc.mps", text).c_str(), 0), 0) << section;
        int cones = -1, qnnz = -1, conennz = -1;
        ASSERT_EQ(KXgetDimensions(e.m, nullptr, nullptr, &cones, nullptr, &qnnz, &conennz, nullptr, nullptr, nullptr,
                                  nullptr, nullptr),
                  0);
        EXPECT_EQ(cones, 1);
        EXPECT_EQ(conennz, 3);
        ASSERT_EQ(qnnz, 3) << section;
        std::vector<int> r(3), c1(3), c2(3);
        std::vector<double> v(3);
        ASSERT_EQ(KXgetQCData(e.m, r.data(), c1.data(), c2.data(), v.data()), 0);
        for (int form : {0, 1}) {
            const std::string path = scratch_dir() + "/qc_" + std::to_string(form) + ".mps";
            ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), form), 0);
            KXmodel back = e.fresh();
            ASSERT_EQ(KXreadMPSFile(back, path.c_str(), form), 0) << slurp(path);
            int bq = -1;
            ASSERT_EQ(KXgetDimensions(back, nullptr, nullptr, &cones, nullptr, &bq, &conennz, nullptr, nullptr,
                                      nullptr, nullptr, nullptr),
                      0);
            EXPECT_EQ(cones, 1);
            EXPECT_EQ(conennz, 3);
            ASSERT_EQ(bq, 3);
            std::vector<int> br(3), bc1(3), bc2(3);
            std::vector<double> bv(3);
            ASSERT_EQ(KXgetQCData(back, br.data(), bc1.data(), bc2.data(), bv.data()), 0);
            EXPECT_EQ(br, r);
            EXPECT_EQ(bc1, c1);
            EXPECT_EQ(bc2, c2);
            EXPECT_EQ(bv, v);
            EXPECT_EQ(std::vector<int>(back->cone_cols, back->cone_cols + 3),
                      std::vector<int>(e.m->cone_cols, e.m->cone_cols + 3));
            expect_same(snapshot(e.m), snapshot(back), true, std::string(section) + " form " + std::to_string(form));
            KXdeleteModel(&back);
        }
    }
}

/* n column pairs (integer, continuous) in one row, each pair a set of type 1:
 * n integer blocks and n sets. */
void load_blocks(KXmodel m, int n) {
    const int nc = 2 * n;
    std::vector<double> c(static_cast<size_t>(nc), 1.0), a(static_cast<size_t>(nc), 1.0), up(static_cast<size_t>(nc), 9);
    std::vector<int> beg(static_cast<size_t>(nc) + 1), ri(static_cast<size_t>(nc), 0);
    for (int j = 0; j <= nc; ++j) beg[static_cast<size_t>(j)] = j;
    const double b = 1;
    ASSERT_EQ(KXloadLPData(m, 1, nc, 1, 0.0, c.data(), &b, "L", nc, beg.data(), nullptr, a.data(), ri.data(), nullptr,
                           up.data()),
              0);
    std::string types;
    for (int k = 0; k < n; ++k) types += "IC";
    ASSERT_EQ(KXloadVarType(m, types.c_str()), 0);
    std::vector<char> st(static_cast<size_t>(n), 1);
    std::vector<int> sb(static_cast<size_t>(n) + 1), cols(static_cast<size_t>(nc));
    for (int s = 0; s <= n; ++s) sb[static_cast<size_t>(s)] = 2 * s;
    for (int j = 0; j < nc; ++j) cols[static_cast<size_t>(j)] = j;
    ASSERT_EQ(KXloadSETSData(m, n, st.data(), nullptr, sb.data(), cols.data()), 0);
}

TEST(MpsRoundTrip, WrittenFilesReadBackOrAreRefused) {
    /* fixed form: marker names of block and set 10001 stay in their field */
    {
        Env e;
        load_blocks(e.m, 10001);
        ASSERT_EQ(e.m->n_sets, 10001);
        const std::string path = scratch_dir() + "/blocks.mps";
        ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), 1), 0);
        KXmodel back = e.fresh();
        ASSERT_EQ(KXreadMPSFile(back, path.c_str(), 1), 0);
        expect_same(snapshot(e.m), snapshot(back), false, "10001 blocks");
        ASSERT_EQ(back->n_sets, e.m->n_sets);
        EXPECT_EQ(std::vector<int>(back->set_cols, back->set_cols + back->set_nnz),
                  std::vector<int>(e.m->set_cols, e.m->set_cols + e.m->set_nnz));
        KXdeleteModel(&back);
    }
    /* free form: a line of two 124-character names and a number is longer
     * than a line the reader takes */
    for (size_t len : {100u, 124u}) {
        Env e;
        load_named(e.m, nullptr, {"c1", "c2"});
        const std::string row(len, 'r'), col(len, 'x');
        char *rn[2] = {const_cast<char *>(row.c_str()), const_cast<char *>("c2")};
        char *cn[2] = {const_cast<char *>(col.c_str()), const_cast<char *>("y")};
        ASSERT_EQ(KXloadNameData(e.m, nullptr, nullptr, nullptr, nullptr, nullptr, rn, cn, nullptr), 0);
        const std::string path = scratch_dir() + "/long.mps";
        std::remove(path.c_str());
        const int rc = KXwriteMPSFile(e.m, path.c_str(), 0);
        if (len == 124) {
            EXPECT_EQ(rc, KXERR_NOT_SUPPORTED);
            EXPECT_NE(access(path.c_str(), F_OK), 0);
            EXPECT_TRUE(e.logged("characters long"));
            continue;
        }
        ASSERT_EQ(rc, 0);
        KXmodel back = e.fresh();
        ASSERT_EQ(KXreadMPSFile(back, path.c_str(), 0), 0);
        expect_same(snapshot(e.m), snapshot(back), false, "names of 100");
        EXPECT_EQ(snapshot(back).rowNames[0], row);
        EXPECT_EQ(snapshot(back).colNames[0], col);
        KXdeleteModel(&back);
    }
}

TEST(MpsRoundTrip, BinaryDefaultReadsKeepInfiniteUpperBounds) {
    /* i: integer on [0, inf), k: integer on [2, inf), b: binary by default,
     * u: integer on [0, 5] */
    const std::string text = "NAME bd\nROWS\n N obj\n L c1\nCOLUMNS\n M1 'MARKER' 'INTORG'\n i obj 1 c1 1\n"
                             " k obj 1 c1 1\n b obj 1 c1 1\n u obj 1 c1 1\n M2 'MARKER' 'INTEND'\nRHS\n rhs c1 4\n"
                             "BOUNDS\n PL bnd i\n LO bnd k 2\n PL bnd k\n UP bnd u 5\nENDATA\n";
    Env e;
    ASSERT_EQ(KXreadMPSFile(e.m, write_file("bd.mps", text).c_str(), 2), 0);
    const Snapshot orig = snapshot(e.m);
    ASSERT_EQ(orig.colType, (std::vector<char>{'I', 'I', 'B', 'I'}));
    ASSERT_EQ(orig.lower, (std::vector<double>{0, 2, 0, 0}));
    ASSERT_EQ(orig.upper, (std::vector<double>{1e30, 1e30, 1, 5}));
    /* each file type with the binary default reads back what was written */
    for (int type : {2, 3}) {
        const int form = type == 2 ? 0 : 1;
        const std::string path = scratch_dir() + "/bd_" + std::to_string(type) + ".mps";
        ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), form), 0);
        KXmodel back = e.fresh();
        ASSERT_EQ(KXreadMPSFile(back, path.c_str(), type), 0) << slurp(path);
        expect_same(orig, snapshot(back), true, "file type " + std::to_string(type));
        KXdeleteModel(&back);
    }
}

TEST(MpsRoundTrip, ObjectiveSenseOnTheSectionLine) {
    const std::string rest[2] = {
        "ROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nRHS\n rhs c1 4\nENDATA\n",
        "ROWS\n N  obj\n L  c1\nCOLUMNS\n" + fixed_line("", "x", "obj", "1", "c1", "1") + "RHS\n" +
            fixed_line("", "rhs", "c1", "4") + "ENDATA\n",
    };
    struct Case {
        const char *sense;
        int type;
        int want; /* 0: refused */
    } cases[] = {
        {"OBJSENSE\n    MAX\n", 0, -1},   {"OBJSENSE MAX\n", 0, -1},          {"OBJSENSE MAXIMIZE\n", 0, -1},
        {"OBJSENSE\n    MAX\n", 1, -1},   {"OBJSENSE    MAX\n", 1, -1},       {"OBJSENSE      MAXIMIZE\n", 1, -1},
        {"OBJSENSE MIN\n", 0, 1},         {"OBJSENSE MINIMIZE\n", 1, 1},      {"OBJSENSE\n", 0, 1},
        {"OBJSENSE MAX\n    MIN\n", 0, 1}, /* the last sense given counts */
        {"OBJSENSE SIDEWAYS\n", 0, 0},
    };
    Env ref;
    ASSERT_EQ(KXreadMPSFile(ref.m, write_file("sense.mps", "NAME s\n" + rest[0]).c_str(), 0), 0);
    for (const auto &c : cases) {
        Env e;
        const std::string text = "NAME          s\n" + std::string(c.sense) + rest[c.type];
        const int rc = KXreadMPSFile(e.m, write_file("sense.mps", text).c_str(), c.type);
        if (c.want == 0) {
            EXPECT_EQ(rc, KXERR_BAD_MODEL_FILE) << c.sense;
            continue;
        }
        ASSERT_EQ(rc, 0) << c.sense << c.type;
        Snapshot want = snapshot(ref.m);
        want.sense = c.want;
        expect_same(want, snapshot(e.m), true, std::string(c.sense) + " type " + std::to_string(c.type));
    }
}

TEST(MpsRoundTrip, FixedFormNamesWithoutTheirPadding) {
    /* names shorter than their fields, one with a blank inside */
    const std::string text = "NAME          tiny\nROWS\n N  COST\n L  LIM1\nCOLUMNS\n" +
                             fixed_line("", "X01", "COST", "1", "LIM1", "1") + fixed_line("", "X 2", "LIM1", "2") +
                             "RHS\n" + fixed_line("", "RHS", "LIM1", "4") + "BOUNDS\n" +
                             fixed_line("UP", "BND", "X01", "3") + "ENDATA\n";
    Env e;
    ASSERT_EQ(KXreadMPSFile(e.m, write_file("tiny.mps", text).c_str(), 1), 0);
    int j = -1, i = -1;
    EXPECT_EQ(KXgetVariableIndex(e.m, "X01", &j), 0);
    EXPECT_EQ(j, 0);
    EXPECT_EQ(KXgetVariableIndex(e.m, "X 2", &j), 0);
    EXPECT_EQ(j, 1);
    EXPECT_EQ(KXgetConstraintIndex(e.m, "LIM1", &i), 0);
    EXPECT_EQ(i, 0);
    EXPECT_STREQ(e.m->obj_name, "COST");
    EXPECT_STREQ(e.m->title, "tiny");
    EXPECT_EQ(e.m->upper[0], 3.0);
    const Snapshot orig = snapshot(e.m);
    /* the free form cannot carry the blank inside "X 2": generated names
     * stand for the columns there, and the other names stay */
    for (int form : {1, 0}) {
        ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_USE_NAMEDATA, 1), 0);
        const std::string path = scratch_dir() + "/tiny_" + std::to_string(form) + ".mps";
        int rc = KXwriteMPSFile(e.m, path.c_str(), form);
        if (form == 0) {
            ASSERT_EQ(rc, KXERR_NOT_SUPPORTED);
            char *cn[2] = {const_cast<char *>("X01"), const_cast<char *>("X2")};
            ASSERT_EQ(KXloadNameData(e.m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, cn, nullptr), 0);
            rc = KXwriteMPSFile(e.m, path.c_str(), form);
        }
        ASSERT_EQ(rc, 0) << form;
        KXmodel back = e.fresh();
        ASSERT_EQ(KXreadMPSFile(back, path.c_str(), form), 0) << slurp(path);
        Snapshot want = orig;
        if (form == 0) want.colNames[1] = "X2";
        expect_same(want, snapshot(back), true, "form " + std::to_string(form));
        EXPECT_STREQ(back->title, "tiny");
        KXdeleteModel(&back);
    }
}

} // namespace
