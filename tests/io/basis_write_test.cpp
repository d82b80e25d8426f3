// Basis files of a solved model: the status table, the basis matrix and the
// basis as an MPS model with its LU dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/mps_support.h"
#include "korva.h"
#include "model/load_basis.h"
#include "model/model.h"

namespace {

using mpst::Env;

std::vector<std::string> lines_of(const std::string &path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

std::string tmp(const std::string &name) {
    const std::string p = mpst::scratch_dir() + "/" + name;
    std::filesystem::remove(p);
    return p;
}

void solved_afiro(Env &e) {
    ASSERT_EQ(KXreadMPSFile(e.m, KORVA_SHARED_DATA "/netlib/afiro.mps.gz", 1), 0);
    int status = 0;
    ASSERT_EQ(KXoptimize(e.m, KX_METHOD_FREE, &status), 0);
}

std::string keyword(int s) {
    const char *k = s >= 0 ? "KX_BASTYPE_BAS " : s == -1 ? "KX_BASTYPE_ATLO" : s == -2 ? "KX_BASTYPE_ATUP"
                                                 : s == -3 ? "KX_BASTYPE_FNUL" : "KX_BASTYPE_SBAS";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%22s", k);
    return buf;
}

TEST(BasisWrite, StatusTableOfAfiro) {
    Env e;
    solved_afiro(e);
    std::vector<int> cs(32), rs(27);
    ASSERT_EQ(KXgetBasis(e.m, cs.data(), rs.data()), 0);
    const std::string p = tmp("afiro.bas");
    ASSERT_EQ(KXwriteBasis(e.m, p.c_str(), 3), 0);
    const auto got = lines_of(p);
    ASSERT_EQ(got.size(), 59u);
    size_t w = 8;
    for (int j = 0; j < 32; ++j) w = std::max(w, mpst::trim(e.m->var_names + e.m->var_name_pos[j]).size());
    for (int i = 0; i < 27; ++i) w = std::max(w, std::string(e.m->con_names + e.m->con_name_pos[i]).size());
    w += 5;
    for (int k = 0; k < 59; ++k) {
        const bool col = k < 32;
        const int idx = col ? k : k - 32;
        std::string name = col ? e.m->var_names + e.m->var_name_pos[idx] : e.m->con_names + e.m->con_name_pos[idx];
        name.resize(w, ' ');
        EXPECT_EQ(got[static_cast<size_t>(k)], "  " + name + "    " + keyword(col ? cs[idx] : rs[idx])) << k;
    }
    EXPECT_EQ(got[0], "  X01          " + std::string("    ") + keyword(cs[0]));

    /* without names: C(index + 1) and R(index + 2) */
    Env u;
    KXmodel c = u.m;
    const double obj[] = {1, 1}, rhs[] = {1, 1}, a[] = {1, 1};
    const int beg[] = {0, 1, 2}, len[] = {1, 1}, row[] = {0, 1};
    ASSERT_EQ(KXloadLPData(c, 2, 2, 1, 0, obj, rhs, "GG", 2, beg, len, a, row, nullptr, nullptr), 0);
    int status = 0;
    ASSERT_EQ(KXoptimize(c, KX_METHOD_FREE, &status), 0);
    const std::string q = tmp("plain.bas");
    ASSERT_EQ(KXwriteBasis(c, q.c_str(), 3), 0);
    const auto plain = lines_of(q);
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_EQ(plain[0].substr(0, 7), "    C1 ");
    EXPECT_EQ(plain[1].substr(0, 7), "    C2 ");
    EXPECT_EQ(plain[2].substr(0, 5), "  R2 ");
    EXPECT_EQ(plain[3].substr(0, 5), "  R3 ");
}

TEST(BasisWrite, MatrixFileOfAfiro) {
    Env e;
    solved_afiro(e);
    std::vector<int> cs(32), rs(27);
    ASSERT_EQ(KXgetBasis(e.m, cs.data(), rs.data()), 0);
    int nnz = 0;
    std::vector<std::string> want;
    int pos = 0;
    char buf[128];
    for (int j = 0; j < 32; ++j) {
        if (cs[j] < 0) continue;
        ++pos;
        for (int p = e.m->col_beg[j]; p < e.m->col_beg[j] + e.m->col_len[j]; ++p, ++nnz) {
            std::snprintf(buf, sizeof buf, "%12d %12d %26.16e", e.m->row_ndx[p] + 1, pos, e.m->coef[p]);
            want.push_back(buf);
        }
    }
    for (int i = 0; i < 27; ++i) {
        if (rs[i] < 0) continue;
        ++pos, ++nnz;
        std::snprintf(buf, sizeof buf, "%12d %12d %26.16e", i + 1, pos, e.m->con_type[i] == 'L' ? 1.0 : -1.0);
        want.push_back(buf);
    }
    ASSERT_EQ(pos, 27);
    std::snprintf(buf, sizeof buf, "%12d %12d %12d", 27, 27, nnz);
    want.insert(want.begin(), buf);
    const std::string p = tmp("afiro.mtx");
    ASSERT_EQ(KXwriteBasis(e.m, p.c_str(), 4), 0);
    EXPECT_EQ(lines_of(p), want);

    /* one basic variable too few: the whole file and 2044 */
    for (int i = 0; i < 27; ++i)
        if (e.m->sol->row_status[i] >= 0) {
            e.m->sol->row_status[i] = -1;
            break;
        }
    want.pop_back();
    EXPECT_EQ(KXIwriteBasMtxFile(e.m, p.c_str()), KXERR_INVALID_BASIS);
    const auto short_ = lines_of(p);
    EXPECT_EQ(short_.size(), want.size());
}

TEST(BasisWrite, MpsFormReadsBackAsFreeBasisModel) {
    Env e;
    solved_afiro(e);
    const std::string p = tmp("afiro_basis.mps");
    ASSERT_EQ(KXwriteBasis(e.m, p.c_str(), 2), 0);
    Env back;
    ASSERT_EQ(KXreadMPSFile(back.m, p.c_str(), 1), 0);
    EXPECT_EQ(back.m->n_cons, 27);
    EXPECT_EQ(back.m->n_vars, 27);
    for (int i = 0; i < back.m->n_cons; ++i) EXPECT_EQ(back.m->con_type[i], 'E') << i;
    for (int j = 0; j < back.m->n_vars; ++j) {
        EXPECT_LE(back.m->lower[j], -1e30) << j;
        EXPECT_GE(back.m->upper[j], 1e30) << j;
        const std::string name = mpst::trim(back.m->var_names + back.m->var_name_pos[j]);
        if (name[0] == 'A') {
            EXPECT_EQ(back.m->col_len[j], 1) << name;
        }
    }
}

TEST(BasisWrite, MpsFormRefusals) {
    {
        Env e;
        solved_afiro(e);
        /* a 9-character name: refused before the file exists */
        char longName[] = "ABCDEFGHI";
        char *cols[32];
        std::vector<std::string> own;
        for (int j = 0; j < 32; ++j) own.push_back(e.m->var_names + e.m->var_name_pos[j]);
        for (int j = 0; j < 32; ++j) cols[j] = own[static_cast<size_t>(j)].data();
        int basicCol = 0;
        while (e.m->sol->col_status[basicCol] < 0) ++basicCol;
        cols[basicCol] = longName;
        ASSERT_EQ(KXloadNameData(e.m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, cols, nullptr), 0);
        const std::string p = tmp("long.mps");
        EXPECT_EQ(KXIwriteBasMPSFile(e.m, p.c_str()), KXERR_NOT_SUPPORTED);
        EXPECT_FALSE(std::filesystem::exists(p));
        EXPECT_TRUE(e.logged("'ABCDEFGHI'"));
    }
    Env e;
    solved_afiro(e);
    e.m->con_type[3] = 'N';
    const std::string p = tmp("nrow.mps");
    EXPECT_EQ(KXIwriteBasMPSFile(e.m, p.c_str()), KXERR_INCONSISTENT_MODEL);
    e.m->con_type[3] = 'E';
}

TEST(BasisWrite, LuDumpBesideTheFileAndFromASolvedCopy) {
    Env e;
    solved_afiro(e);
    ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_LP_PRTFG, 1 << 25), 0);
    ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_LU_CORE, 4), 0);
    const std::string p = tmp("x.mps"), dump = tmp("x.slu");
    ASSERT_EQ(KXwriteBasis(e.m, p.c_str(), 2), 0);
    EXPECT_TRUE(std::filesystem::exists(dump));
    if (e.m->glp == nullptr) GTEST_SKIP() << "no simplex instance kept";

    KXfreeSolverMemory(e.m);
    ASSERT_EQ(e.m->glp, nullptr);
    std::filesystem::remove(dump);
    int pre = 0, dec = 0, thr = 0;
    KXgetModelIntParameter(e.m, KX_IPARAM_LP_PRELEVEL, &pre);
    KXgetModelIntParameter(e.m, KX_IPARAM_DECOMPOSITION_TYPE, &dec);
    KXgetModelIntParameter(e.m, KX_IPARAM_NUM_THREADS, &thr);
    std::vector<double> x(32), x2(32);
    std::vector<int> cs(32), cs2(32);
    ASSERT_EQ(KXgetPrimalSolution(e.m, x.data()), 0);
    ASSERT_EQ(KXgetBasis(e.m, cs.data(), nullptr), 0);
    ASSERT_EQ(KXwriteBasis(e.m, p.c_str(), 2), 0);
    EXPECT_TRUE(e.logged("\nDBG| Warning: glp structure not available. Constructing optimal basis..\n"));
    EXPECT_TRUE(std::filesystem::exists(dump));
    EXPECT_EQ(e.m->glp, nullptr);
    ASSERT_EQ(KXgetPrimalSolution(e.m, x2.data()), 0);
    ASSERT_EQ(KXgetBasis(e.m, cs2.data(), nullptr), 0);
    EXPECT_EQ(x, x2);
    EXPECT_EQ(cs, cs2);
    int v = 0;
    KXgetModelIntParameter(e.m, KX_IPARAM_LP_PRELEVEL, &v);
    EXPECT_EQ(v, pre);
    KXgetModelIntParameter(e.m, KX_IPARAM_DECOMPOSITION_TYPE, &v);
    EXPECT_EQ(v, dec);
    KXgetModelIntParameter(e.m, KX_IPARAM_NUM_THREADS, &v);
    EXPECT_EQ(v, thr);

    /* not optimal and no instance: 2009 */
    e.m->sol->model_status = 3;
    EXPECT_EQ(KXIwriteBasMPSFile(e.m, p.c_str()), KXERR_INFO_NOT_AVAILABLE);
}

