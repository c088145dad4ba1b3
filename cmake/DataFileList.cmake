# cmake -DROOT=<data root> -P DataFileList.cmake
# Writes <data root>/valdorim-data.list: "<size> <relative path>" for every
# file of the data (ZEMBRA.INI, som/, quiva/, mbrola/), leaving out what the
# build keeps in the same folders. The program checks its data against this
# list at start-up, and the install copies exactly the files it names.
file(GLOB_RECURSE files RELATIVE ${ROOT} LIST_DIRECTORIES false
     ${ROOT}/ZEMBRA.INI ${ROOT}/som/* ${ROOT}/quiva/* ${ROOT}/mbrola/*)
list(FILTER files EXCLUDE REGEX "(^|/)CMakeFiles/|\\.cmake$")
list(SORT files)
set(text "")
foreach(file IN LISTS files)
  file(SIZE ${ROOT}/${file} size)
  string(APPEND text "${size} ${file}\n")
endforeach()
# Rewritten only when it changes, so an unchanged build installs nothing new.
file(WRITE ${ROOT}/valdorim-data.list.new "${text}")
file(COPY_FILE ${ROOT}/valdorim-data.list.new ${ROOT}/valdorim-data.list ONLY_IF_DIFFERENT)
file(REMOVE ${ROOT}/valdorim-data.list.new)
