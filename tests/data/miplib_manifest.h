/* The miplib3 models of the shared data's MANIFEST.csv with their sizes and
 * known optimal objective values, and an optimal point of each taken from
 * the cbc command-line solver (Debian package coinor-cbc).  Models of size
 * class "ci" are listed by default; KORVA_E2E_ALL=1 adds the "bench" class. */
#ifndef KORVA_TESTS_DATA_MIPLIB_MANIFEST_H
#define KORVA_TESTS_DATA_MIPLIB_MANIFEST_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/netlib_manifest.h"
#include "korva.h"

namespace korva_test {

struct MiplibModel {
    std::string name;
    std::string file; /* relative to KORVA_SHARED_DATA */
    double optimum = 0.0;
    int rows = 0, cols = 0, nonzeros = 0, integers = 0;
};

inline void PrintTo(const MiplibModel &m, std::ostream *os) { *os << m.name; }

inline std::string shared_data_path(const std::string &rel)
{
    return std::string(KORVA_SHARED_DATA) + "/" + rel;
}

inline std::vector<MiplibModel> miplib_models()
{
    const char *all = std::getenv("KORVA_E2E_ALL");
    const bool every = all && *all && std::string(all) != "0";
    std::vector<MiplibModel> models;
    std::ifstream in(shared_data_path("MANIFEST.csv"));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto f = split_csv(line);
        if (f.size() < 11 || f[0] != "miplib3" || f[3] != "MIP") continue;
        if (!every && f[10] != "ci") continue;
        models.push_back({f[1], f[2], std::strtod(f[8].c_str(), nullptr), std::atoi(f[4].c_str()),
                          std::atoi(f[5].c_str()), std::atoi(f[6].c_str()), std::atoi(f[7].c_str())});
    }
    return models;
}

namespace detail {

inline bool on_path(const char *prog)
{
    const char *path = std::getenv("PATH");
    std::stringstream ss(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(ss, dir, ':'))
        if (!dir.empty() && access((dir + "/" + prog).c_str(), X_OK) == 0) return true;
    return false;
}

/* Runs `cbc <file> -solve -solu <out>` in dir, without a shell; the exit
 * status, or -1 when the child could not be started. */
inline int run_cbc(const std::string &dir, const std::string &file, const std::string &out)
{
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        const char *argv[] = {"cbc", file.c_str(), "-solve", "-solu", out.c_str(), nullptr};
        execvp("cbc", const_cast<char *const *>(argv));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void remove_dir(const std::string &dir, const std::string &out)
{
    std::remove((dir + "/" + out).c_str());
    rmdir(dir.c_str());
}

/* cbc's solution file: its first line into *header, the values by column
 * name into *values (columns it does not list are 0). */
inline void read_cbc_solution(const std::string &path, std::string *header, std::map<std::string, double> *values)
{
    std::ifstream in(path);
    std::getline(in, *header);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string idx, name;
        double v = 0.0;
        if (line.rfind("**", 0) == 0) ls.ignore(2);
        if (ls >> idx >> name >> v) (*values)[name] = v;
    }
}

}  // namespace detail

/* An optimal point of a MIP model loaded in `model` from `m.file`: solved by
 * cbc in a unique temporary folder (removed afterwards), read by column name
 * (unlisted columns are 0), and accepted only when its objective, constant
 * included, equals the manifest's optimum within 1e-6 relative and it meets
 * every bound and integrality within 1e-6 and every row within 1e-6 of
 * 1 + the sum of its |a*x| on the loaded model. */
