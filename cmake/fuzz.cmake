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
# The BUFR messaging service and its session stand on the messaging framework; the decoders need none of it.
list(FILTER PELAGON_FUZZ_BUFR_SOURCES EXCLUDE REGEX "/wmobufr_[a-z_]*\\.cpp$")
# Sources that several targets exercise are compiled once, into libraries of instrumented objects.
add_library(pelagon_fuzz_bufr STATIC ${PELAGON_FUZZ_BUFR_SOURCES})
target_include_directories(pelagon_fuzz_bufr PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(pelagon_fuzz_bufr PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
  -fno-omit-frame-pointer)
add_executable(fuzz_bufr_decoder ${CMAKE_SOURCE_DIR}/tests/fuzz/bufr_decoder_fuzz.cpp)
target_link_libraries(fuzz_bufr_decoder PRIVATE pelagon_fuzz_bufr)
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
  ${CMAKE_SOURCE_DIR}/src/dropfiles/probe_drop_file_wmobufrmsg.cpp
  ${CMAKE_SOURCE_DIR}/src/dropfiles/probe_drop_file_seas2000bin.cpp
  ${CMAKE_SOURCE_DIR}/src/seas2000/seas2000_binary_file.cpp
  ${CMAKE_SOURCE_DIR}/src/seas2000/seas2000_binary_message.cpp
  ${CMAKE_SOURCE_DIR}/src/bufr/wmobufr_message.cpp
  ${CMAKE_SOURCE_DIR}/src/bufr/wmobufr_message_file.cpp
  ${CMAKE_SOURCE_DIR}/src/foundation/file_filter.cpp
  ${CMAKE_SOURCE_DIR}/src/foundation/paths.cpp
  ${CMAKE_SOURCE_DIR}/src/foundation/user_interaction.cpp
  ${CMAKE_SOURCE_DIR}/src/foundation/whole_file.cpp)
