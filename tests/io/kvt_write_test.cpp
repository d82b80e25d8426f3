// KVT writer: exact text, refusals and errors, and allocation failures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "env/memory.h"
#include "io/mps_support.h"
#include "io/text_support.h"
#include "korva.h"
#include "model/model.h"

namespace {

using mpst::Env;
using mpst::scratch_dir;

std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string &p) { return std::filesystem::exists(p); }

std::string tmp(const std::string &name) {
    const std::string p = scratch_dir() + "/" + name;
    std::filesystem::remove(p);
    return p;
}

/* One row c1 of the given type over columns x and y (cost 1 and 0,
 * coefficients 1 and 2, right-hand side 4), default bounds, with names. */
void load_xy(KXmodel m, char type = 'G') {
    const double c[] = {1, 0}, b[] = {4}, a[] = {1, 2};
    const int beg[] = {0, 1, 2}, len[] = {1, 1}, row[] = {0, 0};
    const char types[] = {type, 0};
    ASSERT_EQ(KXloadLPData(m, 1, 2, 1, 0, c, b, types, 2, beg, len, a, row, nullptr, nullptr), 0);
    char r0[] = "c1", x[] = "x", y[] = "y";
    char *rows[] = {r0}, *cols[] = {x, y};
    ASSERT_EQ(KXloadNameData(m, nullptr, nullptr, nullptr, nullptr, nullptr, rows, cols, nullptr), 0);
}

/* One column named name with the given cost, bounds and type, in row c1
 * (x + 0 <= 1 is avoided: the column has an entry 1 in a 'L' row). */
void load_one(KXmodel m, double cost, double lo, double up, char type = 'C', const char *name = "x") {
    const double c[] = {cost}, b[] = {1}, a[] = {1}, l[] = {lo}, u[] = {up};
    const int beg[] = {0, 1}, len[] = {1}, row[] = {0};
    ASSERT_EQ(KXloadLPData(m, 1, 1, 1, 0, c, b, "L", 1, beg, len, a, row, l, u), 0);
    const char ty[] = {type, 0};
    if (type != 'C') {
        ASSERT_EQ(KXloadVarType(m, ty), 0);
    }
    /* the loader keeps a fixed binary as continuous: placed directly */
    if (type == 'B') m->var_type[0] = 'B';
    char r0[] = "c1";
    std::string nm = name;
    char *rows[] = {r0}, *cols[] = {nm.data()};
    ASSERT_EQ(KXloadNameData(m, nullptr, nullptr, nullptr, nullptr, nullptr, rows, cols, nullptr), 0);
}

/* The text after "END\n". */
std::string tail(const std::string &text) {
    const size_t p = text.find("\nEND\n");
    return p == std::string::npos ? "<no END>" : text.substr(p + 5);
}

TEST(KvtWrite, SmallModelIsWrittenExactly) {
    Env e;
    load_xy(e.m);
    const std::string p = tmp("xy.kvt");
    ASSERT_EQ(KXwriteKORVAFile(e.m, p.c_str()), 0);
    EXPECT_EQ(slurp(p), "MINIMIZE\n   +1. x\n   +0. y\n\nSUBJECT TO\nc1)   +1. x\n   +2. y\n   > +4. \n\nEND\n");
}

TEST(KvtWrite, BoundAndTypeStatementsFollowEnd) {
    struct Case {
        char type;
        double lo, up;
        std::string want;
    } cases[] = {
        {'B', 0, 1, "SUB   x +1.\nINT         x\n"},
        {'I', 0, 10, "SUB   x +10.\nGIN         x\n"},
        {'C', -1e30, 5, "SLB          x -1000000000000000019884624838656.\nSUB   x +5.\n"},
        {'C', -1e30, 1e30, "FREE        x\n"},
        {'C', 2.5, 1e30, "SLB          x +2.5\n"},
        {'B', 0, 0, "SUB   x +0.\nGIN         x\n"},
        {'I', 0, 1, "SUB   x +1.\nINT         x\n"},
    };
    for (const Case &c : cases) {
        Env e;
        load_one(e.m, 1, c.lo, c.up, c.type);
        const std::string p = tmp("one.kvt");
        ASSERT_EQ(KXwriteKORVAFile(e.m, p.c_str()), 0) << c.type << c.lo << c.up;
        EXPECT_EQ(tail(slurp(p)), c.want) << c.type << " [" << c.lo << ", " << c.up << "]";
    }
}

