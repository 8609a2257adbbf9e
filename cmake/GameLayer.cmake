# One object library per layer, its sources found by glob so new files need no edit here.
# Components register themselves from static initialisers, so every program links each
# layer's objects whole: list every layer it needs with game_link_layers.
function(game_layer name)
    cmake_parse_arguments(L "" "" "LAYERS;EXTERNAL" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        set(sources ${CMAKE_CURRENT_BINARY_DIR}/empty.cpp)
        file(WRITE ${sources} "")
    endif()
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_EXTERNAL} ${L_LAYERS})
endfunction()

function(game_link_layers target)
    target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()
