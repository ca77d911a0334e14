# The browser build links the static WebAssembly libraries that tools/web/build_deps.sh
# put into RAILSKETCH_WEB_PREFIX, under the target names the desktop build gets from
# Debian's packages, so the engine's CMake stays the same for both.
set(RAILSKETCH_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
    "Prefix with the libraries built by tools/web/build_deps.sh")
set(web_prefix "${RAILSKETCH_WEB_PREFIX}")
if(NOT EXISTS "${web_prefix}/.complete")
  message(FATAL_ERROR "No web libraries in ${web_prefix}: run tools/web/build_deps.sh first")
endif()

function(railsketch_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
  endif()
  if(ARG_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
  endif()
endfunction()

# Headers before emscripten's own: its sysroot carries an SDL 1 <SDL.h>.
include_directories(BEFORE "${web_prefix}/include/SDL2")
# libc++ 13 has no <coroutine>; the prefix holds libc++ 14's.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-isystem${web_prefix}/shim> -fexceptions)
# A routine resuming the next one is a tail call: clang needs WebAssembly's tail calls
# for it (every current browser has them).
add_compile_options(-mtail-call)
add_link_options(-fexceptions -mtail-call)

railsketch_web_library(Threads::Threads)
railsketch_web_library(SDL2::SDL2 INCLUDES "${web_prefix}/include/SDL2" LIBS "${web_prefix}/lib/libSDL2.a")
railsketch_web_library(SDL2_mixer::SDL2_mixer INCLUDES "${web_prefix}/include/SDL2"
  LIBS "${web_prefix}/lib/libSDL2_mixer.a;SDL2::SDL2")
# WebGL 2 is GLES 3; emscripten provides the GL and EGL entry points itself.
railsketch_web_library(PkgConfig::GLES)
railsketch_web_library(OpenGL::EGL)
railsketch_web_library(PkgConfig::STB INCLUDES "${web_prefix}/include/stb" LIBS "${web_prefix}/lib/libstb.a")
railsketch_web_library(SQLite::SQLite3 INCLUDES "${web_prefix}/include" LIBS "${web_prefix}/lib/libsqlite3.a")
railsketch_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_prefix}/include")
railsketch_web_library(glm::glm INCLUDES "${web_prefix}/include")
set(BULLET_FOUND TRUE)
set(BULLET_INCLUDE_DIRS "${web_prefix}/include/bullet")
set(BULLET_LIBRARIES
  "${web_prefix}/lib/libBulletDynamics.a;${web_prefix}/lib/libBulletCollision.a;${web_prefix}/lib/libLinearMath.a")
