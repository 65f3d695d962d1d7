# The libraries the browser edition uses from Debian's headers alone: fmt
# (header-only), CLI11, Boost and Eigen.  Their packages' CMake files describe
# the machine's own binaries, which a WebAssembly build cannot link, so the
# find_package calls of the tree are answered here with header-only targets;
# the headers are reached through one folder of links, so that no other
# header of /usr/include can shadow Emscripten's own C library.

function(testetau_header_folder folder)
  set(links ${CMAKE_BINARY_DIR}/debian_headers)
  file(MAKE_DIRECTORY ${links})
  foreach(pair fmt=/usr/include/fmt boost=/usr/include/boost CLI=/usr/include/CLI Eigen=/usr/include/eigen3/Eigen)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 target)
    if(NOT EXISTS ${target})
      message(FATAL_ERROR "${target} is missing: install the Debian packages scripts/common.sh lists")
    endif()
    if(NOT EXISTS ${links}/${name})
      file(CREATE_LINK ${target} ${links}/${name} SYMBOLIC)
    endif()
  endforeach()
  set(${folder} ${links} PARENT_SCOPE)
endfunction()

function(testetau_header_target name)
  if(NOT TARGET ${name})
    testetau_header_folder(folder)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${folder})
  endif()
endfunction()

macro(testetau_provide_headers method package)
  if("${package}" STREQUAL "fmt")
    testetau_header_target(fmt::fmt)
    set_property(TARGET fmt::fmt PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
    set(fmt_FOUND TRUE)
  elseif("${package}" STREQUAL "CLI11")
    testetau_header_target(CLI11::CLI11)
    set(CLI11_FOUND TRUE)
  elseif("${package}" STREQUAL "Boost")
    testetau_header_target(Boost::headers)
    set(Boost_FOUND TRUE)
  elseif("${package}" STREQUAL "Eigen3")
    testetau_header_target(Eigen3::Eigen)
    set(Eigen3_FOUND TRUE)
  else()
    find_package(${package} ${ARGN} BYPASS_PROVIDER)
  endif()
endmacro()

cmake_language(SET_DEPENDENCY_PROVIDER testetau_provide_headers SUPPORTED_METHODS FIND_PACKAGE)
