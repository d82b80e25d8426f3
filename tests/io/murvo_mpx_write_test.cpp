// MURVO and MPX writers: golden texts, names, numbers and errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/mps_support.h"
#include "korva.h"
#include "model/model.h"

namespace {

using mpst::Env;

std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string tmp(const std::string &name) {
    const std::string p = mpst::scratch_dir() + "/" + name;
    std::filesystem::remove(p);
    return p;
}

/* Columns given by name, cost, bounds and type; rows by type, rhs, name
 * and dense coefficients (one per column). */
struct Spec {
    std::vector<std::string> cols;
    std::vector<double> cost, lo, up;
    std::string types;
    std::vector<std::vector<double>> rows;
    std::string rowTypes;
    std::vector<double> rhs;
    std::vector<std::string> rowNames;
    double constant = 0;
};

void load(KXmodel m, const Spec &s) {
    const int n = static_cast<int>(s.cols.size()), r = static_cast<int>(s.rowTypes.size());
    std::vector<int> beg, len, idx;
    std::vector<double> val;
    for (int j = 0; j < n; ++j) {
        beg.push_back(static_cast<int>(idx.size()));
        for (int i = 0; i < r; ++i)
            if (s.rows[static_cast<size_t>(i)][static_cast<size_t>(j)] != 0) {
                idx.push_back(i);
                val.push_back(s.rows[static_cast<size_t>(i)][static_cast<size_t>(j)]);
            }
        len.push_back(static_cast<int>(idx.size()) - beg.back());
    }
    beg.push_back(static_cast<int>(idx.size()));
    val.push_back(0);
    idx.push_back(0);
    ASSERT_EQ(KXloadLPData(m, r, n, 1, s.constant, s.cost.data(), s.rhs.data(), s.rowTypes.c_str(),
                           static_cast<int>(val.size()) - 1, beg.data(), len.data(), val.data(), idx.data(),
                           s.lo.data(), s.up.data()),
              0);
    if (!s.types.empty()) {
        ASSERT_EQ(KXloadVarType(m, s.types.c_str()), 0);
    }
    std::vector<std::string> cn = s.cols, rn = s.rowNames;
    std::vector<char *> cp, rp;
    for (auto &x : cn) cp.push_back(x.data());
    for (auto &x : rn) rp.push_back(x.data());
    if (!s.cols.empty() && !s.cols[0].empty()) {
        ASSERT_EQ(KXloadNameData(m, nullptr, nullptr, nullptr, nullptr, nullptr, rn.empty() ? nullptr : rp.data(),
                                 cp.data(), nullptr),
                  0);
    }
}

Spec example() {
    return Spec{{"x", "y"}, {1, 2}, {0, 0}, {10, 1e30}, "CI", {{1, 1}}, "E", {1}, {"c1"}};
}

std::string murvo(KXmodel m) {
    const std::string p = tmp("m.mvo");
    EXPECT_EQ(KXwriteMURVOFile(m, p.c_str()), 0);
    return slurp(p);
}

std::string mpx(KXmodel m, unsigned options) {
    const std::string p = tmp("m.mpx");
    EXPECT_EQ(KXwriteMPXFile(m, p.c_str(), options), 0);
    return slurp(p);
}

TEST(MurvoMpxWrite, ExamplesAreWrittenExactly) {
    Env e;
    load(e.m, example());
    EXPECT_EQ(murvo(e.m), "model:\n[OBJ] min=\n   +1.000000 * x\n   +2.000000 * y\n;\n[c1]\n   +1.000000 * x\n"
                          "   +1.000000 * y\n   = 1.000000;\n@BND  (0.000000,       x,10.000000);\n@GIN (       y);\n"
                          "\nend\n");
    EXPECT_TRUE(e.logged("\nMURVO file written successfully: " + mpst::scratch_dir() + "/m.mvo"));
    const std::string blank = "min\nobj:    1.000000 x   +2.000000 y;\ns.t.\nc1:    1.000000 x   +1.000000 y    = 1.000000;\n"
                              "BOUNDS\n0.000000 <=        x <= 10.000000;\nGENERAL\n       y;\n\nEnd\n";
    EXPECT_EQ(mpx(e.m, 0), blank);
    EXPECT_EQ(mpx(e.m, 1), blank);
    const std::string tail = "BOUNDS\n0.000000 <=        x <= 10.000000;\nGENERAL\n       y;\n\nEnd\n";
    EXPECT_EQ(mpx(e.m, 4), "min\n    1.000000*x   +2.000000*y;\ns.t.\n    1.000000*x   +1.000000*y    = 1.000000;\n" + tail);
    EXPECT_EQ(mpx(e.m, 5), "min\n    1.000000 x   +2.000000 y;\ns.t.\n    1.000000 x   +1.000000 y    = 1.000000;\n" + tail);
    EXPECT_EQ(mpx(e.m, 2), "min\nobj:    1.000000*x   +2.000000*y;\ns.t.\nc1:    1.000000*x   +1.000000*y    = 1.000000;\n" +
                               tail);
}

TEST(MurvoMpxWrite, EmptyRowAndQuadraticObjective) {
    Env e;
    load(e.m, Spec{{"x", "y"}, {0, 0}, {0, 0}, {1e30, 1e30}, "", {{0, 0}}, "L", {5}, {}});
    const int qr[] = {-1, -1}, q1[] = {0, 0}, q2[] = {0, 1};
    const double qc[] = {2, 1};
    ASSERT_EQ(KXloadQCData(e.m, 2, qr, q1, q2, qc), 0);
    EXPECT_EQ(murvo(e.m), "model:\n[OBJ] min=\n   +0.500000*(\n   +2.000000*x*x\n   +2.000000*x*y\n  ) ;\n"
                          "[R0000000]\n   0   < 5.000000;\n\nend\n");
    const std::string text = mpx(e.m, 1);
    EXPECT_NE(text.find("\nR0000000:   0   <= 5.000000;\n"), std::string::npos) << text;
}

TEST(MurvoMpxWrite, BoundsConstantAndIntegerSections) {
    Env e;
    load(e.m, Spec{{"x", "z", "w", "b", "g"}, {1, 2, 0, 0, 0}, {-1e30, -1e30, 0, 0, 0}, {1e30, 5, 1e30, 1, 2}, "CCCII",
                   {{1, 1, 1, 1, 1}}, "G", {1}, {"r"}, 3});
    EXPECT_EQ(mpx(e.m, 1), "min\nobj:    1.000000 x   +2.000000 z+3.000000\n;\ns.t.\n"
                           "r:    1.000000 x   +1.000000 z   +1.000000 w   +1.000000 b\n   +1.000000 g   >= 1.000000;\n"
                           "BOUNDS\n-Inf <=        x <= Inf;\n-100000000000000000000.000000 <=        z <= 5.000000;\n"
                           "0.000000 <=        b <= 1.000000;\n0.000000 <=        g <= 2.000000;\n"
                           "GENERAL\n       g;\nBINARY\n       b;\n\nEnd\n");
    EXPECT_EQ(murvo(e.m), "model:\n[OBJ] min=\n   +1.000000 * x\n   +2.000000 * z\n+3.000000\n;\n[r]\n   +1.000000 * x\n"
                          "   +1.000000 * z\n   +1.000000 * w\n   +1.000000 * b\n   +1.000000 * g\n   > 1.000000;\n"
                          "@FREE (       x);\n@BND  (-100000000000000000000.000000,       z,5.000000);\n"
                          "@BND  (0.000000,       b,1.000000);\n@BND  (0.000000,       g,2.000000);\n"
                          "@BIN (       b);\n@GIN (       g);\n\nend\n");
    /* no integer columns: neither keyword */
    Env c;
    load(c.m, Spec{{"x"}, {1}, {0}, {1e30}, "", {{1}}, "L", {5}, {"r"}});
    EXPECT_EQ(mpx(c.m, 1), "min\nobj:    1.000000 x;\ns.t.\nr:    1.000000 x   <= 5.000000;\nBOUNDS\n\nEnd\n");
}

TEST(MurvoMpxWrite, SixTermListsBreakLines) {
    Env e;
    load(e.m, Spec{{"a", "b", "c", "d", "f", "g"}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1e30, 1e30, 1e30, 1e30, 1e30, 1e30},
                   "", {{1, 1, 1, 1, 1, 1}}, "L", {1}, {"r"}});
    const int qr[] = {0, 0, 0, 0, 0, 0}, q1[] = {0, 1, 2, 3, 4, 5}, q2[] = {0, 1, 2, 3, 4, 5};
    const double qc[] = {1, 1, 1, 1, 1, 1};
    ASSERT_EQ(KXloadQCData(e.m, 6, qr, q1, q2, qc), 0);
    const std::string text = mpx(e.m, 1);
    EXPECT_NE(text.find("r:    1.000000 a   +1.000000 b   +1.000000 c   +1.000000 d\n   +1.000000 f   +1.000000 g   +0.500000 ("),
              std::string::npos)
        << text;
    const std::string mvo = murvo(e.m);
    EXPECT_NE(mvo.find("   +1.000000*f*f\n\n   +1.000000*g*g\n  )    < 1.000000;\n"), std::string::npos) << mvo;
}

