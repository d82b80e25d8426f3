# The driver tests read gzip netlib models with zlib.
find_package(ZLIB REQUIRED)
target_link_libraries(korva_lpsolve_tests PRIVATE ZLIB::ZLIB)
