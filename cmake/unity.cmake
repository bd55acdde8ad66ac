# Batched ("unity") compilation for one-off builds. A file kept apart here compiles on its own: it declares
# names at file scope (anonymous namespaces, statics) that clash with a neighbour's in the same batch, or
# includes system headers that cannot stand together with another file's.
set(PELAGON_UNITY_APART
  # <asm/termbits.h> (the custom baud rate call) cannot stand together with <termios.h>.
  src/platform/serial_rate.cpp
  # The test mains.
  tests/support/core_main.cpp
  tests/support/ui_main.cpp
)

function(pelagon_unity target)
  if(NOT PELAGON_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PELAGON_UNITY_BATCH_SIZE})
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    get_filename_component(path ${source} ABSOLUTE)
    foreach(apart ${PELAGON_UNITY_APART})
      if(path STREQUAL "${CMAKE_SOURCE_DIR}/${apart}")
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
