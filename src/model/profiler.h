/* Profiler and event-counter tables of a model: creation from the built-in
 * schemas, sharing with sub-models, accumulation and printing. */
#ifndef KORVA_MODEL_PROFILER_H
#define KORVA_MODEL_PROFILER_H

#include "korva.h"
#include "model/profiler_entry.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The built-in profiler schema (501 rows). */
profiler_entry *KXIprofSchema(void);
/* The built-in counter schema (501 rows, read-only). */
const counter_entry *KXIcounterSchema(void);

/* Gives the model tables of its own: 2030 when it has a profiler table,
 * 2001 when a table cannot be made, 2010 for NULL. */
int KXIprofNew(KXmodel model);
/* Frees the tables when the model owns them; clears the references. */
void KXIprofDispose(KXmodel model);
/* Lets the model borrow other's tables (its own are disposed of). */
int KXIprofHook(KXmodel model, KXmodel other);
/* Drops borrowed tables without freeing them. */
int KXIprofUnHook(KXmodel model);
/* Adds other's profiler calls and times into the model's table. */
int KXIprofAccum(KXmodel model, KXmodel other);
/* Adds src rows with calls into dst rows, walking in step from dst[first]
 * and src[src_first] while the dst id is at most last (negative: 499). */
int KXIprofAccumRange(profiler_entry *dst, int first, int last, const profiler_entry *src, int src_first);
/* Copies src rows with calls into dst rows (names too when with_names). */
int KXIprofCopyRange(profiler_entry *dst, int first, const profiler_entry *src, int src_first, int with_names);
/* Prints the rows of table with calls, up to id last (negative: 499). */
void KXIprofDisplay(KXmodel model, const profiler_entry *table, int last);
/* The same for a counter table. */
void KXIcounterDisplay(KXmodel model, const counter_entry *table, int last);
/* Prints a mode's range of the model's profiler table. */
void KXIprofDisplayMode(KXmodel model, int mode);
/* First and last id of a mode's range; either output may be NULL. */
void KXIprofGetModeRange(int mode, int *first, int *last);
/* Adds one to event counter id of the model when it has counters and
 * KX_IPARAM_PROFILER_LEVEL has bit value 0x800. */
void kxi_prof_count_event(KXmodel model, int id);
/* Timing of context id of the model's profiler table: tic stores the CPU
 * stamp, toc adds the CPU seconds since then and one call. Nothing
 * happens without a table; the callers test their profiler bits. */
void kxi_prof_tic(KXmodel model, int id);
void kxi_prof_toc(KXmodel model, int id);
/* Sets row id's id and, when name is given, its name. */
void kxi_prof_defn(profiler_entry *table, int id, const char *name);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_MODEL_PROFILER_H */