add_library(pelagon_fuzz_dropfiles STATIC ${PELAGON_FUZZ_DROPFILE_SOURCES})
target_include_directories(pelagon_fuzz_dropfiles PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(pelagon_fuzz_dropfiles PRIVATE -fsanitize=fuzzer-no-link,address,undefined
  -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_libraries(pelagon_fuzz_dropfiles PUBLIC pelagon_fuzz_bufr)
foreach(target zr12a_reader raw_xctd_reader drop_text_parsers edf_reader rdf_reader)
  add_executable(fuzz_${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/${target}_fuzz.cpp)
  target_link_libraries(fuzz_${target} PRIVATE pelagon_fuzz_dropfiles)
  target_include_directories(fuzz_${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(fuzz_${target} PRIVATE ${PELAGON_FUZZ_FLAGS})
  target_link_options(fuzz_${target} PRIVATE ${PELAGON_FUZZ_FLAGS})
endforeach()

add_executable(fuzz_seas2000_binary_reader ${CMAKE_SOURCE_DIR}/tests/fuzz/seas2000_binary_reader_fuzz.cpp)
target_link_libraries(fuzz_seas2000_binary_reader PRIVATE pelagon_fuzz_dropfiles)
target_include_directories(fuzz_seas2000_binary_reader PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(fuzz_seas2000_binary_reader PRIVATE ${PELAGON_FUZZ_FLAGS})
target_link_options(fuzz_seas2000_binary_reader PRIVATE ${PELAGON_FUZZ_FLAGS})
add_executable(fuzz_xbp_packet
  ${CMAKE_SOURCE_DIR}/tests/fuzz/xbp_packet_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/acquisition/xbp_raw_record.cpp)
target_include_directories(fuzz_xbp_packet PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(fuzz_xbp_packet PRIVATE ${PELAGON_FUZZ_FLAGS})
target_link_options(fuzz_xbp_packet PRIVATE ${PELAGON_FUZZ_FLAGS})
set(PELAGON_FUZZ_GEOMAG_SOURCES
  ${CMAKE_SOURCE_DIR}/src/geomag/geomag_synthesis.cpp
  ${CMAKE_SOURCE_DIR}/src/geomag/magnetic_model_file.cpp
  ${CMAKE_SOURCE_DIR}/src/geomag/magnetic_field_error.cpp
  ${CMAKE_SOURCE_DIR}/src/foundation/number_text.cpp)
add_executable(fuzz_magnetic_model_file ${CMAKE_SOURCE_DIR}/tests/fuzz/magnetic_model_file_fuzz.cpp
  ${PELAGON_FUZZ_GEOMAG_SOURCES})
target_include_directories(fuzz_magnetic_model_file PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(fuzz_magnetic_model_file PRIVATE ${PELAGON_FUZZ_FLAGS})
target_link_options(fuzz_magnetic_model_file PRIVATE ${PELAGON_FUZZ_FLAGS})

add_executable(fuzz_xcp_calibration_files ${CMAKE_SOURCE_DIR}/tests/fuzz/xcp_calibration_files_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/probes/xcp/probe_xcp_calibration.cpp
  ${CMAKE_SOURCE_DIR}/src/foundation/met_file_io.cpp
  ${CMAKE_SOURCE_DIR}/src/foundation/font.cpp
  ${CMAKE_SOURCE_DIR}/src/foundation/number_text.cpp)
target_include_directories(fuzz_xcp_calibration_files PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(fuzz_xcp_calibration_files PRIVATE ${PELAGON_FUZZ_FLAGS})
target_link_options(fuzz_xcp_calibration_files PRIVATE ${PELAGON_FUZZ_FLAGS})
add_executable(fuzz_zr60_frame_reader
  ${CMAKE_SOURCE_DIR}/tests/fuzz/zr60_frame_reader_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/acquisition/zr60/zr60_task_record_processing.cpp)
target_include_directories(fuzz_zr60_frame_reader PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(fuzz_zr60_frame_reader PRIVATE ${PELAGON_FUZZ_FLAGS})
target_link_options(fuzz_zr60_frame_reader PRIVATE ${PELAGON_FUZZ_FLAGS})
# The host remote sentence parser with the argument readers of the 3.1 commands.
add_executable(fuzz_hostremote_parser
  ${CMAKE_SOURCE_DIR}/tests/fuzz/hostremote_parser_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/hostremote/hostremote_arguments.cpp
  ${CMAKE_SOURCE_DIR}/src/hostremote/hostremote_checksum.cpp
  ${CMAKE_SOURCE_DIR}/src/hostremote/hostremote_commands.cpp
  ${CMAKE_SOURCE_DIR}/src/hostremote/hostremote_commandset.cpp
  ${CMAKE_SOURCE_DIR}/src/hostremote/hostremote_configuration.cpp
  ${CMAKE_SOURCE_DIR}/src/hostremote/hostremote_error.cpp
  ${CMAKE_SOURCE_DIR}/src/hostremote/hostremote_parser.cpp
  ${CMAKE_SOURCE_DIR}/src/hostremote/hostremote_parser_record.cpp
  ${CMAKE_SOURCE_DIR}/src/hostremote/hostremote_response.cpp
  ${CMAKE_SOURCE_DIR}/src/hostremote/hostremote_task.cpp
  ${CMAKE_SOURCE_DIR}/src/hostremote/hostremote_transfer.cpp)
target_include_directories(fuzz_hostremote_parser PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(fuzz_hostremote_parser PRIVATE ${PELAGON_FUZZ_FLAGS})
target_link_options(fuzz_hostremote_parser PRIVATE ${PELAGON_FUZZ_FLAGS})
# The NMEA 0183 sentences of the location input.
add_executable(fuzz_nmea_sentence
  ${CMAKE_SOURCE_DIR}/tests/fuzz/nmea_sentence_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/location/location_input_record.cpp)
target_include_directories(fuzz_nmea_sentence PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(fuzz_nmea_sentence PRIVATE ${PELAGON_FUZZ_FLAGS})
target_link_options(fuzz_nmea_sentence PRIVATE ${PELAGON_FUZZ_FLAGS})
add_executable(fuzz_bufr_message_file ${CMAKE_SOURCE_DIR}/tests/fuzz/bufr_message_file_fuzz.cpp)
target_link_libraries(fuzz_bufr_message_file PRIVATE pelagon_fuzz_dropfiles)
target_include_directories(fuzz_bufr_message_file PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(fuzz_bufr_message_file PRIVATE ${PELAGON_FUZZ_FLAGS})
target_link_options(fuzz_bufr_message_file PRIVATE ${PELAGON_FUZZ_FLAGS})

# The fuzz targets' sources are compiled in batches like the test build's.
get_property(pelagon_fuzz_targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
list(FILTER pelagon_fuzz_targets INCLUDE REGEX "^(pelagon_)?fuzz_")
foreach(target ${pelagon_fuzz_targets})
  pelagon_unity(${target})
endforeach()
