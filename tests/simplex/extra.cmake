# The dual simplex tests read gzip netlib models with zlib.
find_package(ZLIB REQUIRED)
target_link_libraries(korva_simplex_tests PRIVATE ZLIB::ZLIB)
