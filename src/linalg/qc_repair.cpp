/* Repair of quadratic rows: an indefinite matrix is shifted on its
 * diagonal by just more than its extreme eigenvalue, towards convex for a
 * minimisation and concave for a maximisation, and the outcome logged. */
#include <cstdio>

#include "env/memory.h"
#include "linalg/qc_eigen.h"
#include "linalg/qc_services.h"
#include "model/model.h"
#include "model/model_stats.h"
#include "optimize/convexity.h"

namespace {

constexpr double kShiftFactor = 1.000001;

const char *row_name(int row, char *buf, size_t len)
{
    if (row < 0) return "the objective function";
    std::snprintf(buf, len, "constraint %d", row);
    return buf;
}

/* Shift of one indefinite row, logged. */
void repair_row(KXmodel m, int row, const char *name, int sense, int level)
{
    KXlogmod(m, level, "\nDetected the Qmatrix in %s to be %s..", name, kxi_qtype(KXI_QTYPE_INDEFINITE));
    double lambda = 0.0;
    const int e = KXgetQCEigs(m, row, sense == 1 ? "SA" : "LA", &lambda, nullptr, 1, 0, 0.0, 0);
    if (e) {
        KXlogmod(m, level, "\nFailed to compute shift, error: %d", e);
        return;
    }
    const double s = -lambda * kShiftFactor;
    KXlogmod(m, level, "\nShifting the diagonal in %s by %g (%s)", name, s, "x");
    if (const int a = KXaddQCShift(m, row, s)) {
        char msg[KX_MAX_ERRMSG_LENGTH] = "";
        KXgetErrorMessage(m->env, a, msg);
        KXlogmod(m, level, "\nFailed to shift diagonals of Qmatrix in %s", name);
        KXlogmod(m, level, "\nError %d: %s", a, msg);
        return;
    }
    KXlogmod(m, level, "\nApplied a diagonal shift of %g to Qmatrix in %s", s, name);
    int t = KXI_QTYPE_NONE;
    if (KXcheckQterms(m, 1, &row, &t)) t = KXI_QTYPE_NONE;
    const bool failed = (t == KXI_QTYPE_POSDEF && sense == -1) || (t == KXI_QTYPE_NEGDEF && sense == 1) ||
                        (t != KXI_QTYPE_POSDEF && t != KXI_QTYPE_NEGDEF && (sense == 1 || sense == -1));
    KXlogmod(m, level, failed ? "\nWARNING: Diagonal shift failed to repair the Qmatrix, skipping."
                              : "\nDiagonal shift succeeded in repairing the Qmatrix.");
    KXlogmod(m, level, "\nRepaired %s, it is %s..", name, kxi_qtype(t));
}

}  // namespace

int KXrepairQterms(KXmodel m, int nrows, const int *rows)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (nrows == 0 || (rows && nrows < 0)) return KXERR_ERROR_IN_INPUT;
    int level = 0;
    KXI_get_base_printlevel(m, &level);
    int sense = 1;
    KXgetModelIntParameter(m, KX_IPARAM_OBJSENSE, &sense);

    int ncons = 0;
    if (!rows && KXgetInfo(m, KX_IINFO_NUM_CONS, &ncons) != 0) ncons = 0;
    const int len = rows ? nrows : ncons + 1;
    /* The row list, and behind it the type of each row. */
    int *list = nullptr;
    if (KX_CALLOC(IntCalloc, list, 2 * static_cast<uint64_t>(len))) return KXERR_OUT_OF_MEMORY;
    int *types = list + len;
    if (rows) {
        for (int k = 0; k < len; ++k) list[k] = rows[k];
        KXlogmod(m, level, "\nChecking for Q terms in %d rows", nrows);
    } else {
        for (int k = 0; k < len; ++k) list[k] = k - 1;
        KXlogmod(m, level, "\nChecking for Q terms in %d rows, %d obj", ncons, 1);
    }
    int rc = KXcheckQterms(m, len, list, types);
    KXlogmod(m, level, "\nDone..\n");
    if (rc) {
        KXI_Free(&list);
        return rc;
    }

    int none = 0;
    char buf[32];
    for (int k = 0; k < len; ++k) {
        const char *name = row_name(list[k], buf, sizeof buf);
        if (types[k] == KXI_QTYPE_NONE) ++none;
        else if (types[k] == KXI_QTYPE_INDEFINITE) repair_row(m, list[k], name, sense, level);
        else KXlogmod(m, level, "\nDetected the Qmatrix in %s to be %s..", name, kxi_qtype(types[k]));
    }
    const int others = rows ? nrows : ncons;
    KXlogmod(m, level,
             none > others ? "\nThere are no Qmatrix in the model (total rows scanned: %d)."
                           : "\nThere are no Qmatrix in other constraints (total rows scanned: %d).",
             none);
    KXI_Free(&list);

    KXlogmod(m, level, "\n\nChecking convexity of model..");
    rc = KXcheckConvexity(m);
    KXlogmod(m, level, "\nDone..(%d)", rc);
    return rc;
}
