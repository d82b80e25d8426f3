// Quadratic terms and indicators through the MPS reader and writer: real QP
// files, and round trips of both sections in both forms.
#include "mps_support.h"

#include <array>
#include <fstream>

namespace {

using namespace mpst;

struct Quad {
    std::vector<int> rows, c1, c2;
    std::vector<double> vals;
};

Quad quad_of(KXmodel m) {
    Quad q;
    for (int k = 0; k < m->qc_nnz; ++k) {
        q.rows.push_back(m->qc_rows[k]);
        q.c1.push_back(m->qc_cols1[k]);
        q.c2.push_back(m->qc_cols2[k]);
        q.vals.push_back(m->qc_coef[k]);
    }
    return q;
}

void expect_same_quad(KXmodel a, KXmodel b, const std::string &what) {
    const Quad qa = quad_of(a), qb = quad_of(b);
    ASSERT_EQ(qa.rows.size(), qb.rows.size()) << what;
    EXPECT_EQ(qa.rows, qb.rows) << what;
    EXPECT_EQ(qa.c1, qb.c1) << what;
    EXPECT_EQ(qa.c2, qb.c2) << what;
    EXPECT_EQ(qa.vals, qb.vals) << what;
}

std::string gunzip(const std::string &gz, const std::string &name) {
    const std::string plain = scratch_dir() + "/" + name;
    EXPECT_EQ(std::system(("gzip -dc " + gz + " > " + plain).c_str()), 0);
    return plain;
}

std::string trim(const std::string &s) {
    const size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

int column_of(KXmodel m, const std::string &name) {
    for (int j = 0; j < m->n_vars; ++j)
        if (trim(m->var_names + m->var_name_pos[j]) == name) return j;
    return -1;
}

TEST(MpsQp, QafiroTermsEqualADirectLoad) {
    const std::string plain = gunzip(KORVA_SHARED_DATA "/maros_meszaros/qafiro.qps.gz", "qafiro.qps");
    Env e;
    ASSERT_EQ(KXreadMPSFile(e.m, plain.c_str(), 0), 0);
    EXPECT_EQ(e.m->n_cons, 27);
    EXPECT_EQ(e.m->n_vars, 32);
    /* the same file without its QUADOBJ section, then the terms loaded directly */
    std::ifstream in(plain);
    std::string line, lp;
    std::vector<std::array<std::string, 3>> terms;
    bool quad = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != ' ') quad = line.rfind("QUADOBJ", 0) == 0;
        if (!quad) {
            lp += line + "\n";
            continue;
        }
        std::istringstream ls(line);
        std::array<std::string, 3> t;
        if (ls >> t[0] >> t[1] >> t[2]) terms.push_back(t);
    }
    ASSERT_EQ(terms.size(), 6u);
    Env d;
    ASSERT_EQ(KXreadMPSFile(d.m, write_file("qafiro_lp.mps", lp).c_str(), 0), 0);
    EXPECT_EQ(d.m->qc_nnz, 0);
    std::vector<int> rows, c1, c2;
    std::vector<double> vals;
    for (const auto &t : terms) {
        rows.push_back(-1);
        c1.push_back(column_of(d.m, t[0]));
        c2.push_back(column_of(d.m, t[1]));
        vals.push_back(std::stod(t[2]));
    }
    ASSERT_EQ(KXloadQCData(d.m, 6, rows.data(), c1.data(), c2.data(), vals.data()), 0);
    expect_same_quad(e.m, d.m, "qafiro");
}

TEST(MpsQp, Hs21ReadsWithItsConstantAndTerms) {
    Env e;
    ASSERT_EQ(KXreadMPSFile(e.m, KORVA_SHARED_DATA "/maros_meszaros/hs21.qps.gz", 0), 0);
    EXPECT_EQ(e.m->n_cons, 1);
    EXPECT_EQ(e.m->n_vars, 2);
    EXPECT_EQ(e.m->obj_const, -100.0);
    EXPECT_EQ(e.m->qc_nnz, 2);
}

/* Quadratic objective and row terms and two indicators, names short enough
 * for the fixed form. */
const char *kQpInd = "NAME qpind\nROWS\n N obj\n L c1\n G c2\n L c3\nCOLUMNS\n x obj 1 c1 1\n x c2 1\n y obj -2 c1 1\n"
                     " y c3 1\n z obj 0.5 c2 1\n z c3 2\n M 'MARKER' 'INTORG'\n b1 c1 1\n b2 c2 1\n M 'MARKER' 'INTEND'\n"
                     "RHS\n rhs c1 10 c2 1\n rhs c3 4\nBOUNDS\n UP bnd b1 1\n UP bnd b2 1\n"
                     "QSECTION obj\n x x 2\n y x 0.5\n z z 1.25\nQSECTION c3\n x y 1\n y y 3\n"
                     "INDICATORS\n IF c1 b1 1\n IF c3 b2 0\nENDATA\n";

TEST(MpsQp, QuadraticAndIndicatorSectionsRoundTripInBothForms) {
    Env e;
    ASSERT_EQ(KXreadMPSFile(e.m, write_file("qpind.mps", kQpInd).c_str(), 0), 0);
    ASSERT_EQ(e.m->qc_nnz, 5);
    ASSERT_EQ(e.m->n_ind, 2);
    for (int form : {0, 1}) {
        const std::string what = "form " + std::to_string(form);
        const std::string path = scratch_dir() + "/qpind_" + std::to_string(form) + ".mps";
        ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), form), 0) << what;
        Env back;
        ASSERT_EQ(KXreadMPSFile(back.m, path.c_str(), form), 0) << what;
        EXPECT_EQ(back.m->n_cons, e.m->n_cons) << what;
        EXPECT_EQ(back.m->n_vars, e.m->n_vars) << what;
        expect_same_quad(e.m, back.m, what);
        ASSERT_EQ(back.m->n_ind, 2) << what;
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(back.m->ind_rows[k], e.m->ind_rows[k]) << what;
            EXPECT_EQ(back.m->ind_cols[k], e.m->ind_cols[k]) << what;
            EXPECT_EQ(back.m->ind_vals[k], e.m->ind_vals[k]) << what;
        }
    }
}

} // namespace
