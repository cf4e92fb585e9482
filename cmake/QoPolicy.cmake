# Build policy for every target of the project: warnings, sanitizers, Qt defines.

# "Asan" build type: debug information plus AddressSanitizer and UBSan; the tests use it.
set(CMAKE_CXX_FLAGS_ASAN "-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
    CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_ASAN "${CMAKE_CXX_FLAGS_ASAN}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)

function(qo_target_policy target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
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
