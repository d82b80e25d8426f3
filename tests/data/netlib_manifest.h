/* The netlib LPs listed in the shared data's MANIFEST.csv, with their
 * sizes and known optimal objective values.  Models of size class "ci"
 * are listed by default; KORVA_E2E_ALL=1 adds the "bench" class. */
#ifndef KORVA_TESTS_DATA_NETLIB_MANIFEST_H
#define KORVA_TESTS_DATA_NETLIB_MANIFEST_H

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace korva_test {

struct NetlibModel {
    std::string name;
    std::string file; /* relative to KORVA_SHARED_DATA */
    double optimum = 0.0;
    int rows = 0, cols = 0, nonzeros = 0;
    std::string size_class; /* "ci" or "bench" */
};

inline void PrintTo(const NetlibModel &m, std::ostream *os) { *os << m.name; }

inline std::vector<std::string> split_csv(const std::string &line)
{
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) {
            out.push_back(cur);
            cur.clear();
        } else cur += c;
    }
    out.push_back(cur);
    return out;
}

/* The netlib LPs of the manifest: those of size class "ci", or with every
 * set all of them. */
inline std::vector<NetlibModel> netlib_models(bool every)
{
    std::vector<NetlibModel> models;
    std::ifstream in(std::string(KORVA_SHARED_DATA) + "/MANIFEST.csv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto f = split_csv(line);
        if (f.size() < 11 || f[0] != "netlib" || f[3] != "LP") continue;
        if (!every && f[10] != "ci") continue;
        models.push_back({f[1], f[2], std::strtod(f[8].c_str(), nullptr), std::atoi(f[4].c_str()),
                          std::atoi(f[5].c_str()), std::atoi(f[6].c_str()), f[10]});
    }
    return models;
}

inline std::vector<NetlibModel> manifest_models()
{
    const char *all = std::getenv("KORVA_E2E_ALL");
    return netlib_models(all && *all && std::string(all) != "0");
}

}  // namespace korva_test

#endif
