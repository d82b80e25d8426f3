// Model creation and deletion, and the environment's model list.
#include "model/model.h"

#include "env/env.h"
#include "env/memory.h"
#include "env/params/param_owner.h"

namespace {

void free_model_data(KXmodel m) {
    KXfreeNameData(m);
    KXI_Free(&m->file_err_text);
    kxi_model_params_free(m);
    KXI_Free(&m->ins_mip_sol_work);
    if (m->mipsol != nullptr) KXI_Free(&m->mipsol->x);
    KXI_Free(&m->mipsol);
    KXI_Free(&m->obj_coef);
    KXI_Free(&m->lower);
    KXI_Free(&m->upper);
    KXI_Free(&m->var_type);
    KXI_Free(&m->col_beg);
    KXI_Free(&m->col_len);
    KXI_Free(&m->row_ndx);
    KXI_Free(&m->coef);
    KXI_Free(&m->rhs);
    KXI_Free(&m->con_type);
}

} // namespace

extern "C" KXmodel KXcreateModel(KXenv env, int *pnErrorcode) {
    if (env == nullptr || pnErrorcode == nullptr) {
        if (pnErrorcode != nullptr) *pnErrorcode = KXERR_ILLEGAL_NULL_POINTER;
        return nullptr;
    }
    *pnErrorcode = 0;
    KXmodel m = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&m), sizeof(*m), __FILE__, __LINE__) != 0) {
        *pnErrorcode = KXERR_OUT_OF_MEMORY;
        return nullptr;
    }
    m->model_state = KX_STATUS_UNLOADED;
    m->env = env;
    if (kxi_model_params_create(m) != 0) {
        KXI_Free(&m);
        *pnErrorcode = KXERR_OUT_OF_MEMORY;
        return nullptr;
    }

    KXlistNode *node = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&node), sizeof(*node), __FILE__, __LINE__) != 0) {
        kxi_model_params_free(m);
        KXI_Free(&m);
        *pnErrorcode = KXERR_OUT_OF_MEMORY;
        return nullptr;
    }
    node->item = m;
    m->env = env;
    kxi_env_lock(env);
    KXlistNode **tail = &env->modelList;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = node;
    kxi_env_unlock(env);
    return m;
}

extern "C" int KXdeleteModel(KXmodel *pModel) {
    if (pModel == nullptr || *pModel == nullptr) return 0;
    KXmodel m = *pModel;
    KXenv env = m->env;
    KXlistNode *node = nullptr;
    if (env != nullptr) {
        kxi_env_lock(env);
        for (KXlistNode **link = &env->modelList; *link != nullptr; link = &(*link)->next) {
            if ((*link)->item == m) {
                node = *link;
                *link = node->next;
                break;
            }
        }
        kxi_env_unlock(env);
    }
    if (node == nullptr) return KXERR_INTERNAL_ERROR;
    *pModel = nullptr;  // the reference may live inside the node: clear it first
    KXI_Free(&node);
    free_model_data(m);
    KXI_Free(&m);
    return 0;
}
