/* A search record loaded on a small model the way the search loads it
 * (record, working data, row classes), released at the end of the test:
 * the common start of the tree, analysis and branching fixtures. */
#ifndef KORVA_TESTS_MIP_BNB_LOADED_SEARCH_H
#define KORVA_TESTS_MIP_BNB_LOADED_SEARCH_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "mip/data/mip_fixture.h"
#include "model/model.h"

namespace bnbfx {

struct LoadedSearch {
    mipfx::Model model;
    bnb b{};
    std::string log; /* the model's log lines, when captured */
    /* with capture_log the model's log goes to log from the load on */
    explicit LoadedSearch(const mipfx::Dense &d, bool capture_log = false)
    {
        EXPECT_EQ(model.load(d), 0);
        if (capture_log) KXsetModelLogfunc(model, &LoadedSearch::capture, this);
        BandBPam *pam = model.get()->BandBPam;
        const lt_time t0 = lt_get_cputime();
        EXPECT_EQ(bnb_load(&b, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0), 0);
        EXPECT_EQ(bnb_set_rowcla(&b), 0);
    }
    ~LoadedSearch() { bnb_unload(&b); }
    LoadedSearch(const LoadedSearch &) = delete;
    LoadedSearch &operator=(const LoadedSearch &) = delete;
    node &nd(int i) { return b.node_pool.nodes[i]; }
    static void capture(KXmodel, const char *line, void *self) { static_cast<LoadedSearch *>(self)->log += line; }
};

/* A model of binaries, cost 1 each unless given. */
inline mipfx::Dense binary_model(const std::vector<std::vector<double>> &rows, const std::string &types,
                                 const std::vector<double> &rhs, std::vector<double> cost = {})
{
    const size_t n = rows.empty() ? 0 : rows[0].size();
    if (cost.empty()) cost.assign(n, 1.0);
    return mipfx::Dense{1, 0.0, cost, rows, types, rhs, std::vector<double>(n, 0.0), std::vector<double>(n, 1.0),
                        std::string(n, 'B')};
}

}  // namespace bnbfx

#endif