TEST(KvtWrite, NumbersReadBackExactly) {
    struct Case {
        double v;
        std::string text;
    } cases[] = {
        {2.5, "+2.5"},
        {3, "+3."},
        {0.1 + 0.2, "+0.30000000000000004"},
        {1e-20, "+0.00000000000000000001"},
        {-1.0 / 3.0, "-0.3333333333333333"},
        {1e30, "+1000000000000000019884624838656."},
    };
    for (const Case &c : cases) {
        Env e;
        load_one(e.m, c.v, 0, 1e30);
        const std::string p = tmp("num.kvt");
        ASSERT_EQ(KXwriteKORVAFile(e.m, p.c_str()), 0);
        const std::string text = slurp(p);
        EXPECT_EQ(text.substr(0, text.find("\n\nSUBJECT")), "MINIMIZE\n   " + c.text + " x") << c.v;
        EXPECT_EQ(std::strtod(c.text.c_str(), nullptr), c.v);
    }
    /* the smallest double: positional, below the readers' line length */
    Env e;
    load_one(e.m, 4.9406564584124654e-324, 0, 1e30);
    const std::string p = tmp("tiny.kvt");
    ASSERT_EQ(KXwriteKORVAFile(e.m, p.c_str()), 0);
    const std::string text = slurp(p);
    const std::string line = text.substr(12, text.find('\n', 12) - 12);
    EXPECT_LT(line.size(), 400u);
    EXPECT_EQ(line.find('e'), std::string::npos);
    EXPECT_EQ(std::strtod(line.c_str(), nullptr), 4.9406564584124654e-324);
}

TEST(KvtWrite, ObjectiveConstantIsWrittenUnshortened) {
    Env e;
    const double c[] = {1}, b[] = {1}, a[] = {1};
    const int beg[] = {0, 1}, len[] = {1}, row[] = {0};
    ASSERT_EQ(KXloadLPData(e.m, 1, 1, -1, 7.113, c, b, "L", 1, beg, len, a, row, nullptr, nullptr), 0);
    const std::string p = tmp("const.kvt");
    ASSERT_EQ(KXwriteKORVAFile(e.m, p.c_str()), 0);
    EXPECT_EQ(slurp(p), "MAXIMIZE\n   +1. C0000000\n   +7.1130000000000004\n\nSUBJECT TO\n"
                        "R0000000)   +1. C0000000\n   < +1. \n\nEND\n");
}

TEST(KvtWrite, GeneratedAndCleanedNames) {
    {
        Env e;
        const double c[] = {1, 1, 1, 1}, b[] = {1}, a[] = {1, 1, 1, 1};
        const int beg[] = {0, 1, 2, 3, 4}, len[] = {1, 1, 1, 1}, row[] = {0, 0, 0, 0};
        ASSERT_EQ(KXloadLPData(e.m, 1, 4, 1, 0, c, b, "E", 4, beg, len, a, row, nullptr, nullptr), 0);
        ASSERT_EQ(KXloadVarType(e.m, "CICB"), 0);
        char r[] = "r", n0[] = "a", n1[] = "b", n2[] = "c", n3[] = "d";
        char *rows[] = {r}, *cols[] = {n0, n1, n2, n3};
        ASSERT_EQ(KXloadNameData(e.m, nullptr, nullptr, nullptr, nullptr, nullptr, rows, cols, nullptr), 0);
        ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_USE_NAMEDATA, 0), 0);
        const std::string p = tmp("gen.kvt");
        ASSERT_EQ(KXwriteKORVAFile(e.m, p.c_str()), 0);
        EXPECT_EQ(slurp(p), "MINIMIZE\n   +1. C0000000\n   +1. I0000001\n   +1. C0000002\n   +1. B0000003\n\n"
                            "SUBJECT TO\nR0000000)   +1. C0000000\n   +1. I0000001\n   +1. C0000002\n"
                            "   +1. B0000003\n   = +1. \n\nEND\nSUB   B0000003 +1.\nGIN  I0000001\nINT  B0000003\n");
    }
    Env e;
    load_one(e.m, 1, 0, 1e30, 'C', "x+1");
    const std::string p = tmp("clean.kvt");
    ASSERT_EQ(KXwriteKORVAFile(e.m, p.c_str()), 0);
    EXPECT_EQ(slurp(p), "MINIMIZE\n   +1. x_1\n\nSUBJECT TO\nc1)   +1. x_1\n   < +1. \n\nEND\n");
}

