# Process exit with live environments: the exit handler deletes them (the
# sanitizer build also checks that nothing leaks).
add_executable(korva_env_exit_helper ${CMAKE_CURRENT_LIST_DIR}/exit_helper.cpp)
target_compile_options(korva_env_exit_helper PRIVATE ${KORVA_WARNINGS})
target_link_libraries(korva_env_exit_helper PRIVATE korva_core)
add_test(NAME env.exit_handler_deletes_live_environments COMMAND korva_env_exit_helper)
set_tests_properties(env.exit_handler_deletes_live_environments PROPERTIES
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
