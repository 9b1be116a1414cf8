# Debian's librecast-dev ships plain shared libraries and headers without a CMake package.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RECAST_${lib}_LIB ${lib} REQUIRED)
endforeach()
add_library(aisles_recast INTERFACE)
target_include_directories(aisles_recast INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(aisles_recast INTERFACE ${RECAST_Recast_LIB} ${RECAST_Detour_LIB}
  ${RECAST_DetourCrowd_LIB} ${RECAST_DetourTileCache_LIB})
