/* Least form of the model compaction: nothing is compacted (the column
 * storage keeps its gaps and every value stays).  The model module's own
 * form replaces it (weak symbol). */
#include "mip/cuts/compress_model.h"

extern "C" {

__attribute__((weak)) int KXcompressModel(KXmodel) { return 0; }

} // extern "C"
