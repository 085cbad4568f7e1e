# One Qt Test program per module. Each run gets a fresh home: HOME, XDG_* and TMPDIR point at a
# new folder that is removed afterwards, and widgets draw offscreen.
set(TESSARY_TEST_RUNNER "${CMAKE_CURRENT_LIST_DIR}/run-test.sh")

# tessary_add_test(<name> SOURCES ... LIBS ... [CLASSES ...] [LOCALES de_DE.UTF-8 ...] [PREFIX p])
# Adds the test program <name> and one CTest entry per test class (the whole program when no
# classes are named), plus the same again per extra locale, so CTest runs classes side by side.
# The entries are named <name>.<class>, or <p>.<class> with a PREFIX.
function(tessary_add_test name)
    cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;LIBS;CLASSES;LOCALES" ${ARGN})
    set(entry ${name})
    if(ARG_PREFIX)
        set(entry ${ARG_PREFIX})
    endif()
    add_executable(${name} ${ARG_SOURCES})
    tessary_target_defaults(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    target_compile_definitions(${name} PRIVATE
        TESSARY_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
    set(classes ${ARG_CLASSES})
    if(NOT classes)
        set(classes "")
    endif()
    foreach(locale C.UTF-8 ${ARG_LOCALES})
        if(locale STREQUAL "C.UTF-8")
            set(suffix "")
        else()
            string(REGEX REPLACE "[^A-Za-z0-9]" "_" suffix "_${locale}")
        endif()
        foreach(class ${classes})
            add_test(NAME ${entry}.${class}${suffix}
                     COMMAND "${TESSARY_TEST_RUNNER}" ${locale} $<TARGET_FILE:${name}> ${class})
            set_tests_properties(${entry}.${class}${suffix} PROPERTIES TIMEOUT 900)
        endforeach()
        if(NOT ARG_CLASSES)
            add_test(NAME ${entry}${suffix}
                     COMMAND "${TESSARY_TEST_RUNNER}" ${locale} $<TARGET_FILE:${name}>)
            set_tests_properties(${entry}${suffix} PROPERTIES TIMEOUT 900)
        endif()
    endforeach()
endfunction()

set(TESSARY_TEST_COMMON "${CMAKE_CURRENT_LIST_DIR}/../Tests/Common")

# tessary_add_module_tests(<name> LIBS ... [GUI] [LOCALES ...] [PREFIX p]): every .cpp of the
# current folder (test classes registered with TESSARY_TEST) plus the shared main, as one test
# program.
function(tessary_add_module_tests name)
    cmake_parse_arguments(ARG "GUI" "PREFIX" "LIBS;LOCALES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    list(FILTER sources EXCLUDE REGEX "/fixtures/")
    # The classes a program registers, read from its sources at configure time.
    set(classes)
    foreach(source ${sources})
        file(STRINGS "${source}" lines REGEX "^TESSARY_TEST\\(")
        foreach(line ${lines})
            string(REGEX REPLACE "^TESSARY_TEST\\(([A-Za-z0-9_]+)\\).*" "\\1" class "${line}")
            list(APPEND classes ${class})
        endforeach()
    endforeach()
    tessary_add_test(${name}
        SOURCES ${sources} "${TESSARY_TEST_COMMON}/TestMain.cpp" "${TESSARY_TEST_COMMON}/TestRegistry.h"
        LIBS ${ARG_LIBS}
        CLASSES ${classes}
        LOCALES ${ARG_LOCALES}
        PREFIX ${ARG_PREFIX})
    target_include_directories(${name} PRIVATE "${TESSARY_TEST_COMMON}")
    if(ARG_GUI)
        target_compile_definitions(${name} PRIVATE TESSARY_TEST_GUI)
        target_link_libraries(${name} PRIVATE Qt6::Widgets)
    endif()
endfunction()
