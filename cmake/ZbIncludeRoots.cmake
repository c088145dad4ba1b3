# zb_give_include_roots(): gives every target of the tree its own include
# directories, so that a target sees only the headers of the libraries it
# links and of the folders whose sources it compiles. Called once, after
# every folder is added, so a new folder or target needs no line of its own.
#
# Headers keep their names by folder ("console/console.h", "platform/sdl/
# sdl_platform.h"). Every folder that defines a library or a program is an
# include root: build/include/<folder with dots>/<folder>/ holds links to
# that folder's headers and to its subfolders that are no root of their own,
# so linking zb_platform shows platform/*.h but not platform/sdl/*.h, which
# belong to zb_platform_sdl. The libraries of one folder share its root. A
# library gives its root to whoever links it (PUBLIC); a program keeps its
# own to itself.

set(ZB_INCLUDE_ROOT_DIR ${CMAKE_BINARY_DIR}/include)

# Every target defined in `dir` and below.
function(_zb_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    _zb_targets_below(${child} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_zb_is_compiled target out)
  get_target_property(type ${target} TYPE)
  if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Links `source`'s entries into `mirror`, leaving out the folders in `roots`
# (each shows in its own root) and descending into a folder that holds one.
function(_zb_mirror source mirror roots)
  file(MAKE_DIRECTORY ${mirror})
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${source}/*)
  foreach(entry IN LISTS entries)
    get_filename_component(name ${entry} NAME)
    if(entry IN_LIST roots)
      continue()
    endif()
    set(holds_root FALSE)
    if(IS_DIRECTORY ${entry})
      foreach(root IN LISTS roots)
        string(FIND "${root}/" "${entry}/" at)
        if(at EQUAL 0)
          set(holds_root TRUE)
        endif()
      endforeach()
    endif()
    if(holds_root)
      _zb_mirror(${entry} ${mirror}/${name} "${roots}")
    elseif(IS_DIRECTORY ${entry} OR name MATCHES "\\.(h|hpp|inc)$")
      file(CREATE_LINK ${entry} ${mirror}/${name} SYMBOLIC)
    endif()
  endforeach()
endfunction()

function(_zb_root_include_dir folder out)
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${folder})
  string(REPLACE "/" "." name "${relative}")
  set(${out} ${ZB_INCLUDE_ROOT_DIR}/${name} PARENT_SCOPE)
endfunction()

# The root a source file belongs to: the nearest folder above it that is one.
function(_zb_root_of file roots out)
  get_filename_component(folder ${file} DIRECTORY)
  while(NOT folder IN_LIST roots)
    string(LENGTH "${CMAKE_SOURCE_DIR}" top)
    string(LENGTH "${folder}" length)
    if(length LESS_EQUAL top)
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
    get_filename_component(folder ${folder} DIRECTORY)
  endwhile()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

function(zb_give_include_roots)
  _zb_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(roots "")
  set(compiled "")
  foreach(target IN LISTS targets)
    _zb_is_compiled(${target} is_compiled)
    if(is_compiled)
      get_target_property(folder ${target} SOURCE_DIR)
      list(APPEND roots ${folder})
      list(APPEND compiled ${target})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES roots)
  list(REMOVE_ITEM roots ${CMAKE_SOURCE_DIR})

  # Made afresh at each configuration: a folder that became a root of its
  # own must leave its parent's root.
  file(REMOVE_RECURSE ${ZB_INCLUDE_ROOT_DIR})
  foreach(root IN LISTS roots)
    _zb_root_include_dir(${root} include_dir)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${root})
    _zb_mirror(${root} ${include_dir}/${relative} "${roots}")
  endforeach()

  foreach(target IN LISTS compiled)
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(type ${target} TYPE)
    if(NOT folder IN_LIST roots)
      continue()
    endif()
    _zb_root_include_dir(${folder} own)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_include_directories(${target} INTERFACE ${own})
      continue()
    elseif(type MATCHES "^(STATIC|SHARED|OBJECT)_LIBRARY$")
      target_include_directories(${target} PUBLIC ${own})
    else()
      target_include_directories(${target} PRIVATE ${own})
    endif()
    # A target that compiles another folder's sources sees that folder's
    # headers too, as those sources include them.
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
      _zb_root_of(${path} "${roots}" root)
      if(root AND NOT root STREQUAL folder)
        _zb_root_include_dir(${root} other)
        target_include_directories(${target} PRIVATE ${other})
      endif()
    endforeach()
  endforeach()
endfunction()
