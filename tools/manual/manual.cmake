# The operator's manual: made at build time from docs/manual/operators_manual.md with Qt's own text document
# and PDF writer, into help/ beside the program, where Help > Operator's Manual looks for it.
if(PELAGON_BUILD_UI)
  add_executable(pelagon_make_manual_pdf ${CMAKE_CURRENT_LIST_DIR}/make_manual_pdf.cpp)
  target_link_libraries(pelagon_make_manual_pdf PRIVATE Qt6::Gui)
  set(PELAGON_MANUAL_SOURCE ${CMAKE_SOURCE_DIR}/docs/manual/operators_manual.md)
  set(PELAGON_MANUAL_PDF ${CMAKE_BINARY_DIR}/help/pelagonmanual.pdf)
  add_custom_command(
    OUTPUT ${PELAGON_MANUAL_PDF}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/help
    # Fonts and the offscreen platform keep caches for the life of the process; a sanitized build must not
    # fail on them.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:pelagon_make_manual_pdf> ${PELAGON_MANUAL_SOURCE} ${PELAGON_MANUAL_PDF}
    DEPENDS pelagon_make_manual_pdf ${PELAGON_MANUAL_SOURCE}
    COMMENT "Making the operator's manual pelagonmanual.pdf"
    VERBATIM)
  add_custom_target(pelagon_manual ALL DEPENDS ${PELAGON_MANUAL_PDF})
  add_dependencies(Pelagon pelagon_manual)
  install(TARGETS Pelagon RUNTIME DESTINATION bin)
  install(FILES ${PELAGON_MANUAL_PDF} DESTINATION bin/help)
endif()
