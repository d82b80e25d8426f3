# The ordering tests compare against METIS's translation of the published
# multiple minimum degree routine (test oracle only; not linked into the
# library).
find_library(KORVA_METIS_LIB metis)
if(KORVA_METIS_LIB AND TARGET korva_linalg_tests)
  target_link_libraries(korva_linalg_tests PRIVATE ${KORVA_METIS_LIB})
  target_compile_definitions(korva_linalg_tests PRIVATE KORVA_HAVE_METIS=1)
endif()
