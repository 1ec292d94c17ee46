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
endfunction()

# The game subsystems depend on each other in cycles (the design calls across them); the linker
# rescans the whole group so the order of the folders never matters.
function(vardeck_link_game_group target)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE "$<LINK_GROUP:RESCAN,${ARGN}>")
endfunction()