TEST(MurvoMpxWrite, NamesAreMadeReadable) {
    Env e;
    load(e.m, Spec{{"x.1", "a[2]"}, {1, 1}, {0, 0}, {1e30, 1e30}, "", {{1, 1}}, "L", {1}, {"r.1"}});
    EXPECT_EQ(mpx(e.m, 1), "min\nobj:    1.000000 x_1   +1.000000 a[2_;\ns.t.\nr_1:    1.000000 x_1   +1.000000 a[2_   <= "
                           "1.000000;\nBOUNDS\n\nEnd\n");
    ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_USE_NAMEDATA, 0), 0);
    EXPECT_EQ(mpx(e.m, 1), "min\nobj:    1.000000 C0000000   +1.000000 C0000001;\ns.t.\nR0000000:    1.000000 C0000000   "
                           "+1.000000 C0000001   <= 1.000000;\nBOUNDS\n\nEnd\n");
    EXPECT_EQ(murvo(e.m), "model:\n[OBJ] min=\n   +1.000000 * C0000000\n   +1.000000 * C0000001\n;\n[R0000000]\n"
                          "   +1.000000 * C0000000\n   +1.000000 * C0000001\n   < 1.000000;\n\nend\n");
}

TEST(MurvoMpxWrite, NumbersReadBackExactly) {
    Env e;
    load(e.m, Spec{{"x", "y"}, {1.0 / 3.0, 1e-20}, {0, -1e30}, {5e25, 5}, "", {{1.0 / 3.0, 1e-20}}, "L", {1e-20}, {"r"}});
    const std::string mvo = murvo(e.m), px = mpx(e.m, 1);
    EXPECT_NE(mvo.find("   +0.3333333333333333 * x\n"), std::string::npos) << mvo;
    EXPECT_NE(px.find("obj:    0.3333333333333333 x"), std::string::npos) << px;
    EXPECT_NE(px.find("-100000000000000000000.000000 <=        y <= 5.000000;"), std::string::npos) << px;
    /* every number of both files converts back to a number of the model */
    const std::vector<double> model = {1.0 / 3.0, 1e-20, 0, 5e25, 5, 1, 0.5, -1e20, 1e20};
    for (const std::string &text : {mvo, px}) {
        for (size_t p = 0; p < text.size(); ++p) {
            const char c = text[p];
            if (!((c >= '0' && c <= '9') || ((c == '+' || c == '-') && p + 1 < text.size() && text[p + 1] >= '0' &&
                                              text[p + 1] <= '9')))
                continue;
            if (p > 0 && (std::isalnum(static_cast<unsigned char>(text[p - 1])) || text[p - 1] == '_')) {
                while (p < text.size() && std::isalnum(static_cast<unsigned char>(text[p]))) ++p;
                continue;
            }
            char *end = nullptr;
            const double v = std::strtod(text.c_str() + p, &end);
            EXPECT_NE(std::find(model.begin(), model.end(), v), model.end()) << text.substr(p, 30);
            p = static_cast<size_t>(end - text.c_str());
        }
    }
}

