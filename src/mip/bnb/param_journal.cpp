/* Journal of the parameters the search writes for its own use. */
#include "mip/bnb/bnb_load.h"

namespace {

/* The journal entry of (kind, id, field), appended with old when new.
 * NULL when the journal is full. */
bnb_param_entry *entry_for(bnb *b, int kind, int id, void *field, double old, bool *fresh)
{
    bnb_param_journal &j = b->params;
    for (int k = 0; k < j.len; ++k) {
        bnb_param_entry &e = j.entries[k];
        if (e.kind == kind && e.id == id && e.field == field) {
            *fresh = false;
            return &e;
        }
    }
    if (j.len >= BNB_PARAM_JOURNAL_CAP) return nullptr;
    bnb_param_entry &e = j.entries[j.len++];
    e.kind = kind, e.id = id, e.field = field, e.old_value = old;
    *fresh = true;
    return &e;
}

}  // namespace

int bnb_set_model_int_param(bnb *b, int id, int value)
{
    int old = 0;
    if (int rc = KXgetModelIntParameter(b->model, id, &old)) return rc;
    bool fresh = false;
    if (!entry_for(b, BNB_PJ_MODEL_INT, id, nullptr, old, &fresh)) return KXERR_INTERNAL_ERROR;
    const int rc = KXsetModelIntParameter(b->model, id, value);
    if (rc && fresh) --b->params.len;
    return rc;
}

int bnb_set_model_dbl_param(bnb *b, int id, double value)
{
    double old = 0;
    if (int rc = KXgetModelDouParameter(b->model, id, &old)) return rc;
    bool fresh = false;
    if (!entry_for(b, BNB_PJ_MODEL_DBL, id, nullptr, old, &fresh)) return KXERR_INTERNAL_ERROR;
    const int rc = KXsetModelDouParameter(b->model, id, value);
    if (rc && fresh) --b->params.len;
    return rc;
}

int bnb_set_pam_int(bnb *b, int32_t *field, int value)
{
    bool fresh = false;
    if (!entry_for(b, BNB_PJ_FIELD_INT, 0, field, *field, &fresh)) return KXERR_INTERNAL_ERROR;
    *field = value;
    return 0;
}

int bnb_set_pam_dbl(bnb *b, double *field, double value)
{
    bool fresh = false;
    if (!entry_for(b, BNB_PJ_FIELD_DBL, 0, field, *field, &fresh)) return KXERR_INTERNAL_ERROR;
    *field = value;
    return 0;
}

int bnb_restore_params(bnb *b)
{
    int first = 0;
    bnb_param_journal &j = b->params;
    for (int k = j.len - 1; k >= 0; --k) {
        const bnb_param_entry &e = j.entries[k];
        int rc = 0;
        switch (e.kind) {
        case BNB_PJ_MODEL_INT:
            rc = b->model ? KXsetModelIntParameter(b->model, e.id, static_cast<int>(e.old_value)) : 0;
            break;
        case BNB_PJ_MODEL_DBL:
            rc = b->model ? KXsetModelDouParameter(b->model, e.id, e.old_value) : 0;
            break;
        case BNB_PJ_FIELD_INT:
            *static_cast<int32_t *>(e.field) = static_cast<int32_t>(e.old_value);
            break;
        case BNB_PJ_FIELD_DBL:
            *static_cast<double *>(e.field) = e.old_value;
            break;
        default:
            break;
        }
        if (rc && !first) first = rc;
    }
    j.len = 0;
    return first;
}
