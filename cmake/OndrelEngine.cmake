# ondrel_engine(NAME DEPS...) builds src/NAME/*.cpp into the static library
# ondrel_NAME. Sources are globbed so that each subsystem owns its folder.
function(ondrel_engine name)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(ondrel_${name} STATIC ${_src})
  target_include_directories(ondrel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(ondrel_${name} PUBLIC ${ARGN})
endfunction()
