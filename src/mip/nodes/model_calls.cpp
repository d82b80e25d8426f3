/* Working-model calls of the node store, with the sticky error. */
#include "mip/nodes/model_calls.h"

#include "mip/bnb/bnb.h"
#include "korva.h"
#include "model/model.h"

#if defined(KORVA_TEST_HOOKS)
namespace {
/* per thread: a test scripts and reads the calls of the searches it runs
 * itself, and searches on other threads never meet its table */
thread_local kxi_node_calls g_calls{};
}
kxi_node_calls *kxi_test_node_calls(void)
{
    return &g_calls;
}
#define NODECALL(kind, field)                                  \
    do {                                                       \
        ++g_calls.field;                                       \
        if (g_calls.refuse & (kind)) return sticky(b, 2015);   \
    } while (0)
#else
#define NODECALL(kind, field) \
    do {                      \
    } while (0)
#endif

namespace {

int sticky(bnb *b, int rc)
{
    if (rc && !b->model_err) b->model_err = 2015;
    return rc ? 2015 : 0;
}

}  // namespace

int bnb_KXmodifyLowerBounds(bnb *b, int count, const int *cols, const double *vals)
{
    NODECALL(KXI_NODECALL_LB, lb);
    return sticky(b, KXmodifyLowerBounds(b->model, count, cols, vals));
}

int bnb_KXmodifyUpperBounds(bnb *b, int count, const int *cols, const double *vals)
{
    NODECALL(KXI_NODECALL_UB, ub);
    return sticky(b, KXmodifyUpperBounds(b->model, count, cols, vals));
}

int bnb_modify_rhs(bnb *b, int row, double value)
{
    NODECALL(KXI_NODECALL_RHS, rhs);
    return sticky(b, KXmodifyRHS(b->model, 1, &row, &value));
}

int bnb_modify_contype(bnb *b, int row, char type)
{
    NODECALL(KXI_NODECALL_TYPE, type);
    return sticky(b, KXmodifyConstraintType(b->model, 1, &row, &type));
}

int bnb_modify_aj(bnb *b, int col, int row, double value)
{
    NODECALL(KXI_NODECALL_AJ, aj);
    return sticky(b, KXmodifyAj(b->model, col, 1, &row, &value));
}

int bnb_cut_activate(bnb *b, int pos, int on)
{
    NODECALL(KXI_NODECALL_CUT, cut);
    return sticky(b, on ? KXsetCutsActive(b->model, 1, &pos) : KXunsetCutsActive(b->model, 1, &pos));
}

int bnb_cut_rhs_type(bnb *b, int pos, double rhs, char type)
{
    NODECALL(KXI_NODECALL_CUT, cut);
    int rc = KXmodifyCutsRHS(b->model, 1, &pos, &rhs);
    if (rc == 0) rc = KXmodifyCutsType(b->model, 1, &pos, &type);
    if (rc == 0) rc = KXsetCutsActive(b->model, 1, &pos);
    return sticky(b, rc);
}

double bnb_model_lb(const bnb *b, int j)
{
    return b->model->lower[j];
}

double bnb_model_ub(const bnb *b, int j)
{
    return b->model->upper[j];
}

double bnb_model_rhs(const bnb *b, int i)
{
    return b->model->rhs[i];
}

double bnb_model_coef(const bnb *b, int j, int i)
{
    const KXmodelRec *m = b->model;
    const int beg = m->col_beg[j], end = beg + m->col_len[j];
    for (int t = beg; t < end; ++t)
        if (m->row_ndx[t] == i) return m->coef[t];
    return 0.0;
}
