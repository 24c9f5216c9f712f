# Helpers that keep the per-layer build files short: a layer is a static
# library of every source in its folder but a program's main.cpp, and its
# tests are one GoogleTest program of every test file in tests/<layer>.

# A layer's headers are reached as "<layer>/<Header>.h" through a folder of
# the build that holds a link to that layer's sources and nothing else. A
# layer sees its own folder and those of the layers it links, so including a
# header of a layer it may not use fails to compile.
function(tallowick_layer_include_root name out)
    set(root ${PROJECT_BINARY_DIR}/layers/${name})
    set(link ${root}/${name})
    if(IS_SYMLINK ${link})
        file(READ_SYMLINK ${link} target)
    endif()
    if(NOT target STREQUAL CMAKE_CURRENT_SOURCE_DIR)
        file(REMOVE ${link})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${link} SYMBOLIC)
    endif()
    set(${out} ${root} PARENT_SCOPE)
endfunction()

function(tallowick_layer name)
    cmake_parse_arguments(ARG "" "" "DEPS;RESOURCES" ${ARGN})
    tallowick_layer_include_root(${name} include_root)
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(NOT compiled)
        # A layer of headers alone (or none yet) still names its
        # dependencies and its include folder.
        add_library(tallowick_${name} INTERFACE)
        target_include_directories(tallowick_${name} INTERFACE ${include_root})
        target_link_libraries(tallowick_${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(tallowick_${name} STATIC ${sources} ${ARG_RESOURCES})
    target_include_directories(tallowick_${name} PUBLIC ${include_root})
    target_link_libraries(tallowick_${name} PUBLIC ${ARG_DEPS})
endfunction()

function(tallowick_tests name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(test_${name} ${sources})
    target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(test_${name} PRIVATE
        TALLOWICK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    # A class set is recorded: into a store of the build's, never the user's.
    gtest_discover_tests(test_${name}
        PROPERTIES ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;TALLOWICK_RECORDS=${PROJECT_BINARY_DIR}/tests/records.sqlite"
        DISCOVERY_TIMEOUT 60)
endfunction()
