# One static library per source folder: every .cpp below the folder belongs to it, so adding a
# class never means editing a list (and parallel work never collides on one).
function(vardeck_library name)
    cmake_parse_arguments(ARG "" "" "EXCLUDE;LINK" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${excluded}")
    endforeach()
    if(NOT sources)
        # A folder whose first classes have not arrived yet still provides its library.
        set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
        file(CONFIGURE OUTPUT ${sources} CONTENT "// no sources yet\n")
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINK} Threads::Threads)
    vardeck_unity_groups(${name})
endfunction()

# The game subsystems depend on each other in cycles (the design calls across them); the linker
# rescans the whole group so the order of the folders never matters.
function(vardeck_link_game_group target)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE "$<LINK_GROUP:RESCAN,${ARGN}>")
endfunction()

# Unity batches follow the folders: each folder's sources, in sorted order, are cut into batches of
# VARDECK_UNITY_BATCH. A file added to one folder then changes that folder's batches and no
# others, so names local to one .cpp need only be unique among the files of their folder, and the
# compiler cache keeps every other batch.
set(VARDECK_UNITY_BATCH 8)
function(vardeck_unity_groups target)
    if(NOT VARDECK_UNITY)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(SORT sources)
    set(folders "")
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
        if(skip)
            continue()
        endif()
        get_filename_component(absolute ${source} ABSOLUTE)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${absolute})
        get_filename_component(folder ${relative} DIRECTORY)
        string(MAKE_C_IDENTIFIER "${folder}" key)
        if(NOT DEFINED count_${key})
            set(count_${key} 0)
        endif()
        math(EXPR batch "${count_${key}} / ${VARDECK_UNITY_BATCH}")
        math(EXPR count_${key} "${count_${key}} + 1")
        set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${key}_${batch}")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()