TEST(KvtWrite, FreeRowIsACommentForBothReaders) {
    Env e;
    const double c[] = {1, 0}, b[] = {4, 3}, a[] = {1, 1, 2};
    const int beg[] = {0, 2, 3}, len[] = {2, 1}, row[] = {0, 1, 0};
    ASSERT_EQ(KXloadLPData(e.m, 2, 2, 1, 0, c, b, "NL", 3, beg, len, a, row, nullptr, nullptr), 0);
    const std::string p = tmp("nrow.kvt");
    ASSERT_EQ(KXwriteKORVAFile(e.m, p.c_str()), 0);
    const std::string text = slurp(p);
    EXPECT_EQ(text, "MINIMIZE\n   +1. C0000000\n   +0. C0000001\n\nSUBJECT TO\n!R0000000)!   +1. C0000000\n"
                    "!   +2. C0000001\n!   ~ +4. \nR0000001)   +1. C0000000\n   < +3. \n\nEND\n");
    for (textt::Reader r : {textt::KVT, textt::GRAMMAR}) {
        Env back;
        ASSERT_EQ(textt::read_text(back.m, r, text), 0) << r;
        ASSERT_EQ(back.m->n_cons, 1) << r;
        EXPECT_EQ(back.m->n_vars, 2) << r;
        EXPECT_EQ(back.m->con_type[0], 'L') << r;
        EXPECT_EQ(back.m->rhs[0], 3.0) << r;
        EXPECT_EQ(textt::column(back.m, 0), (std::vector<std::pair<int, double>>{{0, 1.0}})) << r;
    }
}

TEST(KvtWrite, NameStartingWithAPointReadsBackAfterACoefficient) {
    Env e;
    load_one(e.m, 2.5, 0, 1e30, 'C', ".E");
    const std::string p = tmp("point.kvt");
    ASSERT_EQ(KXwriteKORVAFile(e.m, p.c_str()), 0);
    const std::string text = slurp(p);
    EXPECT_EQ(text, "MINIMIZE\n   +2.5 .E\n\nSUBJECT TO\nc1)   +1. .E\n   < +1. \n\nEND\n");
    Env back;
    ASSERT_EQ(textt::read_text(back.m, textt::KVT, text), 0);
    ASSERT_EQ(back.m->n_vars, 1);
    EXPECT_EQ(back.m->obj_coef[0], 2.5);
    EXPECT_EQ(textt::col_name(back.m, 0), ".E");
}

TEST(KvtWrite, QuadraticTermsAreLeftOut) {
    Env e;
    load_xy(e.m, 'L');
    const int qr[] = {-1}, q1[] = {0}, q2[] = {0};
    const double qc[] = {2};
    ASSERT_EQ(KXloadQCData(e.m, 1, qr, q1, q2, qc), 0);
    const std::string p = tmp("qp.kvt");
    ASSERT_EQ(KXwriteKORVAFile(e.m, p.c_str()), 0);
    EXPECT_EQ(slurp(p), "MINIMIZE\n   +1. x\n   +0. y\n\nSUBJECT TO\nc1)   +1. x\n   +2. y\n   < +4. \n\nEND\n");
}

