# The libraries of the browser build, under the names the desktop build finds them by. The compiled
# ones come from scripts/web/deps.sh's prefixes (CMAKE_PREFIX_PATH); the header-only ones are Debian's
# own headers, seen through a folder that holds just them, since the rest of /usr/include is the
# desktop's.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include)
set(web_headers ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(header glm nlohmann CLI fmt stb)
  file(CREATE_LINK /usr/include/${header} ${web_headers}/${header} SYMBOLIC)
endforeach()

function(finwhirl_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE ${web_headers})
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()

finwhirl_web_target(glm::glm)
finwhirl_web_target(nlohmann_json::nlohmann_json)
finwhirl_web_target(CLI11::CLI11)
# fmt as headers alone: its compiled part comes with them.
finwhirl_web_target(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)

find_package(SQLite3 REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
# The libraries are static here; the desktop's names stand for them.
foreach(library SDL2::SDL2 SDL2_mixer::SDL2_mixer)
  if(NOT TARGET ${library})
    add_library(${library} ALIAS ${library}-static)
  endif()
endforeach()
find_package(SDL2_ttf CONFIG REQUIRED)
# SDL2_image reads PNG with its own stb_image here, though its package file still asks for libpng.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED)
finwhirl_web_target(PkgConfig::SDL_PICTURES SDL2_ttf::SDL2_ttf-static SDL2_image::SDL2_image-static)
find_package(Freetype REQUIRED)
target_link_libraries(PkgConfig::SDL_PICTURES INTERFACE Freetype::Freetype)
find_path(BULLET_INCLUDE_DIR btBulletDynamicsCommon.h PATH_SUFFIXES bullet REQUIRED)
foreach(part BulletDynamics BulletCollision LinearMath)
  find_library(BULLET_${part} ${part} REQUIRED)
  list(APPEND bullet_libraries ${BULLET_${part}})
endforeach()
add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::BULLET INTERFACE ${BULLET_INCLUDE_DIR})
target_link_libraries(PkgConfig::BULLET INTERFACE ${bullet_libraries})
# The renderer's GL calls are WebGL 2's: nothing to load.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
