// A netlib model read, solved and copied out through the public calls, with
// the explicit basis matrix B taken from KXgetBasis and KXgetLPData: column
// j at position s when its status s >= 0, the slack of row i as +e_i (-e_i
// for a 'G' row).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "korva.h"

struct NetlibLP {
    KXmodel m = nullptr;
    int n = 0, rows = 0, sense = 1;
    double objconst = 0;
    std::vector<double> c, b, a, l, u;
    std::vector<char> type;
    std::vector<int> beg, len, idx;
    std::vector<int> cs, rs;   // record statuses
    std::vector<int> head;     // position -> variable (n + i for row i), -1 none

    static std::string path(const std::string &name)
    {
        return std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
    }
    // Reads the model; 0 on success.
    int read(KXenv env, const std::string &name)
    {
        int err = 0;
        m = KXcreateModel(env, &err);
        if (!m) return err ? err : 2001;
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 0);
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
        return KXreadMPSFile(m, path(name).c_str(), 1);
    }
    void release()
    {
        if (m) {
            KXfreeSolverMemory(m);
            KXdeleteModel(&m);
        }
    }
    // Copies the LP data (after any change of it).
    void data()
    {
        KXgetInfo(m, KX_IINFO_NUM_VARS, &n);
        KXgetInfo(m, KX_IINFO_NUM_CONS, &rows);
        int nnz = 0;
        KXgetInfo(m, KX_IINFO_NUM_NONZ, &nnz);
        c.assign(n, 0);
        b.assign(rows, 0);
        type.assign(rows + 1, 0);
        beg.assign(n + 1, 0);
        len.assign(n, 0);
        idx.assign(nnz + 1, 0);
        a.assign(nnz + 1, 0);
        l.assign(n, 0);
        u.assign(n, 0);
        KXgetLPData(m, &sense, &objconst, c.data(), b.data(), type.data(), beg.data(), len.data(), a.data(),
                    idx.data(), l.data(), u.data());
    }
    // Reads the basis and builds the head; false when it is not a basis.
    bool basis()
    {
        cs.assign(n, 0);
        rs.assign(rows, 0);
        if (KXgetBasis(m, cs.data(), rs.data()) != 0) return false;
        head.assign(rows, -1);
        int count = 0;
        for (int v = 0; v < n + rows; ++v) {
            const int s = v < n ? cs[v] : rs[v - n];
            if (s < 0) continue;
            if (s >= rows || head[s] != -1) return false;
            head[s] = v;
            ++count;
        }
        return count == rows;
    }
    double slack_coef(int i) const { return type[i] == 'G' ? -1.0 : 1.0; }
    // y += f * (column of variable v).
    void add_column(int v, double f, std::vector<double> &y) const
    {
        if (v >= n) {
            y[v - n] += f * slack_coef(v - n);
            return;
        }
        for (int k = beg[v]; k < beg[v] + len[v]; ++k) y[idx[k]] += f * a[k];
    }
    // (column of v) . y
    double dot_column(int v, const std::vector<double> &y) const
    {
        if (v >= n) return y[v - n] * slack_coef(v - n);
        double s = 0;
        for (int k = beg[v]; k < beg[v] + len[v]; ++k) s += a[k] * y[idx[k]];
        return s;
    }
    // Largest |entry| of B.
    double bnorm() const
    {
        double t = 1;
        for (int k = 0; k < static_cast<int>(a.size()); ++k) t = std::max(t, std::fabs(a[k]));
        return t;
    }
    int status_of(int v) const { return v < n ? cs[v] : rs[v - n]; }
    int info_i(int id) const
    {
        int v = 0;
        KXgetInfo(m, id, &v);
        return v;
    }
    double info_d(int id) const
    {
        double v = 0;
        KXgetInfo(m, id, &v);
        return v;
    }
};

// Dense form of a sparse result (count, indices, values) of length len.
inline std::vector<double> densify(int count, const int *ind, const double *val, int len)
{
    std::vector<double> d(len, 0.0);
    for (int k = 0; k < count; ++k) d[ind[k]] = val[k];
    return d;
}

inline double inf_norm(const std::vector<double> &v)
{
    double t = 0;
    for (double x : v) t = std::max(t, std::fabs(x));
    return t;
}