TEST(KvtWrite, RefusalsAndErrors) {
    Env e;
    load_xy(e.m);
    const std::string p = tmp("err.kvt");
    EXPECT_EQ(KXwriteKORVAFile(nullptr, p.c_str()), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXwriteKORVAFile(e.m, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    KXmodel empty = e.fresh();
    EXPECT_EQ(KXwriteKORVAFile(empty, p.c_str()), KXERR_NO_MODEL_DATA);
    KXdeleteModel(&empty);
    e.m->busy = -1;
    EXPECT_EQ(KXwriteKORVAFile(e.m, p.c_str()), KXERR_INFO_NOT_AVAILABLE);
    e.m->busy = 0;
    EXPECT_FALSE(exists(p));
    EXPECT_EQ(KXwriteKORVAFile(e.m, (scratch_dir() + "/no/such/dir/x.kvt").c_str()), KXERR_CANNOT_OPEN_FILE);
    e.m->obj_sense = 0;
    EXPECT_EQ(KXwriteKORVAFile(e.m, p.c_str()), KXERR_INVALID_OBJSENSE);
    EXPECT_TRUE(exists(p));
    EXPECT_EQ(slurp(p), "");
}

TEST(KvtWrite, NamesTheReadersCannotTakeBackAreRefused) {
    const std::string longName(256, 'a');
    const std::vector<std::vector<std::string>> cases = {
        {"2x"}, {"..a"}, {".5"}, {longName}, {"x+1", "x-1"}, {"C0000001", ""},
    };
    for (const auto &names : cases) {
        Env e;
        const int n = static_cast<int>(names.size());
        std::vector<double> c(n, 1), a(n, 1);
        std::vector<int> beg, len(n, 1), row(n, 0);
        for (int j = 0; j <= n; ++j) beg.push_back(j);
        const double b[] = {1};
        ASSERT_EQ(KXloadLPData(e.m, 1, n, 1, 0, c.data(), b, "L", n, beg.data(), len.data(), a.data(), row.data(),
                               nullptr, nullptr),
                  0);
        std::vector<std::string> own = names;
        std::vector<char *> cols;
        for (auto &s : own) cols.push_back(s.data());
        char r0[] = "c1";
        char *rows[] = {r0};
        ASSERT_EQ(KXloadNameData(e.m, nullptr, nullptr, nullptr, nullptr, nullptr, rows, cols.data(), nullptr), 0);
        const std::string p = tmp("names.kvt");
        EXPECT_EQ(KXwriteKORVAFile(e.m, p.c_str()), KXERR_NOT_SUPPORTED) << names[0];
        EXPECT_FALSE(exists(p)) << names[0];
        EXPECT_TRUE(e.logged("'" + names.back() + "'") || e.logged("'" + names[0] + "'")) << names[0];
        ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_USE_NAMEDATA, 0), 0);
        EXPECT_EQ(KXwriteKORVAFile(e.m, p.c_str()), 0) << names[0];
    }
}

TEST(KvtWrite, DualWriterChecksTheSenseFirst) {
    Env e;
    load_xy(e.m);
    const std::string p = tmp("dual.kvt");
    EXPECT_EQ(KXwriteDualKORVAFile(e.m, p.c_str(), 2), KXERR_INVALID_OBJSENSE);
    EXPECT_EQ(KXwriteDualKORVAFile(nullptr, p.c_str(), 1), KXERR_ILLEGAL_NULL_POINTER);
    KXmodel empty = e.fresh();
    EXPECT_EQ(KXwriteDualKORVAFile(empty, p.c_str(), 1), KXERR_INFO_NOT_AVAILABLE);
    KXdeleteModel(&empty);
    EXPECT_FALSE(exists(p));
}

TEST(KvtWrite, AllocationFailuresLeakNothingAndLeaveNoFile) {
    Env e;
    load_xy(e.m);
    const std::string p = tmp("alloc.kvt");
    const std::string good = "MINIMIZE\n   +1. x\n   +0. y\n\nSUBJECT TO\nc1)   +1. x\n   +2. y\n   > +4. \n\nEND\n";
    int failures = 0;
    for (uint64_t k = 1; k < 50; ++k) {
        kxi_test_fail_alloc_from(k);
        const int rc = KXwriteKORVAFile(e.m, p.c_str());
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        ++failures;
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY) << k;
        EXPECT_FALSE(exists(p)) << k;
    }
    EXPECT_GT(failures, 0);
    EXPECT_EQ(slurp(p), good);
}

} // namespace
