/* A small loaded LP and a snapshot of every structure the loaders fill,
 * for checking that refused loads change nothing. */
#ifndef KORVA_TESTS_MODEL_LOADER_FIXTURE_H
#define KORVA_TESTS_MODEL_LOADER_FIXTURE_H

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "korva.h"
#include "model/model.h"

namespace loader_test {

template <class T> void put(std::ostringstream &o, const char *tag, const T *p, int n)
{
    o << tag << ':';
    if (!p) {
        o << "null;";
        return;
    }
    for (int k = 0; k < n; ++k) o << +p[k] << ',';
    o << ';';
}

/* Every loaded structure of the record, as text. */
inline std::string snapshot(KXmodel m)
{
    std::ostringstream o;
    const int n = m->n_vars, r = m->n_cons;
    o.precision(17);
    put(o, "type", m->var_type, n);
    put(o, "lo", m->lower, n);
    put(o, "up", m->upper, n);
    put(o, "rhs", m->rhs, r);
    put(o, "ctype", m->con_type, r);
    o << "nnz" << m->n_nonz << ';';
    put(o, "settype", m->set_type, m->n_sets);
    put(o, "setcard", m->set_card, m->n_sets);
    put(o, "setbeg", m->set_beg, m->n_sets ? m->n_sets + 1 : 0);
    put(o, "setcols", m->set_cols, m->set_nnz);
    put(o, "sccols", m->sc_cols, m->n_sc);
    put(o, "sclo", m->sc_lower, m->n_sc);
    o << "qc" << m->n_qc_rows << '/' << m->qc_nnz << '/' << m->n_qc_vars << ';';
    put(o, "qcr", m->qc_rows, m->qc_nnz);
    put(o, "qc1", m->qc_cols1, m->qc_nnz);
    put(o, "qc2", m->qc_cols2, m->qc_nnz);
    put(o, "qcv", m->qc_coef, m->qc_nnz);
    o << "cones" << m->n_cones << '/' << m->cone_nnz << ';';
    put(o, "ctyp", m->cone_type, m->n_cones);
    put(o, "ccols", m->cone_cols, m->cone_nnz);
    o << "posd" << m->nPOSD << ';';
    for (int b = 0; m->POSDBlock && b < m->nPOSD; ++b) put(o, "pv", m->POSDBlock[b].var_ndx, m->POSDBlock[b].tri_size);
    o << "ad" << m->n_alldiff << ';';
    for (int k = 0; m->AlldiffCon && k < m->n_alldiff; ++k) put(o, "adv", m->AlldiffCon[k].ad_vars, m->AlldiffCon[k].ad_count);
    o << "ind" << m->n_ind << ';';
    put(o, "indr", m->ind_rows, m->n_ind);
    put(o, "indc", m->ind_cols, m->n_ind);
    o << "nlp" << m->nlp_nnz << '/' << m->n_nlp_obj << ';';
    put(o, "start", m->start_x, m->start_x ? n : 0);
    o << "sp" << m->n_start_part << ';';
    put(o, "spn", m->start_part_ndx, m->n_start_part);
    o << "msp" << m->n_mip_start_part << ';';
    put(o, "prio", m->priority, m->priority ? n : 0);
    o << "blk" << (m->block_info ? m->block_info->n_blocks : -1) << ';';
    if (m->sol) {
        put(o, "cs", m->sol->col_status, n);
        put(o, "rs", m->sol->row_status, r);
        o << "bs" << m->sol->basic_status << ';';
    }
    return o.str();
}

/* A model of n_vars columns (bounds [0, 10], cost 1) and rows of the given
 * types, row i holding columns i and i+1 with coefficient 1. */
struct LoaderFixture : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    std::vector<std::string> log;

    static void relay(KXmodel, const char *line, void *data)
    {
        static_cast<LoaderFixture *>(data)->log.emplace_back(line);
    }
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
    }
    void TearDown() override
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    void load(int n_vars, const std::string &row_types, std::vector<double> lo = {}, std::vector<double> up = {})
    {
        const int nc = static_cast<int>(row_types.size());
        std::vector<double> c(n_vars, 1.0), b(nc, 4.0), coef;
        std::vector<int> beg{0}, rows;
        for (int j = 0; j < n_vars; ++j) {
            if (j > 0 && j - 1 < nc) {
                rows.push_back(j - 1);
                coef.push_back(1.0);
            }
            if (j < nc) {
                rows.push_back(j);
                coef.push_back(1.0);
            }
            beg.push_back(static_cast<int>(rows.size()));
        }
        if (lo.empty()) lo.assign(n_vars, 0.0);
        if (up.empty()) up.assign(n_vars, 10.0);
        ASSERT_EQ(KXloadLPData(m, nc, n_vars, 1, 0.0, c.data(), b.data(), row_types.data(),
                               static_cast<int>(rows.size()), beg.data(), nullptr, coef.data(), rows.data(),
                               lo.data(), up.data()),
                  0);
    }
    void capture_log()
    {
        m->log_relay = relay;
        m->log_data = this;
    }
    bool logged(const std::string &text) const
    {
        for (const auto &l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace loader_test

#endif
