option(ORVANE_PCH "Precompile the common headers of each target" ON)

# Precompiles the headers nearly every file includes (Qt core types, QCoro, JSON):
# it roughly halves the build on a small machine.
function(orvane_precompile target)
  if(ORVANE_PCH)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/orvane_pch.h ${ARGN})
  endif()
endfunction()

# orvane_area(NAME GLOBS <patterns...> DEPS <targets...>)
# One library per area of the code base, from the files its globs find.
# An area without sources yet becomes an INTERFACE library so that the
# targets depending on it still configure.
function(orvane_area name)
  cmake_parse_arguments(A "" "" "GLOBS;DEPS" ${ARGN})
  set(sources "")
  foreach(pattern IN LISTS A_GLOBS)
    file(GLOB found CONFIGURE_DEPENDS ${pattern})
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
  set(has_cpp FALSE)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${sources})
    orvane_precompile(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()
