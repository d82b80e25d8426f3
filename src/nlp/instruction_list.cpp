/* Instruction-list record: the word length of an instruction, the release
 * of the record, and the packing of the code stores after words were
 * erased. */
#include <algorithm>
#include <cstring>

#include "env/memory.h"
#include "model/model.h"
#include "nlp/instruction_data.h"
#include "nlp/instruction_list.h"

extern "C" {

int kxi_instruction_length(const int *code, int pos, int end)
{
    const int room = end - pos;
    if (room <= 0) return 0;
    auto word = [&](int k) { return k < room ? code[pos + k] : 0; };
    int len = 1;
    switch (code[pos]) {
    case EP_PUSH_NUM:
    case EP_PUSH_VAR:
    case EP_PUSH_STR:
    case EP_PUSH_SPAR:
    /* counted operators: one count word */
    case EP_USER:
    case EP_SUM:
    case EP_AVG:
    case EP_MIN:
    case EP_MAX:
    case EP_NPV:
    case EP_VAND:
    case EP_VOR:
    case EP_VMULT:
    case EP_STDEV:
    case EP_LOGSUMEXP:
    case EP_LOGSUMAEXP:
    case EP_POLYNOMIAL:
    case EP_MULTINV:
    case EP_MLTNMINV:
    case EP_SUMIF:
    case EP_USRCOD:
    case EP_QUADPROD: len = 2; break;
    case EP_SUMPROD:
    case EP_VLOOKUP: len = 3; break;
    case EP_VPUSH_NUM:
    case EP_VPUSH_VAR:
    case EP_VPUSH_STR: len = word(1) + 2; break;
    /* blocks: opcode, c, m, c variables, m(c + 1) numbers */
    case EP_LSQ: len = word(1) + (word(1) + 1) * word(2) + 3; break;
    /* opcode, dimension, n, then n triples */
    case EP_POSD: len = 3 * word(2) + 3; break;
    /* opcode, kind, n, then n variables */
    case EP_SETS:
    case EP_CARD: len = word(2) + 3; break;
    /* opcode, n, two bounds, then n variables */
    case EP_ALLDIFF: len = word(1) + 4; break;
    default: break;
    }
    return std::clamp(len, 1, room);
}

void kxi_instruction_free(InstructionData **data)
{
    if (!data || !*data) return;
    InstructionData *d = *data;
    for (Equation *e : {&d->obj_eq, &d->con_eq}) {
        KXI_Free(&e->beg);
        KXI_Free(&e->end);
        KXI_Free(&e->code);
        KXI_Free(&e->len);
        KXI_Free(&e->type);
        KXI_Free(&e->prop);
    }
    KXI_Free(&d->numbers.values);
    VariableTable &v = d->vars;
    KXI_Free(&v.varidx);
    KXI_Free(&v.lb);
    KXI_Free(&v.ub);
    KXI_Free(&v.x);
    KXI_Free(&v.xwork);
    KXI_Free(&v.vtype);
    KXI_Free(&v.lbopt);
    KXI_Free(&v.ubopt);
    KXI_Free(&v.gop_prio);
    KXI_Free(data);
}

/* Rows are copied in their order to a fresh code array, without erased
 * words and without the room between rows. */
int KXpackInstruct(KXmodel model, int flags)
{
    (void)flags;
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    InstructionData *d = model->inst;
    if (!d) return 0;
    for (Equation *e : {&d->obj_eq, &d->con_eq}) {
        if (!e->code || e->nrows <= 0) continue;
        int *fresh = nullptr;
        if (IntMalloc(&fresh, static_cast<uint64_t>(std::max({e->maxcode, e->ncode, 1})), __FILE__, __LINE__))
            return KXERR_OUT_OF_MEMORY;
        int w = 0;
        for (int r = 0; r < e->nrows; ++r) {
            const int start = w;
            for (int pos = e->beg[r]; pos < e->end[r];) {
                const int len = kxi_instruction_length(e->code, pos, e->end[r]);
                if (e->code[pos] != 0) {
                    std::memcpy(fresh + w, e->code + pos, sizeof(int) * static_cast<size_t>(len));
                    w += len;
                }
                pos += len;
            }
            e->beg[r] = start;
            e->end[r] = w;
            if (e->len) e->len[r] = w - start;
        }
        KXI_Free(&e->code);
        e->code = fresh;
        e->ncode = w;
        e->maxcode = std::max({e->maxcode, w, 1});
    }
    return 0;
}

}  // extern "C"
