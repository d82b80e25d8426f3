// MPS reader, fixed and free form, on the input bytes written to a scratch
// file of this process.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static korva_fuzz::Session s;
    static const std::string path = korva_fuzz::scratch_file(".mps");
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    for (int form : {1, 0}) {
        KXmodel m = s.model();
        const int rc = KXreadMPSFile(m, path.c_str(), form);
        korva_fuzz::check_after(m, rc);
        KXdeleteModel(&m);
    }
    return 0;
}
