# Build policy for every target of the project: warnings, sanitizers, Qt defines.

# "Asan" build type: debug information plus AddressSanitizer and UBSan; the tests use it.
set(CMAKE_CXX_FLAGS_ASAN "-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
    CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_ASAN "${CMAKE_CXX_FLAGS_ASAN}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)

# Unity builds: each target's sources are compiled in batches, so that the Qt, GoogleTest and project
# headers are parsed once a batch rather than once a file (the build's main cost on a small machine).
option(QO_UNITY_BUILD "Compile the sources of each target in batches" ON)
set(QO_UNITY_BATCH_SIZE 16 CACHE STRING "Sources in one unity batch")
# Sources (from the project's root) that keep a compilation of their own (SKIP_UNITY_BUILD_INCLUSION):
# their file-local names clash with those of another source of the same target.
set(QO_UNITY_ALONE
    src/core/error_text.cpp
    src/core/excel_export.cpp
    src/exports/export_lines_grid.cpp
    src/exports/export_register_commands.cpp
    src/exports/frm_ambalare_export.cpp
    src/exports/frm_factura_export.cpp
    src/exports/frm_factura_export_commands.cpp
    src/exports/frm_lista_fact_exp.cpp
    src/exports/frm_modele.cpp
    src/exports/frm_packinglist.cpp
    src/exports/frm_txt_multiline.cpp
    src/exports/line_rules.cpp
    src/exports/new_invoice.cpp
    src/intrastat/frm_intrastat.cpp
    src/intrastat/frm_intrastat_controls.cpp
    src/intrastat/frm_intrastat_selectie.cpp
    src/intrastat/frm_recalculare_valstat.cpp
    src/login/frm_selectie_firma.cpp
    src/platform/db/pg_logins.cpp
    src/platform/db/recordset_writer.cpp
    src/platform/db/user_sql.cpp
    src/purchases/frm_intrari_commands.cpp
    src/purchases/frm_intrari_taxare.cpp
    src/purchases/frm_lista_intrari.cpp
    src/purchases/purchase_header.cpp
    src/purchases/purchase_header_lists.cpp
    src/purchases/register_commands.cpp
    src/purchases/purchase_register_query.cpp
    src/purchases/taxation_document.cpp
    src/reference/frm_hs.cpp
    src/reference/frm_lista_tabele.cpp
    src/server/export_procedures.cpp
    src/server/intrastat_adjust_procedures.cpp
    src/server/intrastat_procedures.cpp
    src/server/intrastat_verify_procedure.cpp
    src/server/purchase_procedures.cpp
    src/server/server_pg.cpp
    src/server/server_sqlite.cpp
    tests/core/startup_test.cpp
    tests/db/recordset_query_test.cpp
    tests/exports/packages_dialog_test.cpp
    tests/exports/packing_list_test.cpp
    tests/intrastat/declaration_grid_format_test.cpp
    tests/intrastat/declaration_months_test.cpp
    tests/intrastat/month_choice_window_test.cpp
    tests/intrastat/takeover_window_test.cpp
    tests/intrastat/valstat_adjustment_test.cpp
    tests/platform/numbers_format_test.cpp
    tests/platform/recordset_criteria_test.cpp
    tests/purchases/tax_computation_test.cpp
    tests/purchases/taxation_window_test.cpp
)

# The tests' own sources are compiled without optimisation (the sanitizers stay): their cost is code
# generation for GoogleTest's expansions, which -O1 doubles, while the time they run is spent in the
# libraries, which keep the build type's flags.
set(QO_TEST_SOURCE_FLAGS $<$<CONFIG:Asan>:-O0>)

function(qo_target_policy target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${QO_UNITY_BUILD}
        UNITY_BUILD_BATCH_SIZE ${QO_UNITY_BATCH_SIZE})
    if(QO_UNITY_BUILD)
        # In a batch every source is an included file, for which GCC takes a class built on a file-local
        # type (a test's fixture) for a header's fault.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE full)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${full})
        if(relative IN_LIST QO_UNITY_ALONE)
            set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER
        QO_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} QO_VERSION_MINOR=${PROJECT_VERSION_MINOR}
        QO_VERSION_PATCH=${PROJECT_VERSION_PATCH})
endfunction()

# qo_add_library(name DIRS dir... LIBS lib...): a static library of every .cpp in the given folders.
function(qo_add_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;LIBS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        # A component not written yet still links.
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "// no sources yet\n")
        set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    qo_target_policy(${name})
    # Qt's headers dominate the build: every library shares one precompiled set.
    if(TARGET qo_pcore AND NOT name STREQUAL "qo_pcore")
        target_precompile_headers(${name} REUSE_FROM qo_pcore)
    elseif(name STREQUAL "qo_pcore")
        target_precompile_headers(${name} PRIVATE <QString> <QVariant> <QList> <QHash> <QDate> <QDateTime>
            <functional> <memory> <optional> <vector>)
    endif()
endfunction()

# qo_add_test_binary(name DIRS dir... LIBS lib...): one GoogleTest binary for a layer, from every
# .cpp in the given test folders plus the shared test main.
function(qo_add_test_binary name)
    cmake_parse_arguments(ARG "REAL_DISPLAY" "LABEL" "DIRS;LIBS" ${ARGN})
    set(sources ${PROJECT_SOURCE_DIR}/tests/main/test_main.cpp)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
        list(APPEND sources ${found})
    endforeach()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE qo_test_support ${ARG_LIBS} GTest::gtest GTest::gmock Qt6::Test)
    qo_target_policy(${name})
    target_compile_options(${name} PRIVATE ${QO_TEST_SOURCE_FLAGS})
    # The test binaries share one precompiled set of GoogleTest and Qt headers.
    get_property(first GLOBAL PROPERTY QO_FIRST_TEST_BINARY)
    if(first)
        target_precompile_headers(${name} REUSE_FROM ${first})
    else()
        set_property(GLOBAL PROPERTY QO_FIRST_TEST_BINARY ${name})
        target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <QString> <QVariant> <QList> <QDate>
            <QDateTime> <QTest> <QWidget> <functional> <memory> <optional> <vector>)
    endif()
    if(NOT ARG_LABEL)
        set(ARG_LABEL ${name})
    endif()
    # A real-display binary runs its windows on the X server named by DISPLAY (scripts/test starts one);
    # the others run headless.
    set(platform offscreen)
    if(ARG_REAL_DISPLAY)
        target_compile_definitions(${name} PRIVATE QO_TEST_REAL_DISPLAY=1)
        set(platform xcb)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${platform}" LABELS "${ARG_LABEL}")
endfunction()
