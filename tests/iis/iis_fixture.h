/* Fixtures of the IIS tests: small LPs built from dense rows, a captured
 * log, a snapshot of everything a search must put back, and the
 * independent check of an IIS by clp on a written subsystem. */
#ifndef KORVA_TESTS_IIS_IIS_FIXTURE_H
#define KORVA_TESTS_IIS_IIS_FIXTURE_H

#include <fcntl.h>
#include <spawn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "korva.h"

namespace iis_test {

struct Lp {
    std::vector<std::vector<double>> a; /* dense rows */
    std::vector<double> b;
    std::string types;
    std::vector<double> c, lo, up;
    int sense = 1;
    double constant = 0.0;
    std::string vtypes{}; /* empty: all continuous */
};

constexpr double kInf = 1e30;

/* (a) x >= 1, x <= 0, x + y <= 10, x and y free */
inline Lp fixture_a()
{
    return {.a = {{1, 0}, {1, 0}, {1, 1}},
            .b = {1, 0, 10},
            .types = "GLL",
            .c = {0, 0},
            .lo = {-kInf, -kInf},
            .up = {kInf, kInf}};
}

/* (b) x >= 2, y <= 5 with x in [0, 1], y in [0, 10] */
inline Lp fixture_b()
{
    return {.a = {{1, 0}, {0, 1}}, .b = {2, 5}, .types = "GL", .c = {1, 1}, .lo = {0, 0}, .up = {1, 10}};
}

/* (c) a cycle of equalities x1 - x2 = 0, x2 - x3 = 0, x3 - x1 = 1, and two
 * slack rows */
inline Lp fixture_c()
{
    return {.a = {{1, -1, 0}, {0, 1, -1}, {-1, 0, 1}, {1, 1, 1}, {1, 0, 0}},
            .b = {0, 0, 1, 100, 50},
            .types = "EEELL",
            .c = {0, 0, 0},
            .lo = {0, 0, 0},
            .up = {kInf, kInf, kInf}};
}

/* (d) two independent contradicting pairs */
inline Lp fixture_d()
{
    return {.a = {{1, 0}, {1, 0}, {0, 1}, {0, 1}},
            .b = {1, 0, 3, 2},
            .types = "GLGL",
            .c = {0, 0},
            .lo = {-kInf, -kInf},
            .up = {kInf, kInf}};
}

/* (f) one row x >= 1 with x in [0, 0.5] */
inline Lp fixture_f()
{
    return {.a = {{1}}, .b = {1}, .types = "G", .c = {1}, .lo = {0}, .up = {0.5}};
}

/* x = 1 with x in [0, 0.5]: only the second elastic column (n + m) of the
 * 'E' row can take the violation. */
inline Lp equality_fixture()
{
    return {.a = {{1}}, .b = {1}, .types = "E", .c = {1}, .lo = {0}, .up = {0.5}};
}

struct Log {
    std::string text;
};

inline void log_sink(KXmodel, const char *line, void *data) { static_cast<Log *>(data)->text += line; }

class Env {
public:
    Env()
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
    }
    ~Env()
    {
        for (KXmodel m : models) KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    KXmodel load(const Lp &lp, Log *log = nullptr)
    {
        int err = 0;
        KXmodel m = KXcreateModel(env, &err);
        const int rows = static_cast<int>(lp.b.size()), cols = static_cast<int>(lp.c.size());
        std::vector<int> beg, len, ndx;
        std::vector<double> val;
        for (int j = 0; j < cols; ++j) {
            beg.push_back(static_cast<int>(ndx.size()));
            for (int i = 0; i < rows; ++i)
                if (lp.a[i][j] != 0.0) {
                    ndx.push_back(i);
                    val.push_back(lp.a[i][j]);
                }
            len.push_back(static_cast<int>(ndx.size()) - beg.back());
        }
        beg.push_back(static_cast<int>(ndx.size()));
        EXPECT_EQ(KXloadLPData(m, rows, cols, lp.sense, lp.constant, lp.c.data(), lp.b.data(), lp.types.c_str(),
                               static_cast<int>(ndx.size()), beg.data(), len.data(), val.data(), ndx.data(),
                               lp.lo.data(), lp.up.data()),
                  0);
        if (!lp.vtypes.empty()) {
            EXPECT_EQ(KXloadVarType(m, lp.vtypes.c_str()), 0);
        }
        if (log) KXsetModelLogfunc(m, log_sink, log);
        models.push_back(m);
        return m;
    }
    KXmodel read_mps(const std::string &path, Log *log = nullptr)
    {
        int err = 0;
        KXmodel m = KXcreateModel(env, &err);
        EXPECT_EQ(KXreadMPSFile(m, path.c_str(), 0), 0) << path;
        if (log) KXsetModelLogfunc(m, log_sink, log);
        models.push_back(m);
        return m;
    }
    KXenv env = nullptr;
    std::vector<KXmodel> models;
};

/* Solves with presolve off; returns the status. */
inline int solve(KXmodel m, int method = 0)
{
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 0);
    int status = 0;
    EXPECT_EQ(KXoptimize(m, method, &status), 0);
    return status;
}

