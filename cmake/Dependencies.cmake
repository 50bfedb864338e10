# Every third-party library, found once, as imported targets. Only Debian packages
# installed by scripts/setup are used.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(Boost 1.81 REQUIRED CONFIG COMPONENTS headers)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(fmt REQUIRED)
find_package(simdjson REQUIRED)
find_package(date REQUIRED)
find_package(Protobuf REQUIRED)
find_package(Freetype REQUIRED)
find_package(OpenGL REQUIRED)
find_package(SDL2 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(YAML REQUIRED IMPORTED_TARGET yaml-0.1)
pkg_check_modules(SECP256K1 REQUIRED IMPORTED_TARGET libsecp256k1)
pkg_check_modules(CRYPTOPP REQUIRED IMPORTED_TARGET libcrypto++)
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswresample)

# msgpuck ships a header and a static library without a pkg-config file.
find_path(MSGPUCK_INCLUDE_DIR msgpuck.h REQUIRED)
find_library(MSGPUCK_LIBRARY NAMES libmsgpuck.a msgpuck REQUIRED)
add_library(vantrell_msgpuck INTERFACE)
target_include_directories(vantrell_msgpuck SYSTEM INTERFACE ${MSGPUCK_INCLUDE_DIR})
target_link_libraries(vantrell_msgpuck INTERFACE ${MSGPUCK_LIBRARY})
add_library(vantrell::msgpuck ALIAS vantrell_msgpuck)

# Asio and Beast are compiled once (separate compilation) in vantrell_asio; every target
# that includes them links it, so the definitions below stay the same everywhere.
add_library(vantrell_asio_options INTERFACE)
target_compile_definitions(vantrell_asio_options INTERFACE
  BOOST_ASIO_SEPARATE_COMPILATION
  BOOST_BEAST_SEPARATE_COMPILATION
  BOOST_ASIO_NO_DEPRECATED)
target_link_libraries(vantrell_asio_options INTERFACE Boost::headers OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
