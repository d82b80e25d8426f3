# The installed tree serves a host program built with pkg-config and with
# find_package(korva).
set(_korva_consumer_flags "")
if(KORVA_SANITIZE)
  set(_korva_consumer_flags ${KORVA_SAN_FLAGS})
endif()
add_test(NAME install.consumer
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check-install.sh ${PROJECT_BINARY_DIR}
                 ${CMAKE_CURRENT_LIST_DIR}/consumer ${PROJECT_SOURCE_DIR}/../shared/data/netlib/afiro.mps.gz
                 ${_korva_consumer_flags})
set_tests_properties(install.consumer PROPERTIES PASS_REGULAR_EXPRESSION "status 2 objective -464.753142")
