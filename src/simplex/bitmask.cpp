/* Setting and clearing bits of an integer model parameter. */
#include "korva.h"

extern "C" {

KX_API int KXupdate_bitmask_on(KXmodel model, int param, int mask)
{
    int v = 0;
    const int err = KXgetModelIntParameter(model, param, &v);
    if (err) return err;
    return KXsetModelIntParameter(model, param, v | mask);
}

KX_API int KXupdate_bitmask_off(KXmodel model, int param, int mask)
{
    int v = 0;
    const int err = KXgetModelIntParameter(model, param, &v);
    if (err) return err;
    return KXsetModelIntParameter(model, param, v & ~mask);
}

} // extern "C"