TEST(BasisWrite, TableAndMatrixRefuseWhatTheyCannotWrite) {
    Env e;
    solved_afiro(e);
    const std::string p = tmp("refuse.bas");
    e.m->sol->col_status[0] = -5;
    EXPECT_EQ(KXIwriteBasTxtFile(e.m, p.c_str()), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_FALSE(std::filesystem::exists(p));
    EXPECT_EQ(KXIwriteBasTxtFile(nullptr, p.c_str()), KXERR_ILLEGAL_NULL_POINTER);

    Env q;
    KXmodel c = q.m;
    const double obj[] = {1, 1}, rhs[] = {1}, a[] = {1, 1};
    const int beg[] = {0, 1, 2}, len[] = {1, 1}, row[] = {0, 0};
    ASSERT_EQ(KXloadLPData(c, 1, 2, 1, 0, obj, rhs, "G", 2, beg, len, a, row, nullptr, nullptr), 0);
    int status = 0;
    ASSERT_EQ(KXoptimize(c, KX_METHOD_FREE, &status), 0);
    const int qr[] = {-1}, q1[] = {0}, q2[] = {0};
    const double qc[] = {2};
    ASSERT_EQ(KXloadQCData(c, 1, qr, q1, q2, qc), 0);
    if (c->sol == nullptr || c->sol->col_status == nullptr) GTEST_SKIP() << "loading dropped the solution";
    EXPECT_EQ(KXIwriteBasTxtFile(c, p.c_str()), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(KXIwriteBasMtxFile(c, p.c_str()), KXERR_INTERNAL_ERROR);
    EXPECT_FALSE(std::filesystem::exists(p));
}

} // namespace
