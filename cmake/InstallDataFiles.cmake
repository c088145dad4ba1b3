# Run at install time (install(CODE)) with ROOT (the build tree's data root)
# and DESTINATION (relative to the prefix): copies the files the data list
# names, and the list, into the installed data folder. file(INSTALL) adds
# $DESTDIR itself.
set(list ${ROOT}/valdorim-data.list)
if(NOT EXISTS ${list})
  message(FATAL_ERROR "${list} is missing: build the data first (the program target)")
endif()
file(STRINGS ${list} lines)
set(target "${CMAKE_INSTALL_PREFIX}/${DESTINATION}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9]+ " "" file "${line}")
  get_filename_component(folder "${file}" DIRECTORY)
  file(INSTALL DESTINATION "${target}/${folder}" TYPE FILE FILES "${ROOT}/${file}")
endforeach()
file(INSTALL DESTINATION "${target}" TYPE FILE FILES ${list})
