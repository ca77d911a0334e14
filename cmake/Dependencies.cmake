# Every library comes from Debian's packages; test.sh / play.sh install them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(GTest REQUIRED CONFIG)
find_package(benchmark REQUIRED CONFIG)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
# libstb.so holds the implementations: never define *_IMPLEMENTATION.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(Bullet REQUIRED)
# libimgui.a carries the SDL2 and OpenGL3 backends; its GL loader opens libGL itself.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
