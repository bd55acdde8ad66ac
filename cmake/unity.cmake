# Batched ("unity") compilation for one-off builds. A file kept apart here compiles on its own: it declares
# names at file scope (anonymous namespaces, statics) that clash with a neighbour's in the same batch, or
# includes system headers that cannot stand together with another file's.
set(PELAGON_UNITY_APART
  src/acquisition/management/zr40_manager.cpp
  src/displays/veruduvizez_display_factory.cpp
  src/dropfiles/probe_drop_file_pelagon_edf_file.cpp
  src/fm63/ui/fm63_configuration_form.cpp
  src/messaging/basictext_transport.cpp
  src/messaging/formats/zr12a_dta.cpp
  src/messaging/ui/messaging_manager_frame.cpp
  src/platform/serial_rate.cpp
  src/probes/ui/probe_configuration_manager_frame.cpp
  src/probes/xbp/ui/probe_xbp_forms.cpp
  src/probes/xbt/probe_xbt_configuration.cpp
  src/probes/xbt/probe_xbt_drop.cpp
  src/probes/xcp/ui/probe_xcp_drop_frame.cpp
  src/probes/xctd/probe_xctdtsk_configuration.cpp
  src/probes/xctd/probe_xctdtsk_debug_file.cpp
  src/probes/xctd/ui/probe_xctdtsk_calibration_form.cpp
  src/seas2000/seas2000_messaging.cpp
  src/seas2000/ui/seas2000_forms.cpp
  tests/acquisition/ui/zr40_serialport_screens_test.cpp
  tests/acquisition/xbp_drop_end_to_end_test.cpp
  tests/acquisition/xbt_drop_end_to_end_test.cpp
  tests/acquisition/xbt_drop_messages_end_to_end_test.cpp
  tests/acquisition/xcp_drop_end_to_end_test.cpp
  tests/acquisition/xctd_drop_end_to_end_test.cpp
  tests/acquisition/zr40_serialport_test.cpp
  tests/acquisition/zr40_serialport_transport_test.cpp
  tests/acquisition/zr40_simulator_test.cpp
  tests/acquisition/zr40_unit_test.cpp
  tests/acquisition/zr40_usb_siliconlabs_test.cpp
  tests/acquisition/zr60_frame_test.cpp
  tests/acquisition/zr60_task_test.cpp
  tests/bufr/values_test.cpp
  tests/dataset/artifacts_channels_test.cpp
  tests/dataset/artifacts_interface_test.cpp
  tests/dataset/artifacts_lists_test.cpp
  tests/dataset/data_set_of_artifacts_test.cpp
  tests/devices/comm_socket_device_test.cpp
  tests/devices/socket_device_test.cpp
  tests/devices/win32_device_test.cpp
  tests/displays/profile_drawing_test.cpp
  tests/displays/ui/graph_configuration_test.cpp
  tests/formats/binary_test.cpp
  tests/formats/edf_test.cpp
  tests/formats/nmea_test.cpp
  tests/formats/service_test.cpp
  tests/formats/ui/transmit_as_form_test.cpp
  tests/formats/zr12a_test.cpp
  tests/hostremote/hostremote_sentence_test.cpp
  tests/location/location_input_test.cpp
  tests/location/location_input_texts_test.cpp
  tests/location/location_test.cpp
  tests/platform/thread_test.cpp
  tests/probes/ui/probe_drop_configuration_manager_frame_test.cpp
  tests/probes/ui/probe_drop_view_test.cpp
  tests/probes/ui/xbt_drop_view_test.cpp
  tests/probes/xcp/ui/xcp_calibration_frame_test.cpp
  tests/seas2000/ui/seas2000_forms_test.cpp
  tests/support/core_main.cpp
  tests/support/ui_main.cpp
  tests/unit-simulator/unit_simulator_faults_test.cpp
  tests/unit-simulator/unit_simulator_test.cpp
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
