#include "korva.h"

int korva_header_b(void) { return KXERR_NO_ERROR; }
