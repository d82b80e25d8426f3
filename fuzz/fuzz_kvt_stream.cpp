// KVT line reader on the input bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static korva_fuzz::Session s;
    KXmodel m = s.model();
    const int rc = KXreadKORVAStream(m, reinterpret_cast<const char *>(data), static_cast<int>(size));
    korva_fuzz::check_after(m, rc);
    if (rc == 0) korva_fuzz::check_kvt_round_trip(s, m);
    KXdeleteModel(&m);
    return 0;
}
