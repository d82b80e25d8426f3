// Helpers of the text-reader tests: reads through the public calls with
// standard output captured, and the column-major data of a model.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "io/mps_support.h"
#include "korva.h"
#include "model/model.h"

namespace textt {

using mpst::Env;
using mpst::write_file;

enum Reader { LP, KVT, GRAMMAR };

/* Reads text into model with the given reader (the grammar reader through a
 * scratch file); standard output and error are returned in out. */
inline int read_text(KXmodel m, Reader r, const std::string &text, std::string *out = nullptr) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int rc = 0;
    if (r == LP) rc = KXreadLPStream(m, text.data(), static_cast<int>(text.size()));
    else if (r == KVT) rc = KXreadKORVAStream(m, text.data(), static_cast<int>(text.size()));
    else rc = KXreadKORVAFileX(m, write_file("grammar_" + std::to_string(reinterpret_cast<uintptr_t>(m)) + ".kvt", text).c_str());
    const std::string o = testing::internal::GetCapturedStdout();
    const std::string e = testing::internal::GetCapturedStderr();
    if (out != nullptr) *out = o + e;
    return rc;
}

/* Entries of column j as (row, value). */
inline std::vector<std::pair<int, double>> column(KXmodel m, int j) {
    std::vector<std::pair<int, double>> c;
    for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p) c.emplace_back(m->row_ndx[p], m->coef[p]);
    return c;
}

inline std::string col_name(KXmodel m, int j) {
    char buf[512] = {0};
    return KXgetVariableNamej(m, j, buf) == 0 ? buf : "<none>";
}

inline std::string row_name(KXmodel m, int i) {
    char buf[512] = {0};
    return KXgetConstraintNamei(m, i, buf) == 0 ? buf : "<none>";
}

inline char col_type(KXmodel m, int j) { return m->var_type ? m->var_type[j] : 'C'; }

/* A model is empty after a failed read: no dimensions, status 13. */
inline void expect_empty(KXmodel m, const std::string &what) {
    int n = -1;
    EXPECT_EQ(KXgetDimensions(m, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr),
              2009)
        << what;
    EXPECT_EQ(m->model_state, 13) << what;
    EXPECT_EQ(m->n_cons, 0) << what;
    EXPECT_EQ(m->n_vars, 0) << what;
}

} // namespace textt
