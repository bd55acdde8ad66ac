# The geoid grid the program reads, made at build time from the published grid in data/egm96 and placed in
# "geoid/" beside the executable, where the program looks for it.
set(PELAGON_GEOID_SOURCE ${CMAKE_SOURCE_DIR}/data/egm96/WW15MGH.DAC)
set(PELAGON_GEOID_GRID ${CMAKE_BINARY_DIR}/geoid/ww15mgh.bin)
add_custom_command(
  OUTPUT ${PELAGON_GEOID_GRID}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/geoid
  COMMAND pelagon_geoid_grid ${PELAGON_GEOID_SOURCE} ${PELAGON_GEOID_GRID}
  DEPENDS pelagon_geoid_grid ${PELAGON_GEOID_SOURCE}
  COMMENT "Making the geoid grid geoid/ww15mgh.bin"
  VERBATIM)
add_custom_target(pelagon_geoid_grid_file ALL DEPENDS ${PELAGON_GEOID_GRID})
if(TARGET Pelagon)
  add_dependencies(Pelagon pelagon_geoid_grid_file)
  install(TARGETS Pelagon RUNTIME DESTINATION bin)
  install(FILES ${PELAGON_GEOID_GRID} DESTINATION bin/geoid)
endif()
# The location tests read the made grid: its path is built into them, whatever the environment names.
if(TARGET test_location)
  add_dependencies(test_location pelagon_geoid_grid_file)
  target_compile_definitions(test_location PRIVATE PELAGON_BUILT_GEOID_GRID="${PELAGON_GEOID_GRID}")
endif()
