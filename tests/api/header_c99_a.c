#include "korva.h"

int korva_header_b(void);

int main(void) {
    KXenv env = NULL;
    KXmodel model = NULL;
    (void)env;
    (void)model;
    return korva_header_b() == KXERR_NO_ERROR ? 0 : 1;
}