TEST(MurvoMpxWrite, Errors) {
    Env e;
    load(e.m, example());
    const std::string p = tmp("err.txt");
    EXPECT_EQ(KXwriteMURVOFile(nullptr, p.c_str()), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXwriteMPXFile(nullptr, p.c_str(), 1), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXwriteMURVOFile(e.m, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXwriteMPXFile(e.m, nullptr, 1), 0);
    EXPECT_FALSE(std::filesystem::exists(p));
    KXmodel empty = e.fresh();
    EXPECT_EQ(KXwriteMURVOFile(empty, p.c_str()), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXwriteMPXFile(empty, p.c_str(), 1), KXERR_INFO_NOT_AVAILABLE);
    KXdeleteModel(&empty);
    e.m->con_type[0] = 'N';
    EXPECT_EQ(KXwriteMURVOFile(e.m, p.c_str()), KXERR_INVALID_CONSTRAINT_TYPE);
    EXPECT_EQ(KXwriteMPXFile(e.m, p.c_str(), 1), KXERR_INVALID_CONSTRAINT_TYPE);
    e.m->con_type[0] = 'E';
    e.m->obj_sense = 0;
    EXPECT_EQ(KXwriteMURVOFile(e.m, p.c_str()), KXERR_INVALID_OBJSENSE);
    EXPECT_EQ(KXwriteMPXFile(e.m, p.c_str(), 1), KXERR_INVALID_OBJSENSE);
    e.m->obj_sense = 1;
    e.log.clear();
    (void)mpx(e.m, 1);
    EXPECT_TRUE(e.log.empty());
}

} // namespace
