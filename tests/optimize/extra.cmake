# Two small shared libraries that play the HiGHS bridge for the on-demand
# load of an outside solver: one exports the version functions, one lacks them.
add_library(korva_fake_highs_bridge SHARED ${CMAKE_CURRENT_SOURCE_DIR}/optimize/bridge/fake_highs_bridge.cpp)
add_library(korva_fake_highs_nover SHARED ${CMAKE_CURRENT_SOURCE_DIR}/optimize/bridge/fake_highs_bridge.cpp)
target_compile_definitions(korva_fake_highs_nover PRIVATE KORVA_FAKE_NO_VERSION)
add_dependencies(korva_optimize_tests korva_fake_highs_bridge korva_fake_highs_nover)
target_compile_definitions(korva_optimize_tests PRIVATE
  KORVA_FAKE_HIGHS_BRIDGE="$<TARGET_FILE:korva_fake_highs_bridge>"
  KORVA_FAKE_HIGHS_NOVER="$<TARGET_FILE:korva_fake_highs_nover>")
