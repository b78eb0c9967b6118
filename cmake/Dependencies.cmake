# System libraries, all from Debian packages installed by scripts/setup.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED)
find_package(SDL2 REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PostgreSQL REQUIRED)
# Boost.Beast and Boost.Asio (header only) carry the HTTP server's event loop.
find_package(Boost 1.74 REQUIRED)
# ICU finds where a line of text may wrap (Japanese between phrases).
find_package(ICU REQUIRED COMPONENTS uc data)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb REQUIRED)
# Debian ships cpp-httplib as a header plus a compiled library; its defines must match that build, so
# everything takes it through pkg-config.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)

add_library(mowrace_stb INTERFACE)
target_include_directories(mowrace_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
add_library(mowrace_httplib INTERFACE)
target_link_libraries(mowrace_httplib INTERFACE PkgConfig::CPP_HTTPLIB Threads::Threads)

if(MOWRACE_TESTS OR MOWRACE_BENCH)
  find_package(GTest REQUIRED)
endif()
if(MOWRACE_BENCH)
  find_package(benchmark REQUIRED)
endif()
