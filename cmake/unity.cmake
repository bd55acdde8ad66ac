# Batched ("unity") compilation for one-off builds: a batch is one translation unit, so no two files may
# declare the same name at file scope, whatever the batch size puts together. Test files keep theirs in a
# namespace named after the file; library files give their file-local helpers names of their own, and no
# file has a `using namespace` at file scope (it would reach every later file of its batch: names are
# qualified instead). A clash fails the batched build with the compiler's "redefinition" or "ambiguous";
# scripts/unity-check puts each target's files into one batch and finds them all, at any batch size. A file
# kept apart here compiles on its own: it includes system headers that cannot stand together with another
# file's.
set(PELAGON_UNITY_APART
  # <asm/termbits.h> (the custom baud rate call) cannot stand together with <termios.h>.
  src/platform/serial_rate.cpp
  # <linux/tcp.h> (the acknowledged byte count of TCP_INFO) cannot stand together with <netinet/tcp.h>.
  src/platform/socket.cpp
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
