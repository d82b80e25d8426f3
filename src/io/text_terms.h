/* Term lists of the line-oriented text readers (LP format and KVT): the
 * objective and the constraints, read token by token across lines. */
#ifndef KORVA_IO_TEXT_TERMS_H
#define KORVA_IO_TEXT_TERMS_H

#include "io/text_build.h"

typedef struct text_terms_t {
    int termExpected;   /* the next token starts a term */
    double pending;     /* coefficient waiting for its name */
    int pendingDigits;  /* the pending coefficient was written with digits */
    int sense;          /* pending sense: 0, '<', '>' or '=' */
    int hasLabel;       /* the current constraint has a label */
    char label[KXI_TEXT_NAME_MAX + 1];
} text_terms_t;

/* Start of a term list: coefficient 1, a term expected. */
void kxi_terms_reset(text_terms_t *st);
/* Takes a row label ending at mark from *cursor into the state.  0, or
 * 2025 for a label that is too long. */
int kxi_terms_label(text_terms_t *st, char **cursor, char mark);
/* Reads the tokens of one normalised line of the objective (constraints 0)
 * or of the constraints.  A constraint is stored at its right-hand side,
 * named by its label or "R%07d".  0, 2025 (token out of place), 2001 or an
 * error of the building layer. */
int kxi_terms_line(text_build_t *ctx, text_terms_t *st, char *line, int constraints, const char *nameSet,
                   const char *nameEnd);
/* Objective at the subject-to line: a coefficient written with digits and
 * still pending is the objective's constant. */
int kxi_terms_objective(text_build_t *ctx, text_terms_t *st, int sense);
/* Print level of a text read: the larger of the LP and MIP print levels. */
int kxi_text_print_level(KXmodel model);

#endif
