# The public header compiles as strict C99 in two translation units linked
# together (no object defined in the header), and as C++20.
add_executable(korva_header_c99 ${CMAKE_CURRENT_LIST_DIR}/header_c99_a.c ${CMAKE_CURRENT_LIST_DIR}/header_c99_b.c)
target_compile_options(korva_header_c99 PRIVATE -std=c99 -pedantic -Werror -Wall -Wextra)
target_link_libraries(korva_header_c99 PRIVATE korva64)
add_test(NAME api.header_c99 COMMAND korva_header_c99)

# The dynamic symbols of the shared object are exactly the calls korva.h declares.
add_test(NAME api.exports
         COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-exports.sh
                 ${PROJECT_SOURCE_DIR}/include/korva.h $<TARGET_FILE:korva64>)

# The example host program runs and prints a message text and the build information.
add_test(NAME api.example COMMAND korva_example)
set_tests_properties(api.example PROPERTIES
  PASS_REGULAR_EXPRESSION "2001: Could not allocate enough memory\\.\nCompiler          : [^\n]+\nVersion           : [^\n]+\nOS                : [^\n]+\nArch              : [^\n]+\nSupports AVX2     : (Yes|No)\nBuilt with AVX2   : No\n")

# The example reads a model file through the MPS reader and solves it.
add_test(NAME api.example_reads_model
         COMMAND korva_example ${PROJECT_SOURCE_DIR}/../shared/data/netlib/afiro.mps.gz 1)
set_tests_properties(api.example_reads_model PROPERTIES
  PASS_REGULAR_EXPRESSION "KXreadMPSFile\\([^)]*afiro\\.mps\\.gz\\): 0 \\(model read\\).*Model status 2, objective value -464\\.753142")

# The example solves a small MIP through KXsolveMIP.
add_test(NAME api.example_solves_mip
         COMMAND korva_example ${PROJECT_SOURCE_DIR}/examples/data/p0033.mps.gz 1)
set_tests_properties(api.example_solves_mip PROPERTIES
  PASS_REGULAR_EXPRESSION "KXreadMPSFile\\([^)]*p0033\\.mps\\.gz\\): 0 \\(model read\\).*MIP status 1, objective value 3089\n")
