/* A stand-in of the HiGHS bridge library for the on-demand load tests: built
 * twice, with the version functions and (KORVA_FAKE_NO_VERSION) without. */
extern "C" {

#if !defined(KORVA_FAKE_NO_VERSION)
__attribute__((visibility("default"))) int Highs_versionMajor(void) { return 1; }
__attribute__((visibility("default"))) int Highs_versionMinor(void) { return 11; }
__attribute__((visibility("default"))) int Highs_versionPatch(void) { return 2; }
__attribute__((visibility("default"))) const char *Highs_githash(void) { return "0123abcd"; }
/* no Highs_compilationDate: a missing text function falls back to "unknown" */
#endif

__attribute__((visibility("default"))) int Highs_fakeMarker(void) { return 7; }

} // extern "C"
