// KVT grammar reader on the input bytes, through its memory entry.
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "io/kvt_grammar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static korva_fuzz::Session s;
    KXmodel m = s.model();
    const int rc = kxi_readKVTGrammar(m, reinterpret_cast<const char *>(data), static_cast<long>(size), "fuzz");
    korva_fuzz::check_after(m, rc);
    if (rc == 0) korva_fuzz::check_kvt_round_trip(s, m);
    KXdeleteModel(&m);
    return 0;
}
