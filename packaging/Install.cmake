# What `cmake --install` (and so `make install` and the Debian package)
# copies, in Debian's layout for games; the folders are set in the top
# CMakeLists.txt. Libraries are not executable: they are only loaded.
set(ZB_LIBRARY_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(TARGETS valdorim RUNTIME DESTINATION ${ZB_INSTALL_GAMESDIR})
install(TARGETS zb_window zembra-mbrola zembra-mbrola-bridge zembra-mbrola-isolated
        LIBRARY DESTINATION ${ZB_INSTALL_PRIVATEDIR} PERMISSIONS ${ZB_LIBRARY_PERMISSIONS})
install(TARGETS zembra-mbrola-host RUNTIME DESTINATION ${ZB_INSTALL_PRIVATEDIR})
if(TARGET zembra-speech-helper)
  install(TARGETS zembra-speech-helper RUNTIME DESTINATION ${ZB_INSTALL_PRIVATEDIR})
endif()
foreach(tool zembra-say zembra-quiva zembra-mbrola-program)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The generated data: exactly the files of the data root's list.
if(ZB_VOICE_DATA)
  install(CODE "set(ROOT \"${ZB_DATA_ROOT}\")
                set(DESTINATION \"${ZB_INSTALL_GAMEDATADIR}\")
                include(\"${CMAKE_SOURCE_DIR}/cmake/InstallDataFiles.cmake\")")
endif()

# The desktop entry, the AppStream metadata, the manual pages, the README,
# the copyright and the changelog. Debian wants the manual page and the
# changelog compressed; gzip -n keeps the package reproducible.
set(ZB_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(ZB_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${ZB_PACKAGING_OUT})
set(ZB_TOOL_MANUALS zembra-say.1 zembra-quiva.1 zembra-mbrola.1)
foreach(file valdorim.6 ${ZB_TOOL_MANUALS} changelog)
  add_custom_command(OUTPUT ${ZB_PACKAGING_OUT}/${file}.gz
    COMMAND gzip -9 -n -c ${ZB_PACKAGING}/${file} > ${ZB_PACKAGING_OUT}/${file}.gz
    DEPENDS ${ZB_PACKAGING}/${file})
  list(APPEND ZB_PACKAGING_FILES ${ZB_PACKAGING_OUT}/${file}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${ZB_PACKAGING_FILES})

install(FILES ${ZB_PACKAGING}/valdorim.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZB_PACKAGING}/org.valdorim.Valdorim.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZB_PACKAGING_OUT}/valdorim.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(manual ${ZB_TOOL_MANUALS})
  install(FILES ${ZB_PACKAGING_OUT}/${manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${ZB_PACKAGING}/copyright ${ZB_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/valdorim)
