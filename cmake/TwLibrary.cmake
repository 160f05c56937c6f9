# The floors of src/ come from cmake/floors.txt, the one table the libraries and the include check
# (tests/structure) both read. TW_FLOOR_OF_<folder> is each folder's floor number, lowest 0.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/floors.txt tw_floor_lines REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/floors.txt)
set(TW_FLOOR_FOLDERS "")
set(tw_floor 0)
foreach(line IN LISTS tw_floor_lines)
    string(REGEX MATCHALL "[a-z]+" folders "${line}")
    foreach(folder IN LISTS folders)
        set(TW_FLOOR_OF_${folder} ${tw_floor})
        list(APPEND TW_FLOOR_FOLDERS ${folder})
    endforeach()
    math(EXPR tw_floor "${tw_floor} + 1")
endforeach()

# tw_floors_below(FOLDER OUT): the libraries of every floor below FOLDER's.
function(tw_floors_below folder out)
    if(NOT DEFINED TW_FLOOR_OF_${folder})
        message(FATAL_ERROR "src/${folder} has no floor in cmake/floors.txt")
    endif()
    set(below "")
    foreach(other IN LISTS TW_FLOOR_FOLDERS)
        if(TW_FLOOR_OF_${other} LESS TW_FLOOR_OF_${folder})
            list(APPEND below tw_${other})
        endif()
    endforeach()
    set(${out} ${below} PARENT_SCOPE)
endfunction()

# tw_add_floor(FOLDER [DEPS ...]): the static library tw_<FOLDER> of every .cpp in the calling folder,
# linking the floors below it and the outside libraries in DEPS. Sources are globbed so that adding a
# file pair needs no edit here.
function(tw_add_floor folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    tw_floors_below(${folder} below)
    set(name tw_${folder})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${below} ${ARG_DEPS})
    else()
        # A folder of headers only (or one just started): nothing to compile yet.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${below} ${ARG_DEPS})
    endif()
endfunction()
