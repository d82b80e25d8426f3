/* MURVO and MPX model text: the name rule, the quadratic block and the
 * number text both writers share. */
#ifndef KORVA_IO_MURVO_H
#define KORVA_IO_MURVO_H

#include <cstdio>

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Replaces blank, tab, line feed, carriage return, + - < > = ! . and ] in
 * name by '_'. */
void murvofyname(char *name);
/* Writes the quadratic terms of QC row t: "0.5 s (", one term a line with
 * the coefficient doubled when its two names differ, an empty line after
 * every fifth term, and "  ) " without a line feed.  Column names when
 * useNames is set and the name is not empty, else "C%07d". */
void KXappendQMatrix(KXmodel model, int t, int useNames, FILE *f, int nameLength, char sep);
/* The MURVO writer for models without an instruction list. */
int kxi_writelp_mvofile(KXmodel model, const char *path);
/* The expression-tree writer of instruction-list models. */
int xtr_write_mvofile(KXmodel model, const char *path);

#ifdef __cplusplus
}
#endif

/* v as "%f" (or "%+f" when sign is set) when that text converts back to v,
 * else the shortest text that does, with the same sign convention; buf
 * holds at least 400 characters. */
const char *kxi_murvo_number(char *buf, double v, bool sign);

#endif
