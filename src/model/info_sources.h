/* Helpers of the information items. */
#ifndef KORVA_MODEL_INFO_SOURCES_H
#define KORVA_MODEL_INFO_SOURCES_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Library version reported by the items 990-993. */
enum { KXI_VERSION_MAJOR = 16, KXI_VERSION_MINOR = 0, KXI_VERSION_BUILD = 7099, KXI_VERSION_REVISION = 68 };

/* Share of every thread in the last parallel run: "|25%|25%|50%|"; with
 * fewer than 2 threads (or no loads) "|100%|".  out holds 256 bytes. */
void kxi_thread_load_text(const double *load, int n_threads, char *out);

/* Items read from the instruction list (11057, 11058, 11221-11223). */
int kxi_instruction_item(KXmodel model, int id, int *value);

#ifdef __cplusplus
}
#endif

#endif
