// The plain solution file: status line, problem name, objective value and
// one fixed-column line per column.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "io/solution_files.h"
#include "model/model.h"

extern "C" int KX_save_sol_file(KXmodel m, const char *path, const double *x, int kind, const double *lower,
                                const double *upper, double objective, double, int is_mip) {
    const char *cls = is_mip != 0 ? "MIP" : "LP";
    int n = 0, rows = 0;
    if (int rc = KXgetDimensions(m, &n, &rows, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr))
        return rc;
    if (lower == nullptr) {
        lower = m->lower;
        upper = m->upper;
    }
    double tol = 0;
    KXgetModelDouParameter(m, KX_DPARAM_SOLVER_FEASTOL, &tol);
    FILE *f = std::fopen(path, "w");
    if (f == nullptr) return KXERR_CANNOT_OPEN_FILE;
    switch (kind) {
    case 1: std::fprintf(f, "SOLUTION %s (OPTIMAL)\n", cls); break;
    case 2: std::fprintf(f, "SOLUTION  %s (INFEASIBLE)\n", cls); break;
    case 3: std::fprintf(f, "SOLUTION %s (UNBOUNDED)\n", cls); break;
    default: std::fprintf(f, "SOLUTION %s \n", cls); break;
    }
    std::fprintf(f, "PROBLEM NAME        %s\n", m->title != nullptr ? m->title : "");
    std::fprintf(f, "OBJECTIVE VALUE     %16.10e\n", objective);
    std::fprintf(f, "\n\nNUMBER  ......COLUMNS...... AT ...ACTIVITY...\n");
    const bool names = m->var_names != nullptr && m->var_name_pos != nullptr;
    for (int j = 0; j < n; ++j) {
        char name[13] = {0};
        if (names) std::strncpy(name, m->var_names + m->var_name_pos[j], 12);
        const char type = m->var_type != nullptr ? m->var_type[j] : 'C';
        const char *code = "EQ";
        if (type == 'C')
            code = std::fabs(x[j] - lower[j]) <= tol ? "LL" : std::fabs(x[j] - upper[j]) <= tol ? "UL" : "BS";
        std::fprintf(f, "%6u  %-20s%2s   %16.10e\n", static_cast<unsigned>(j + rows), name, code, x[j]);
    }
    return std::fclose(f) == 0 ? 0 : KXERR_CANNOT_OPEN_FILE;
}

extern "C" int KXxriteSolutionReport(KXmodel m, const char *path) {
    if (m == nullptr || path == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (m->sol == nullptr || m->sol->x == nullptr) return KXERR_INFO_NOT_AVAILABLE;
    const int status = m->sol->primal_status;
    if (status == 13 || status == 14) return KXERR_INFO_NOT_AVAILABLE;
    const int kind = status == 1 || status == 2 ? 1 : status == 3 ? 2 : status == 4 ? 3 : 0;
    return KX_save_sol_file(m, path, m->sol->x, kind, m->lower, m->upper, m->sol->pobj, 0, 0);
}
