# The sparse-vector file test reads a gzip model with zlib.
find_package(ZLIB REQUIRED)
target_link_libraries(korva_common_tests PRIVATE ZLIB::ZLIB)
