# tw_add_test(NAME SOURCES ... LIBS ...): a GoogleTest program registered test by test with CTest.
function(tw_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} tw_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE TW_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# tw_add_folder_tests(NAME LIBS ...): every *Test.cpp of the calling folder in one program.
function(tw_add_folder_tests name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
    if(NOT sources)
        return()
    endif()
    tw_add_test(${name} SOURCES ${sources} LIBS ${ARG_LIBS})
endfunction()
