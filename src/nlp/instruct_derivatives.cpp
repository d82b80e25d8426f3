/* Derivative routines of the instruction-list evaluator; the evaluator is
 * not built yet, so they are never installed. */
#include "env/params/nlp_hooks.h"

extern "C" {
int KXGradcalcNLPCode(void) { return KXERR_NOT_SUPPORTED; }
int KXHessdccalcNLPCode(void) { return KXERR_NOT_SUPPORTED; }
}
