# One Qt Test program per module. Each run gets a fresh home: HOME, XDG_* and TMPDIR point at a
# new folder that is removed afterwards, and widgets draw offscreen.
set(TESSARY_TEST_RUNNER "${CMAKE_CURRENT_LIST_DIR}/run-test.sh")

# tessary_add_test(<name> SOURCES ... LIBS ... [LOCALES de_DE.UTF-8 ...])
# Adds the test program <name> and one CTest entry, plus one more entry per extra locale.
function(tessary_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LOCALES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    tessary_target_defaults(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    target_compile_definitions(${name} PRIVATE
        TESSARY_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
    add_test(NAME ${name} COMMAND "${TESSARY_TEST_RUNNER}" C.UTF-8 $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
    foreach(locale ${ARG_LOCALES})
        string(REGEX REPLACE "[^A-Za-z0-9]" "_" suffix "${locale}")
        add_test(NAME ${name}_${suffix}
                 COMMAND "${TESSARY_TEST_RUNNER}" ${locale} $<TARGET_FILE:${name}>)
        set_tests_properties(${name}_${suffix} PROPERTIES TIMEOUT 900)
    endforeach()
endfunction()