/* Everything a search must leave as it found it. */
inline std::string snapshot(KXmodel m)
{
    int n = 0, r = 0, nz = 0;
    KXgetDimensions(m, &n, &r, nullptr, &nz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<double> c(n + 1), b(r + 1), lo(n + 1), up(n + 1), a(nz + 1);
    std::vector<int> beg(n + 2), len(n + 1), ndx(nz + 1);
    std::vector<char> ct(r + 2), vt(n + 2);
    int sense = 0;
    double k = 0;
    KXgetLPData(m, &sense, &k, c.data(), b.data(), ct.data(), beg.data(), len.data(), a.data(), ndx.data(), lo.data(),
                up.data());
    KXgetVarType(m, vt.data());
    std::ostringstream o;
    o.precision(17);
    o << n << ' ' << r << ' ' << nz << ' ' << sense << ' ' << k << '\n';
    for (int j = 0; j < n; ++j) {
        char name[256] = "";
        KXgetVariableNamej(m, j, name);
        o << name << ' ' << vt[j] << ' ' << c[j] << ' ' << lo[j] << ' ' << up[j] << ' ' << len[j] << ':';
        for (int p = beg[j]; p < beg[j] + len[j]; ++p) o << ndx[p] << '/' << a[p] << ' ';
        o << '\n';
    }
    for (int i = 0; i < r; ++i) {
        char name[256] = "";
        KXgetConstraintNamei(m, i, name);
        o << name << ' ' << ct[i] << ' ' << b[i] << '\n';
    }
    return o.str();
}

/* Every parameter of the catalogue ranges the search touches. */
inline std::string param_snapshot(KXmodel m, bool withLevel = false)
{
    static const int ints[] = {KX_IPARAM_IIS_METHOD, KX_IPARAM_IIS_INFEAS_NORM, KX_IPARAM_IIS_TOPOPT,
                               KX_IPARAM_IIS_REOPT, KX_IPARAM_IIS_USE_SFILTER, KX_IPARAM_IIS_USE_EFILTER,
                               KX_IPARAM_IIS_PRINT_LEVEL, KX_IPARAM_IIS_TIME_LIMIT, KX_IPARAM_IUS_ANALYZE_LEVEL,
                               KX_IPARAM_IIS_USE_GOP, KX_IPARAM_IIS_GETMODE, KX_IPARAM_NLP_QUADCHK,
                               KX_IPARAM_GOP_LINEARZ, KX_IPARAM_NLP_SOLVE_AS_LP, KX_IPARAM_SOLVER_USECUTOFFVAL,
                               KX_IPARAM_LP_PRINTLEVEL, KX_IPARAM_MIP_PREHEU_LEVEL, KX_IPARAM_GOP_PRINTLEVEL,
                               KX_IPARAM_NLP_PRINTLEVEL, KX_IPARAM_MIP_PRINTLEVEL, KX_IPARAM_MIP_PREPRINTLEVEL,
                               KX_IPARAM_MIP_FP_MODE, KX_IPARAM_MIP_HEULEVEL, KX_IPARAM_LP_PRELEVEL,
                               KX_IPARAM_SOLVER_RESTART, KX_IPARAM_SOLVER_IUSOL, KX_IPARAM_ALLOW_CNTRLBREAK,
                               KX_IPARAM_GOP_USE_NLPSOLVE, KX_IPARAM_GOP_LSOLBRANLIM, KX_IPARAM_OBJSENSE,
                               KX_IPARAM_MIP_PRELEVEL, KX_IPARAM_LP_ITRLMT, KX_IPARAM_SOLVER_TIMLMT};
    static const int dbls[] = {KX_DPARAM_IIS_ITER_LIMIT, KX_DPARAM_CALLBACKFREQ, KX_DPARAM_SOLVER_FEASTOL,
                               KX_DPARAM_SOLVER_OPTTOL, KX_DPARAM_LP_ITRLMT, KX_DPARAM_SOLVER_TIMLMT,
                               KX_DPARAM_MIP_ITRLIM, KX_DPARAM_MIP_TIMLIM};
    std::ostringstream o;
    o.precision(17);
    for (int id : ints) {
        int v = 0;
        KXgetModelIntParameter(m, id, &v);
        o << id << '=' << v << ' ';
    }
    for (int id : dbls) {
        double v = 0;
        KXgetModelDouParameter(m, id, &v);
        o << id << '=' << v << ' ';
    }
    if (withLevel) {
        int v = 0;
        KXgetModelIntParameter(m, KX_IPARAM_IIS_ANALYZE_LEVEL, &v);
        o << "level=" << v;
    }
    return o.str();
}

struct Iis {
    int nSufRows = 0, nRows = 0, nSufBnds = 0, nBnds = 0;
    std::vector<int> rows, cols, types;
};

inline Iis get_iis(KXmodel m)
{
    Iis s;
    int n = 0, r = 0;
    KXgetInfo(m, KX_IINFO_NUM_VARS, &n);
    KXgetInfo(m, KX_IINFO_NUM_CONS, &r);
    s.rows.resize(r + 1);
    s.cols.resize(n + 1);
    s.types.resize(n + 1);
    EXPECT_EQ(KXgetIIS(m, &s.nSufRows, &s.nRows, s.rows.data(), &s.nSufBnds, &s.nBnds, s.cols.data(), s.types.data()),
              0);
    s.rows.resize(s.nRows);
    s.cols.resize(s.nBnds);
    s.types.resize(s.nBnds);
    return s;
}

inline std::set<int> as_set(const std::vector<int> &v) { return std::set<int>(v.begin(), v.end()); }

/* A copy of m that keeps only the listed rows, with a zero objective and
 * no constant; null when the copy fails.  *n receives its column count. */
inline KXmodel subsystem_copy(KXmodel m, const std::vector<int> &rows, int *n)
{
    int err = 0;
    KXmodel c = KXcopyModel(m, &err);
    if (!c) return nullptr;
    int r = 0;
    KXgetInfo(c, KX_IINFO_NUM_VARS, n);
    KXgetInfo(c, KX_IINFO_NUM_CONS, &r);
    const std::set<int> keep(rows.begin(), rows.end());
    std::vector<int> del;
    for (int i = 0; i < r; ++i)
        if (!keep.count(i)) del.push_back(i);
    if (!del.empty()) KXdeleteConstraints(c, static_cast<int>(del.size()), del.data());
    std::vector<int> all(*n);
    std::vector<double> zero(*n, 0.0);
    for (int j = 0; j < *n; ++j) all[j] = j;
    KXmodifyObjective(c, *n, all.data(), zero.data());
    KXmodifyObjConstant(c, 0.0);
    return c;
}

/* clp on a subsystem of m: the listed rows, and with bounds the listed
 * bounds only (others free); zero objective.  1 feasible, 0 infeasible,
 * -1 when clp could not decide or run. */
inline int clp_verdict(KXmodel m, const std::vector<int> &rows, const std::vector<std::pair<int, int>> &bounds,
                       bool withBounds)
{
    int n = 0;
    KXmodel c = subsystem_copy(m, rows, &n);
    if (!c) return -1;
    if (withBounds) {
        std::vector<int> all(n);
        std::vector<double> lo(n, -kInf), up(n, kInf);
        for (int j = 0; j < n; ++j) all[j] = j;
        for (auto [j, t] : bounds) {
            double v = 0;
            if (t < 0) {
                KXgetLowerBoundj(m, j, &v);
                lo[j] = v;
            } else {
                KXgetUpperBoundj(m, j, &v);
                up[j] = v;
            }
        }
        KXmodifyLowerBounds(c, n, all.data(), lo.data());
        KXmodifyUpperBounds(c, n, all.data(), up.data());
    }
    char tmpl[] = "/tmp/korva_iis_XXXXXX";
    if (!mkdtemp(tmpl)) {
        KXdeleteModel(&c);
        return -1;
    }
    const std::string dir = tmpl, file = dir + "/sub.mps", out = dir + "/clp.out";
    const int wrc = KXwriteMPSFile(c, file.c_str(), 1);
    KXdeleteModel(&c);
    if (wrc != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    const char *argv[] = {"clp", file.c_str(), "-solve", nullptr};
    pid_t pid = -1;
    const int sp = posix_spawnp(&pid, "clp", &fa, nullptr, const_cast<char *const *>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    while (sp == 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    if (!std::getenv("KORVA_IIS_KEEP")) {
        std::remove(out.c_str());
        std::remove(file.c_str());
        rmdir(dir.c_str());
    }
    if (text.find("Optimal objective") != std::string::npos) return 1;
    if (text.find("nfeasible") != std::string::npos) return 0;
    return -1;
}

/* The subsystem is infeasible, and dropping any one member makes it
 * feasible (irreducible), or only infeasible when irreducible is false. */
inline testing::AssertionResult clp_verifies(KXmodel m, const Iis &s, bool withBounds, bool irreducible = true)
{
    std::vector<std::pair<int, int>> bounds;
    for (size_t k = 0; k < s.cols.size(); ++k) bounds.emplace_back(s.cols[k], s.types[k]);
    if (clp_verdict(m, s.rows, bounds, withBounds) != 0) return testing::AssertionFailure() << "subsystem not infeasible";
    if (!irreducible) return testing::AssertionSuccess();
    for (size_t k = 0; k < s.rows.size(); ++k) {
        std::vector<int> rows = s.rows;
        rows.erase(rows.begin() + static_cast<long>(k));
        if (clp_verdict(m, rows, bounds, withBounds) != 1)
            return testing::AssertionFailure() << "row " << s.rows[k] << " is not necessary";
    }
    if (withBounds)
        for (size_t k = 0; k < bounds.size(); ++k) {
            auto b = bounds;
            b.erase(b.begin() + static_cast<long>(k));
            if (clp_verdict(m, s.rows, b, true) != 1)
                return testing::AssertionFailure() << "bound of column " << bounds[k].first << " is not necessary";
        }
    return testing::AssertionSuccess();
}

}  // namespace iis_test

#endif /* KORVA_TESTS_IIS_IIS_FIXTURE_H */
