// Every netlib model read through the public call, checked against the
// manifest, then written in both forms and read back.
#include "mps_support.h"

#include <map>

namespace {

using namespace mpst;

/* Slack columns (one entry each) made from the ranged rows. */
const std::map<std::string, int> kSlacks = {
    {"boeing1", 89}, {"boeing2", 19}, {"nesm", 88}, {"seba", 7}, {"forplan", 1}};

TEST(MpsNetlib, EveryModelReadsWithManifestDimensions) {
    const auto rows = netlib_manifest();
    ASSERT_GT(rows.size(), 60u);
    for (const auto &r : rows) {
        Env e;
        const std::string path = std::string(KORVA_SHARED_DATA) + "/" + r.file;
        ASSERT_EQ(KXreadMPSFile(e.m, path.c_str(), 1), 0) << r.name;
        Dims d;
        ASSERT_EQ(dims(e.m, d), 0) << r.name;
        int wantRows = r.rows, wantCols = r.cols, wantNnz = r.nnz;
        if (r.name == "forplan") { /* the manifest's forplan line is wrong */
            wantRows = 161;
            wantCols = 421;
            wantNnz = 4563;
        }
        if (r.name == "standgub") wantNnz = 3140; /* one explicit zero is stored */
        const auto it = kSlacks.find(r.name);
        const int slacks = it == kSlacks.end() ? 0 : it->second;
        EXPECT_EQ(d.rows, wantRows) << r.name;
        EXPECT_EQ(d.cols, wantCols + slacks) << r.name;
        EXPECT_EQ(d.nnz, wantNnz + slacks) << r.name;
        if (slacks > 0) {
            EXPECT_STREQ(e.m->var_names + e.m->var_name_pos[wantCols], "slk00000") << r.name;
        }
    }
}

TEST(MpsNetlib, ObjectiveConstantOfE226IsLogged) {
    Env e;
    KXsetModelIntParameter(e.m, KX_IPARAM_LP_PRINTLEVEL, 1);
    ASSERT_EQ(KXreadMPSFile(e.m, KORVA_SHARED_DATA "/netlib/e226.mps.gz", 1), 0);
    EXPECT_DOUBLE_EQ(e.m->obj_const, 7.113);
    EXPECT_TRUE(e.logged("\nMPS Warning: Objective function has a constant term of 7.113\nMPS Warning: "));
}

TEST(MpsNetlib, GzipAndPlainCopyReadTheSame) {
    Env e;
    const std::string gz = KORVA_SHARED_DATA "/netlib/afiro.mps.gz";
    const std::string plain = scratch_dir() + "/afiro.mps";
    ASSERT_EQ(std::system(("gzip -dc " + gz + " > " + plain).c_str()), 0);
    ASSERT_EQ(KXreadMPSFile(e.m, gz.c_str(), 1), 0);
    KXmodel other = e.fresh();
    ASSERT_EQ(KXreadMPSFile(other, plain.c_str(), 1), 0);
    expect_same(snapshot(e.m), snapshot(other), true, "afiro gz/plain");
    KXdeleteModel(&other);
    /* upper-case .GZ goes to the stream layer, which opens it as a plain file */
    for (const char *name : {"/afiro.mps.GZ", "/afiro.gz.mps"}) {
        const std::string copy = scratch_dir() + name;
        ASSERT_EQ(std::system(("cp " + plain + " " + copy).c_str()), 0);
        other = e.fresh();
        ASSERT_EQ(KXreadMPSFile(other, copy.c_str(), 1), 0) << name;
        expect_same(snapshot(e.m), snapshot(other), true, name);
        KXdeleteModel(&other);
    }
}

TEST(MpsNetlib, EveryModelRoundTripsInBothForms) {
    for (const auto &r : netlib_manifest()) {
        Env e;
        const std::string path = std::string(KORVA_SHARED_DATA) + "/" + r.file;
        ASSERT_EQ(KXreadMPSFile(e.m, path.c_str(), 1), 0) << r.name;
        const Snapshot orig = snapshot(e.m);
        const std::string fixedPath = scratch_dir() + "/" + r.name + ".fixed.mps";
        ASSERT_EQ(KXwriteMPSFile(e.m, fixedPath.c_str(), 1), 0) << r.name;
        KXmodel back = e.fresh();
        ASSERT_EQ(KXreadMPSFile(back, fixedPath.c_str(), 1), 0) << r.name;
        expect_same(orig, snapshot(back), true, r.name + " fixed");
        KXdeleteModel(&back);

        const std::string freePath = scratch_dir() + "/" + r.name + ".free.mps";
        std::remove(freePath.c_str());
        const int rc = KXwriteMPSFile(e.m, freePath.c_str(), 0);
        if (r.name == "forplan") { /* names with inner blanks */
            EXPECT_EQ(rc, KXERR_NOT_SUPPORTED);
            EXPECT_NE(access(freePath.c_str(), F_OK), 0);
            ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_USE_NAMEDATA, 0), 0);
            ASSERT_EQ(KXwriteMPSFile(e.m, freePath.c_str(), 0), 0);
            back = e.fresh();
            ASSERT_EQ(KXreadMPSFile(back, freePath.c_str(), 0), 0);
            expect_same(orig, snapshot(back), false, r.name + " generated names");
            EXPECT_STREQ(back->con_names + back->con_name_pos[0], "R0000000");
            KXdeleteModel(&back);
            continue;
        }
        ASSERT_EQ(rc, 0) << r.name;
        back = e.fresh();
        ASSERT_EQ(KXreadMPSFile(back, freePath.c_str(), 0), 0) << r.name;
        Snapshot a = snapshot(e.m, true);
        expect_same(a, snapshot(back, true), true, r.name + " free");
        KXdeleteModel(&back);
        std::remove(fixedPath.c_str());
        std::remove(freePath.c_str());
    }
}

} // namespace
