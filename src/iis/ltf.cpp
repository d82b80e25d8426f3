/* Lower-triangular ordering of a model's rows and columns: rows are placed
 * greedily, each time the row with the fewest entries in columns not yet
 * placed (the heaviest among those), and its unplaced columns follow. */
#include <set>
#include <tuple>
#include <vector>

#include "model/model.h"

extern "C" {

int KXfindLtf(KXmodel model, int *colPerm, int *rowPerm, int *colPos, int *rowPos)
{
    if (!colPerm || !rowPerm || !colPos || !rowPos) return KXERR_ILLEGAL_NULL_POINTER;
    int n = 0, m = 0, nz = 0;
    if (int rc = KXgetDimensions(model, &n, &m, nullptr, &nz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr))
        return rc;
    try {
        /* Column-wise copy, and the row-wise one with ascending columns. */
        std::vector<std::vector<int>> colRows(static_cast<size_t>(n)), rowCols(static_cast<size_t>(m));
        for (int j = 0; j < n; ++j) {
            const int beg = model->col_beg[j];
            const int len = model->col_len ? model->col_len[j] : model->col_beg[j + 1] - beg;
            for (int p = beg; p < beg + len; ++p) {
                const int i = model->row_ndx[p];
                if (i < 0 || i >= m) continue;
                colRows[static_cast<size_t>(j)].push_back(i);
                rowCols[static_cast<size_t>(i)].push_back(j);
            }
        }
        std::vector<int> count(static_cast<size_t>(m)), placedRow(static_cast<size_t>(m), 0);
        std::vector<long long> weight(static_cast<size_t>(m), 0);
        using Key = std::tuple<int, long long, int>; /* count, -weight, row */
        std::set<Key> order;
        for (int i = 0; i < m; ++i) {
            count[static_cast<size_t>(i)] = static_cast<int>(rowCols[static_cast<size_t>(i)].size());
            for (int j : rowCols[static_cast<size_t>(i)]) weight[static_cast<size_t>(i)] += colRows[static_cast<size_t>(j)].size();
            order.insert(Key{count[static_cast<size_t>(i)], -weight[static_cast<size_t>(i)], i});
        }
        for (int i = 0; i < m; ++i) rowPos[i] = -1;
        for (int j = 0; j < n; ++j) colPos[j] = -1;
        int nextRow = 0, nextCol = 0;
        while (!order.empty()) {
            const int i = std::get<2>(*order.begin());
            order.erase(order.begin());
            placedRow[static_cast<size_t>(i)] = 1;
            rowPerm[nextRow] = i;
            rowPos[i] = nextRow++;
            for (int j : rowCols[static_cast<size_t>(i)]) {
                if (colPos[j] >= 0) continue;
                colPerm[nextCol] = j;
                colPos[j] = nextCol++;
                const long long len = static_cast<long long>(colRows[static_cast<size_t>(j)].size());
                for (int r : colRows[static_cast<size_t>(j)]) {
                    if (placedRow[static_cast<size_t>(r)]) continue;
                    const size_t k = static_cast<size_t>(r);
                    order.erase(Key{count[k], -weight[k], r});
                    count[k]--;
                    weight[k] -= len;
                    order.insert(Key{count[k], -weight[k], r});
                }
            }
        }
        /* Columns that no row places go last, in column order. */
        for (int j = 0; j < n; ++j)
            if (colPos[j] < 0) colPerm[nextCol++] = j;
    } catch (...) {
        return KXERR_OUT_OF_MEMORY;
    }
    return 0;
}

}  // extern "C"
