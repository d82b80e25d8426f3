// Objective and constraint term lists of the line-oriented text readers.
#include "io/text_terms.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "io/lp_lex.h"
#include "model/model.h"

void kxi_terms_reset(text_terms_t *st) {
    st->termExpected = 1;
    st->pending = 1.0;
    st->pendingDigits = 0;
}

int kxi_terms_label(text_terms_t *st, char **cursor, char mark) {
    char buf[KXI_TEXT_NAME_MAX + 1];
    const int r = kxi_isRowname(cursor, buf, nullptr, mark);
    if (r < 0) return KXERR_ERROR_IN_INPUT;
    if (r > 0) {
        std::strcpy(st->label, buf);
        st->hasLabel = 1;
    }
    return 0;
}

int kxi_terms_objective(text_build_t *ctx, text_terms_t *st, int sense) {
    if (st->pendingDigits) ctx->model->obj_const = st->pending;
    const int rc = kxi_putObjective(ctx, sense);
    if (rc != 0) return rc;
    kxi_terms_reset(st);
    st->hasLabel = 0;
    st->sense = 0;
    return 0;
}

namespace {

int store_constraint(text_build_t *ctx, text_terms_t *st, double rhs) {
    char name[KXI_TEXT_NAME_MAX + 1];
    if (st->hasLabel) std::strcpy(name, st->label);
    else std::snprintf(name, sizeof(name), "R%07d", ctx->model->n_cons - 1);
    const char type = st->sense == '<' ? 'L' : st->sense == '>' ? 'G' : 'E';
    const int rc = kxi_putConstraint(ctx, type, name, rhs);
    if (rc != 0) return rc;
    kxi_terms_reset(st);
    st->hasLabel = 0;
    st->sense = 0;
    return 0;
}

} // namespace

int kxi_terms_line(text_build_t *ctx, text_terms_t *st, char *line, int constraints, const char *nameSet,
                   const char *nameEnd) {
    char *p = line;
    while (*p != '\0') {
        /* a point before a letter starts a name, not a number */
        const bool pointName = p[0] == '.' && !(p[1] >= '0' && p[1] <= '9') && kxi_isColname(p, nameSet);
        if (kxi_isValue(p) && !pointName) {
            const bool withSign = *p == '+' || *p == '-';
            int digits = 0;
            const double v = kxi_readValue(&p, &digits);
            /* a number beyond the doubles cannot be a coefficient or a
             * right-hand side */
            if (!std::isfinite(v)) return KXERR_ERROR_IN_INPUT;
            if (constraints && st->sense != 0) {
                if (!digits) return KXERR_ERROR_IN_INPUT;
                const int rc = store_constraint(ctx, st, v);
                if (rc != 0) return rc;
                /* nothing may follow the right-hand side on its line */
                if (*p != '\0') return KXERR_ERROR_IN_INPUT;
                break;
            }
            if (st->termExpected) {
                if (st->pending != 1.0 && st->pending != -1.0) return KXERR_ERROR_IN_INPUT;
                st->pending *= v;
                st->pendingDigits = st->pendingDigits || digits;
            } else {
                if (!withSign) return KXERR_ERROR_IN_INPUT;
                st->pending = v;
                st->pendingDigits = digits;
            }
            st->termExpected = 1;
            continue;
        }
        if (constraints && kxi_isSense(p)) {
            /* a coefficient waiting for its name would be lost */
            if (st->termExpected && (st->pending != 1.0 || st->pendingDigits)) return KXERR_ERROR_IN_INPUT;
            st->sense = kxi_readSense(&p);
            st->termExpected = 0;
            continue;
        }
        if (kxi_isColname(p, nameSet)) {
            if (!st->termExpected || (constraints && st->sense != 0)) return KXERR_ERROR_IN_INPUT;
            char copy[KXI_TEXT_NAME_MAX + 1];
            const int j = kxi_readColname(ctx, &p, copy, nameEnd);
            if (j == -2) return KXERR_OUT_OF_MEMORY;
            if (j < 0) return KXERR_ERROR_IN_INPUT;
            if (!constraints || st->pending != 0.0) {
                if (kxi_text_term(ctx, j, st->pending) != 0) return KXERR_OUT_OF_MEMORY;
            }
            st->pending = 1.0;
            st->pendingDigits = 0;
            st->termExpected = 0;
            continue;
        }
        return KXERR_ERROR_IN_INPUT;
    }
    /* a coefficient may stand at a line end with its name on the next */
    st->termExpected = 1;
    return 0;
}

int kxi_text_print_level(KXmodel model) {
    int lp = 0, mip = 0;
    KXgetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, &lp);
    KXgetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, &mip);
    return lp > mip ? lp : mip;
}
