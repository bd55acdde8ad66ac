# The geomagnetic model files the program reads, copied from data/geomag into "magneticfield/" beside the
# executable, where the program looks for them (with their origin note).
set(PELAGON_GEOMAG_FILES IGRF14.COF WMM2025.COF README.md)
set(PELAGON_GEOMAG_OUTPUTS)
foreach(file ${PELAGON_GEOMAG_FILES})
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/magneticfield/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/geomag/${file} ${CMAKE_BINARY_DIR}/magneticfield/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/geomag/${file}
    COMMENT "Placing the geomagnetic model file magneticfield/${file}"
    VERBATIM)
  list(APPEND PELAGON_GEOMAG_OUTPUTS ${CMAKE_BINARY_DIR}/magneticfield/${file})
endforeach()
add_custom_target(pelagon_geomag_files ALL DEPENDS ${PELAGON_GEOMAG_OUTPUTS})
if(TARGET Pelagon)
  add_dependencies(Pelagon pelagon_geomag_files)
  install(FILES ${PELAGON_GEOMAG_OUTPUTS} DESTINATION bin/magneticfield)
endif()
