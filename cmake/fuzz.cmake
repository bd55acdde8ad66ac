# libFuzzer targets: clang only, in a build tree of their own (scripts/fuzz). Each target compiles just the
# sources it exercises, so the fuzz build stays small.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "PELAGON_FUZZ needs clang (CXX=clang++)")
endif()

set(PELAGON_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

add_executable(fuzz_settings_reader
  ${CMAKE_SOURCE_DIR}/tests/fuzz/settings_reader_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/foundation/met_file_io.cpp
  ${CMAKE_SOURCE_DIR}/src/foundation/font.cpp)
target_include_directories(fuzz_settings_reader PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(fuzz_settings_reader PRIVATE ${PELAGON_FUZZ_FLAGS})
target_link_options(fuzz_settings_reader PRIVATE ${PELAGON_FUZZ_FLAGS})

file(GLOB PELAGON_FUZZ_BUFR_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/bufr/*.cpp)
add_executable(fuzz_bufr_decoder ${CMAKE_SOURCE_DIR}/tests/fuzz/bufr_decoder_fuzz.cpp ${PELAGON_FUZZ_BUFR_SOURCES})
target_include_directories(fuzz_bufr_decoder PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(fuzz_bufr_decoder PRIVATE ${PELAGON_FUZZ_FLAGS})
target_link_options(fuzz_bufr_decoder PRIVATE ${PELAGON_FUZZ_FLAGS})

add_executable(fuzz_xctd_stream
  ${CMAKE_SOURCE_DIR}/tests/fuzz/xctd_stream_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/probes/xctd/probe_xctdtsk_frame_sync.cpp
  ${CMAKE_SOURCE_DIR}/src/probes/xctd/probe_xctdtsk_eeprom.cpp)
target_include_directories(fuzz_xctd_stream PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(fuzz_xctd_stream PRIVATE ${PELAGON_FUZZ_FLAGS})
target_link_options(fuzz_xctd_stream PRIVATE ${PELAGON_FUZZ_FLAGS})

set(PELAGON_FUZZ_DROPFILE_SOURCES
  ${CMAKE_SOURCE_DIR}/src/dropfiles/probe_drop_file.cpp
  ${CMAKE_SOURCE_DIR}/src/dropfiles/probe_drop_file_constants.cpp
  ${CMAKE_SOURCE_DIR}/src/dropfiles/probe_drop_file_pelagon.cpp
  ${CMAKE_SOURCE_DIR}/src/dropfiles/probe_drop_file_pelagon_rawxctd.cpp
  ${CMAKE_SOURCE_DIR}/src/dropfiles/probe_drop_file_pelagon_edf.cpp
  ${CMAKE_SOURCE_DIR}/src/dropfiles/probe_drop_file_pelagon_edf_file.cpp
  ${CMAKE_SOURCE_DIR}/src/dropfiles/probe_drop_file_pelagon_rdf.cpp
  ${CMAKE_SOURCE_DIR}/src/dropfiles/probe_drop_file_pelagon_rdf_elements.cpp
  ${CMAKE_SOURCE_DIR}/src/dropfiles/probe_drop_file_zr12a_log.cpp
  ${CMAKE_SOURCE_DIR}/src/foundation/file_filter.cpp
  ${CMAKE_SOURCE_DIR}/src/foundation/whole_file.cpp)
foreach(target zr12a_reader raw_xctd_reader drop_text_parsers edf_reader rdf_reader)
  add_executable(fuzz_${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/${target}_fuzz.cpp ${PELAGON_FUZZ_DROPFILE_SOURCES})
  target_include_directories(fuzz_${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(fuzz_${target} PRIVATE ${PELAGON_FUZZ_FLAGS})
  target_link_options(fuzz_${target} PRIVATE ${PELAGON_FUZZ_FLAGS})
endforeach()
