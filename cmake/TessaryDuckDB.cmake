# DuckDB comes from scripts/setup.sh, which keeps the library and its C header in a cache
# outside the work tree. The imported target carries its full path, so CMake writes the run path
# into every binary that links it and nothing needs LD_LIBRARY_PATH.
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(_tessary_cache "$ENV{XDG_CACHE_HOME}")
else()
    set(_tessary_cache "$ENV{HOME}/.cache")
endif()
set(TESSARY_DUCKDB_DIR "${_tessary_cache}/tessary-deps/duckdb-1.5.6" CACHE PATH
    "Folder holding libduckdb.so and duckdb.h")

if(NOT EXISTS "${TESSARY_DUCKDB_DIR}/libduckdb.so" OR NOT EXISTS "${TESSARY_DUCKDB_DIR}/duckdb.h")
    message(FATAL_ERROR "DuckDB is missing from ${TESSARY_DUCKDB_DIR}: run scripts/setup.sh")
endif()

add_library(DuckDB::DuckDB SHARED IMPORTED GLOBAL)
set_target_properties(DuckDB::DuckDB PROPERTIES
    IMPORTED_LOCATION "${TESSARY_DUCKDB_DIR}/libduckdb.so"
    IMPORTED_SONAME "libduckdb.so"
    INTERFACE_INCLUDE_DIRECTORIES "${TESSARY_DUCKDB_DIR}")
set(CMAKE_BUILD_RPATH "${TESSARY_DUCKDB_DIR}")
set(CMAKE_INSTALL_RPATH "${TESSARY_DUCKDB_DIR}")