inline testing::AssertionResult cbc_optimal_point(const MiplibModel &m, KXmodel model, std::vector<double> *x)
{
    if (!detail::on_path("cbc"))
        return testing::AssertionFailure() << "cbc not found: install the Debian package coinor-cbc";
    char tmpl[] = "/tmp/korva_cbc_XXXXXX";
    if (!mkdtemp(tmpl)) return testing::AssertionFailure() << "cannot make a temporary folder";
    const std::string dir = tmpl;
    const std::string out = "solution.txt";
    const int rc = detail::run_cbc(dir, shared_data_path(m.file), out);
    std::map<std::string, double> values;
    std::string header;
    detail::read_cbc_solution(dir + "/" + out, &header, &values);
    detail::remove_dir(dir, out);
    if (rc != 0) return testing::AssertionFailure() << "cbc exited with " << rc << " on " << m.name;
    if (header.find("Optimal") == std::string::npos)
        return testing::AssertionFailure() << "cbc did not report an optimum on " << m.name << ": " << header;

    int n = 0, nrows = 0, nnz = 0;
    KXgetDimensions(model, &n, &nrows, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    int sense = 1;
    double cst = 0.0;
    std::vector<double> c(n), b(nrows), lo(n), up(n), val(nnz + 1);
    std::vector<int> beg(n + 1), len(n), row(nnz + 1);
    std::vector<char> rt(nrows + 1), vt(n + 1);
    if (KXgetLPData(model, &sense, &cst, c.data(), b.data(), rt.data(), beg.data(), len.data(), val.data(),
                    row.data(), lo.data(), up.data()) ||
        KXgetVarType(model, vt.data()))
        return testing::AssertionFailure() << "cannot read the loaded model " << m.name;
    x->assign(n, 0.0);
    char name[256];
    double obj = cst;
    size_t matched = 0;
    std::string first;
    if (n > 0 && KXgetVariableNamej(model, 0, name) == 0) first = name;
    for (int j = 0; j < n; ++j) {
        if (KXgetVariableNamej(model, j, name) == 0) {
            /* fixed-form names keep their blank padding */
            std::string key = name;
            while (!key.empty() && key.back() == ' ') key.pop_back();
            const auto it = values.find(key);
            if (it != values.end()) (*x)[j] = it->second, ++matched;
        }
        obj += c[j] * (*x)[j];
    }
    const double tol = 1e-6;
    if (std::fabs(obj - m.optimum) > tol * std::fmax(1.0, std::fabs(m.optimum)))
        return testing::AssertionFailure() << m.name << ": cbc point has objective " << obj << ", manifest "
                                           << m.optimum << " (" << matched << " of " << values.size() << " listed names matched; first column [" << first << "])";
    /* cbc prints about eight significant digits: integer values are taken
     * as the integers they stand for, and a row is measured against the
     * size of its terms. */
    std::vector<double> act(nrows, 0.0), size(nrows, 1.0);
    for (int j = 0; j < n; ++j) {
        double &v = (*x)[j];
        if (j >= m.cols && len[j] == 1 && v == 0.0) continue; /* ranged-row slack, below */
        if (v < lo[j] - tol || v > up[j] + tol)
            return testing::AssertionFailure() << m.name << ": column " << j << " = " << v << " outside its bounds";
        if (vt[j] != 'C') {
            if (std::fabs(v - std::round(v)) > tol)
                return testing::AssertionFailure() << m.name << ": integer column " << j << " = " << v;
            v = std::round(v);
        }
        for (int t = beg[j]; t < beg[j] + len[j]; ++t) {
            act[row[t]] += val[t] * v;
            size[row[t]] += std::fabs(val[t] * v);
        }
    }
    /* Columns past the file's own are the slack columns of ranged rows,
     * which the reader appends: each takes the value its row asks for. */
    for (int j = m.cols; j < n; ++j) {
        if (len[j] != 1 || (*x)[j] != 0.0) continue;
        const int i = row[beg[j]];
        const double v = std::fmin(std::fmax((b[i] - act[i]) / val[beg[j]], lo[j]), up[j]);
        (*x)[j] = v;
        act[i] += val[beg[j]] * v;
        size[i] += std::fabs(val[beg[j]] * v);
    }
    for (int i = 0; i < nrows; ++i) {
        const double rtol = tol * size[i];
        const bool bad = (rt[i] == 'L' && act[i] > b[i] + rtol) || (rt[i] == 'G' && act[i] < b[i] - rtol) ||
                         (rt[i] == 'E' && std::fabs(act[i] - b[i]) > rtol);
        if (bad)
            return testing::AssertionFailure() << m.name << ": row " << i << " (" << rt[i] << ") activity "
                                               << act[i] << " against " << b[i];
    }
    return testing::AssertionSuccess();
}

}  // namespace korva_test

#endif
