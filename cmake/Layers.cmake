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
# folder in the build tree that holds links only to the source folders it may see: an upward
# include is a missing file, and the build fails where the arrow is broken. Layer libraries give
# their users no include folder of their own; whoever sees everything (the program, tests,
# benchmarks, fuzz targets) links ringfire_source_root.
#
# The compiler only sees headers that some source file of the layer includes, and the game is
# one library, so tools/check_layers.py checks every #include line against the same arrows, and
# against the rules inside the game, as a test.

set(RINGFIRE_STAGING_DIR ${CMAKE_BINARY_DIR}/layers)

# Makes the staging folder of `layer` hold links to exactly the source folders named after it.
function(ringfire_staging_folder layer)
  set(dir ${RINGFIRE_STAGING_DIR}/${layer})
  file(MAKE_DIRECTORY ${dir})
  # Only links live here; removing one never touches the source folder it points to.
  file(GLOB old_links ${dir}/*)
  foreach(link ${old_links})
    if(IS_SYMLINK ${link})
      file(REMOVE ${link})
    endif()
  endforeach()
  foreach(folder ${ARGN})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
  endforeach()
endfunction()

ringfire_staging_folder(engine engine)
ringfire_staging_folder(game engine game)
ringfire_staging_folder(content engine game content)
ringfire_staging_folder(platform engine platform)

add_library(ringfire_source_root INTERFACE)
target_include_directories(ringfire_source_root INTERFACE ${PROJECT_SOURCE_DIR})

# One static library of `layer` from every .cpp below `dir` (adding a behaviour never means
# editing a CMake file), compiled against the layer's staging folder and linked PUBLIC to LINKS.
function(ringfire_layer name layer dir)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "LINKS")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PRIVATE ${RINGFIRE_STAGING_DIR}/${layer})
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
  else()
    add_library(${name} INTERFACE)  # a layer with no sources yet
    target_link_libraries(${name} INTERFACE ${arg_LINKS})
  endif()
endfunction()
