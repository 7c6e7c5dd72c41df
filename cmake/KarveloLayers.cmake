# Each folder of code is a library that sees only the headers of what it
# links. Sources keep writing "folder/File.h": a library's include path holds,
# in the build folder, a tree per library it may use with that folder's
# public headers linked into it, so that an include of anything else fails
# to compile.

# The core's layers, lowest first: a layer links only layers before it. The
# core knows neither Qt nor GL; the renderer knows GL, never Qt.
set(KARVELO_LAYERS karvelo_base karvelo_archive karvelo_textures karvelo_model karvelo_load
    karvelo_export karvelo_pack karvelo_render)

# karvelo_headers(TARGET FOLDER [PUBLIC HEADER...]): the headers of FOLDER
# for TARGET's sources, and the PUBLIC ones for whoever links TARGET (every
# header when none are named). TARGET_internals adds the private headers, for
# the tests and fuzz targets that look inside.
function(karvelo_headers target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PUBLIC")
  set(tree ${PROJECT_BINARY_DIR}/headers/${folder})
  set(source ${PROJECT_SOURCE_DIR}/${folder})
  karvelo_headers_link(${source} ${tree}/all/${folder})
  if(arg_PUBLIC)
    file(GLOB stale LIST_DIRECTORIES false ${tree}/public/${folder}/*)
    if(stale)
      file(REMOVE ${stale})
    endif()
    foreach(header IN LISTS arg_PUBLIC)
      if(NOT EXISTS ${source}/${header})
        message(FATAL_ERROR "${folder}/${header}, named public, does not exist")
      endif()
      karvelo_headers_link(${source}/${header} ${tree}/public/${folder}/${header})
    endforeach()
    target_include_directories(${target} PUBLIC ${tree}/public PRIVATE ${tree}/all)
  else()
    target_include_directories(${target} PUBLIC ${tree}/all)
  endif()
  add_library(${target}_internals INTERFACE)
  target_include_directories(${target}_internals INTERFACE ${tree}/all)
  target_link_libraries(${target}_internals INTERFACE ${target})
endfunction()

# A link, or a copy where the file system takes none.
function(karvelo_headers_link source link)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} target)
    if(target STREQUAL source)
      return()
    endif()
  endif()
  get_filename_component(folder ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(REMOVE ${link})
  file(CREATE_LINK ${source} ${link} SYMBOLIC COPY_ON_ERROR)
endfunction()

# The layer check: no layer links a layer above it or its own, nor Qt, and
# only the renderer links GL. Run once every library is declared.
function(karvelo_check_layers)
  set(below "")
  foreach(layer IN LISTS KARVELO_LAYERS)
    get_target_property(direct ${layer} LINK_LIBRARIES)
    get_target_property(interface ${layer} INTERFACE_LINK_LIBRARIES)
    foreach(used IN LISTS direct interface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" used "${used}")
      string(REGEX REPLACE "_internals$" "" layer_used "${used}")
      if(layer_used IN_LIST KARVELO_LAYERS AND NOT layer_used IN_LIST below)
        message(FATAL_ERROR "${layer} links ${used}, which is not below it")
      endif()
      if(used MATCHES "^Qt6?::" OR (used MATCHES "^OpenGL::" AND NOT layer STREQUAL karvelo_render))
        message(FATAL_ERROR "${layer} links ${used}")
      endif()
    endforeach()
    list(APPEND below ${layer})
  endforeach()
endfunction()
