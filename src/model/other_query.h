/* Small model and library queries used inside the library. */
#ifndef KORVA_MODEL_OTHER_QUERY_H
#define KORVA_MODEL_OTHER_QUERY_H

#ifdef __cplusplus
extern "C" {
#endif

/* Compiler line "<prefix>GNU GCC 11.2.1\n"; characters written. */
int kxi_get_compiler_info(char *buffer, const char *prefix);
/* New copy of s, or NULL; the caller frees. */
char *kxi_strdup(const char *s);
/* New text prefix + s, or NULL; the caller frees. */
char *kxi_strdup_prefix(const char *s, const char *prefix);
/* The outside conic solver's process-wide connection: there is none. */
void *kxi_get_global_conn_msk(void);
/* Placeholder of the outside conic solver's unresolved routines. */
int MSK_vararg(...);

#ifdef __cplusplus
}
#endif

#endif
