// Replays the inputs kept from fuzzing (tests/io/fuzz_regress/<target>/)
// through the reader of their target, with the checks the fuzz targets run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../fuzz/fuzz_check.h"
#include "io/kvt_grammar.h"

namespace {

namespace fs = std::filesystem;

int read_with(const std::string &target, KXmodel m, const std::string &bytes, const fs::path &file) {
    if (target == "fuzz_lp_stream") return KXreadLPStream(m, bytes.data(), static_cast<int>(bytes.size()));
    if (target == "fuzz_kvt_stream") return KXreadKORVAStream(m, bytes.data(), static_cast<int>(bytes.size()));
    if (target == "fuzz_kvt_grammar") return kxi_readKVTGrammar(m, bytes.data(), static_cast<long>(bytes.size()), "replay");
    return KXreadMPSFile(m, file.c_str(), 1);
}

TEST(FuzzReplay, KeptInputsReadSafely) {
    const fs::path root = fs::path(KORVA_TEST_DATA).parent_path() / "io" / "fuzz_regress";
    if (!fs::exists(root)) GTEST_SKIP() << "no kept inputs";
    korva_fuzz::Session s;
    for (const auto &dir : fs::directory_iterator(root)) {
        if (!dir.is_directory()) continue;
        const std::string target = dir.path().filename().string();
        for (const auto &f : fs::directory_iterator(dir.path())) {
            SCOPED_TRACE(f.path().string());
            std::ifstream in(f.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            KXmodel m = s.model();
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            const int rc = read_with(target, m, ss.str(), f.path());
            korva_fuzz::check_after(m, rc);
            if (rc == 0 && target != "mps") korva_fuzz::check_kvt_round_trip(s, m);
            testing::internal::GetCapturedStdout();
            testing::internal::GetCapturedStderr();
            KXdeleteModel(&m);
        }
    }
    KXdeleteEnv(&s.env);
}

} // namespace
