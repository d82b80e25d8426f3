// Copies of one solved block into the whole model: the block's record is
// kept in the per-block array, its totals are combined into the whole
// model's record and its vectors are written to their positions through
// the block model's sub-model map.  The whole model's record is shared by
// all threads: every write to it is made under the library's unnamed
// critical section (each block writes disjoint positions, but the totals
// and status fields are common).
#include <algorithm>
#include <cstring>

#include "env/memory.h"
#include "model/model_results.h"
#include "optimize/block/block.h"

namespace {

bool usable(int status) { return status == 1 || status == 2 || status == 5 || status == 8; }

int copy_ints(int **dst, const int *src, int n)
{
    if (!src || n <= 0) return 0;
    if (IntMalloc(dst, static_cast<uint64_t>(n), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    std::memcpy(*dst, src, sizeof(int) * static_cast<size_t>(n));
    return 0;
}

int copy_doubles(double **dst, const double *src, int n)
{
    if (!src || n <= 0) return 0;
    if (DoubleMalloc(dst, static_cast<uint64_t>(n), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    std::memcpy(*dst, src, sizeof(double) * static_cast<size_t>(n));
    return 0;
}

void free_sol(ModelSolution &s)
{
    KXI_Free(&s.x);
    KXI_Free(&s.dj);
    KXI_Free(&s.col_status);
    KXI_Free(&s.slack);
    KXI_Free(&s.y);
    KXI_Free(&s.row_status);
}

// The record of a block with vectors of its own (x, dj, col_status by
// column; slack, y, row_status by row); nothing else is owned.
int keep_sol(ModelSolution &dst, const ModelSolution &src, int rows, int cols)
{
    free_sol(dst);
    dst = src;
    dst.x = dst.dj = dst.slack = dst.y = nullptr;
    dst.col_status = dst.row_status = nullptr;
    dst.cone_dj = dst.ipm_x = dst.ipm_y = dst.ipm_slack = dst.ipm_dj = nullptr;
    dst.posd_x = dst.posd_y = dst.thread_load = dst.progress = nullptr;
    dst.aux = dst.ext_handle = nullptr;
    dst.posd_len = dst.n_progress = 0;
    int rc = copy_doubles(&dst.x, src.x, cols);
    if (rc == 0) rc = copy_doubles(&dst.dj, src.dj, cols);
    if (rc == 0) rc = copy_ints(&dst.col_status, src.col_status, cols);
    if (rc == 0) rc = copy_doubles(&dst.slack, src.slack, rows);
    if (rc == 0) rc = copy_doubles(&dst.y, src.y, rows);
    if (rc == 0) rc = copy_ints(&dst.row_status, src.row_status, rows);
    if (rc != 0) free_sol(dst);
    return rc;
}

const int *col_map(KXmodel blk) { return blk->block_info ? blk->block_info->col_block : nullptr; }
const int *row_map(KXmodel blk) { return blk->block_info ? blk->block_info->row_block : nullptr; }

void warn(KXmodel model, int printLevel, int block, int status)
{
#pragma omp critical
    KXlogmod(model, printLevel, "\nWARNING: failed to find a solution to subproblem #%d, status: %d", block, status);
}

// Publishes a block's status in the whole model's record; false, after the
// warning, when the block has no solution to copy.
bool take_status(KXmodel model, int printLevel, int block, int *wholeStatus, int status)
{
#pragma omp critical
    *wholeStatus = status;
    if (usable(status)) return true;
    warn(model, printLevel, block, status);
    return false;
}

// Keeps a copy of the block's point x (bx_len values) in its record and
// writes it to the whole model's point at the columns' positions.
int keep_and_place_x(double **keep, const double *bx, int bx_len, KXmodel blk, double *wx, int wx_len)
{
    if (int rc = copy_doubles(keep, bx, std::min(bx_len, blk->n_vars))) return rc;
    const int *cm = col_map(blk);
    for (int c = 0; cm && bx && c < blk->n_vars && c < bx_len; ++c) {
        const int j = kxi_block_map_decode(cm[c]);
        if (j == KXI_BLOCK_NO_COUNTERPART || j >= wx_len) continue;
        wx[j] = bx[c];
    }
    return 0;
}

}  // namespace

extern "C" {

int kxi_block_map_decode(int v) { return v >= 0 ? v : -v - 1; }

void kxi_block_records_free(kxi_block_records *recs)
{
    if (!recs) return;
    for (int b = 0; b < recs->n_blocks; ++b) {
        if (recs->sol) free_sol(recs->sol[b]);
        if (recs->gop) KXI_Free(&recs->gop[b].x);
        if (recs->mip) KXI_Free(&recs->mip[b].x);
    }
}

int kxi_block_copy_sol(KXmodel model, int block, int printLevel, KXmodel blk, kxi_block_records *recs)
{
    const ModelSolution *bs = blk->sol;
    ModelSolution *ws = model->sol;
    if (!bs || !ws) return KXERR_INFO_NOT_AVAILABLE;
    const int status = bs->primal_status;
    int rc = 0;
#pragma omp critical
    {
        ws->model_status = ws->primal_status = status;
        ws->dual_status = bs->dual_status;
        ws->basic_status = bs->basic_status;
    }
    if (!usable(status)) {
        warn(model, printLevel, block, status);
        return 0;
    }
    const int rows = blk->n_cons, cols = blk->n_vars;
    if ((rc = keep_sol(recs->sol[block], *bs, rows, cols)) != 0) return rc;
    const int *cm = col_map(blk), *rm = row_map(blk);
    for (int c = 0; cm && c < cols; ++c) {
        const int j = kxi_block_map_decode(cm[c]);
        if (j == KXI_BLOCK_NO_COUNTERPART || j >= model->n_vars) continue;
        ws->x[j] = bs->x[c];
        ws->dj[j] = bs->dj[c];
        ws->col_status[j] = bs->col_status[c];
    }
    for (int r = 0; rm && r < rows; ++r) {
        const int i = kxi_block_map_decode(rm[r]);
        if (i == KXI_BLOCK_NO_COUNTERPART || i >= model->n_cons) continue;
        ws->slack[i] = bs->slack[r];
        ws->y[i] = bs->y[r];
        ws->row_status[i] = bs->row_status[r];
    }
#pragma omp critical
    {
        ws->pobj += bs->pobj;
        ws->dobj += bs->dobj;
        ws->pinfeas += bs->pinfeas;
        ws->dinfeas += bs->dinfeas;
        ws->elapsed = lt_add_time(&ws->elapsed, &bs->elapsed);
    }
    return 0;
}

int kxi_block_copy_gopsol(KXmodel model, int block, int printLevel, KXmodel blk, kxi_block_records *recs)
{
    const GOPSolution *bs = blk->gopsol;
    GOPSolution *ws = model->gopsol;
    if (!bs || !ws || !recs->gop) return KXERR_INFO_NOT_AVAILABLE;
    if (!take_status(model, printLevel, block, &ws->GOPstatus, bs->GOPstatus)) return 0;
    GOPSolution &keep = recs->gop[block];
    KXI_Free(&keep.x);
    keep = *bs;
    keep.x = nullptr;
    keep.posd_x = keep.posd_y = keep.thread_load = keep.progress = nullptr;
    if (int rc = keep_and_place_x(&keep.x, bs->x, bs->x_len, blk, ws->x, ws->x_len)) return rc;
#pragma omp critical
    {
        ws->gop_obj += bs->gop_obj;
        ws->best_bound += bs->best_bound;
        ws->lp_count += bs->lp_count;
        ws->nlp_count += bs->nlp_count;
        ws->mip_count += bs->mip_count;
        ws->sim_iter += bs->sim_iter;
        ws->bar_iter += bs->bar_iter;
        ws->nlp_iter += bs->nlp_iter;
        ws->mip_branch += bs->mip_branch;
        ws->bb_iter += bs->bb_iter;
        ws->boxes += bs->boxes;
        ws->total_time += bs->total_time;
        ws->active_boxes = std::max(ws->active_boxes, bs->active_boxes);
        ws->max_depth = std::max(ws->max_depth, bs->max_depth);
    }
    return 0;
}

int kxi_block_copy_mipsol(KXmodel model, int block, int printLevel, KXmodel blk, kxi_block_records *recs)
{
    const MIPSolution *bs = blk->mipsol;
    MIPSolution *ws = model->mipsol;
    if (!bs || !ws || !recs->mip) return KXERR_INFO_NOT_AVAILABLE;
    if (!take_status(model, printLevel, block, &ws->MIPstatus, bs->MIPstatus)) return 0;
    MIPSolution &keep = recs->mip[block];
    KXI_Free(&keep.x);
    keep = *bs;
    keep.x = nullptr;
    keep.mip_col_status = keep.mip_row_status = nullptr;
    keep.mip_y = keep.mip_dj = keep.posd_x = keep.posd_y = keep.thread_load = nullptr;
    keep.cutStats = nullptr;
    keep.work = nullptr;
    if (int rc = keep_and_place_x(&keep.x, bs->x, bs->x_len, blk, ws->x, ws->x_len)) return rc;
#pragma omp critical
    {
        ws->int_pfeas = std::max(ws->int_pfeas, bs->int_pfeas);
        ws->pfeas = std::max(ws->pfeas, bs->pfeas);
        ws->final_pfeas = std::max(ws->final_pfeas, bs->final_pfeas);
        ws->final_int_pfeas = std::max(ws->final_int_pfeas, bs->final_int_pfeas);
        ws->mip_obj += bs->mip_obj;
        ws->best_bound += std::min(bs->mip_obj, bs->best_bound);
        ws->lp_count += bs->lp_count;
        ws->branch_count += bs->branch_count;
        ws->active_nodes += bs->active_nodes;
        ws->sim_iter += bs->sim_iter;
        ws->bar_iter += bs->bar_iter;
        ws->nlp_iter += bs->nlp_iter;
        ws->total_time = lt_add_time(&ws->total_time, &bs->total_time);
    }
    return 0;
}

}  // extern "C"
