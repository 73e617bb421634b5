# The layers of the program and the arrows between them.
#
#   app        the program          sees every layer
#   content    authored content     sees engine, game, content
#   game       the game itself      sees engine, game
#   platform   operating system     sees engine, platform   (platform/linux, platform/desktop)
#   engine     our small engine     sees engine
#
# Includes are written from the source root ("engine/core/World.h"), so one include folder for
# everyone would let any layer reach any other. Instead each layer compiles against a staging
# folder in the build tree that holds only the source folders it may see: an upward include is a
# missing file, and the build fails where the arrow is broken. Layer libraries give their users
# no include folder of their own; whoever sees everything (the program, tests, benchmarks, fuzz
# targets) links ringfire_source_root.
#
# A staging folder is a tree of real folders holding one link per source file, and a layer's
# sources are compiled through it too. Were the folders themselves links, the system would
# follow ".." out of a linked folder into the source tree, so "../../game/core/Sys.h" from an
# engine file, or <engine/../game/core/Sys.h>, would build; through real folders they name a
# file that is not there. Only a climb out of the staging folder altogether (<../game/...>, or
# enough ../ to leave the build tree) still reaches a file, which tools/check_layers.py refuses.
#
# The compiler only sees headers that some source file of the layer includes, and the game is
# one library, so tools/check_layers.py checks every #include line against the same arrows, and
# against the rules inside the game, as a test.

set(RINGFIRE_STAGING_DIR ${CMAKE_BINARY_DIR}/layers)

# Every file below a source folder, relative to the source root. Globbed with CONFIGURE_DEPENDS,
# so a new or removed file (a header as much as a .cpp) gets its link at the next build.
function(ringfire_folder_files folder out)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/${folder}/*)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Makes the staging folder of `layer` hold links to exactly the files of the source folders
# named after it, in real folders of the same names.
function(ringfire_staging_folder layer)
  set(dir ${RINGFIRE_STAGING_DIR}/${layer})
  file(MAKE_DIRECTORY ${dir})
  # A build folder made before the staging folders held real folders has links to whole source
  # folders here; removing a link never touches what it points to.
  file(GLOB old_entries ${dir}/*)
  foreach(entry ${old_entries})
    if(IS_SYMLINK ${entry})
      file(REMOVE ${entry})
    endif()
  endforeach()
  set(wanted "")
  foreach(folder ${ARGN})
    ringfire_folder_files(${folder} files)
    foreach(file ${files})
      list(APPEND wanted ${dir}/${file})
      if(NOT IS_SYMLINK ${dir}/${file})
        get_filename_component(parent ${dir}/${file} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${file} ${dir}/${file} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
  # Links to files that are gone, or to folders this layer may no longer see.
  file(GLOB_RECURSE present LIST_DIRECTORIES false ${dir}/*)
  foreach(link ${present})
    if(IS_SYMLINK ${link} AND NOT link IN_LIST wanted)
      file(REMOVE ${link})
    endif()
  endforeach()
endfunction()

ringfire_staging_folder(engine engine)
ringfire_staging_folder(game engine game)
ringfire_staging_folder(content engine game content)
ringfire_staging_folder(platform engine platform)

add_library(ringfire_source_root INTERFACE)
target_include_directories(ringfire_source_root INTERFACE ${PROJECT_SOURCE_DIR})

# The .cpp files below source folder `dir` as the staging folder of `layer` holds them, so that
# the compiler reads their quoted includes from inside the staging folder.
function(ringfire_staged_sources layer dir out)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(TRANSFORM srcs PREPEND ${RINGFIRE_STAGING_DIR}/${layer}/)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# One static library of `layer` from every .cpp below `dir` (adding a behaviour never means
# editing a CMake file), compiled through the layer's staging folder and linked PUBLIC to LINKS.
function(ringfire_layer name layer dir)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "LINKS")
  ringfire_staged_sources(${layer} ${dir} srcs)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PRIVATE ${RINGFIRE_STAGING_DIR}/${layer})
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
  else()
    add_library(${name} INTERFACE)  # a layer with no sources yet
    target_link_libraries(${name} INTERFACE ${arg_LINKS})
  endif()
endfunction()
