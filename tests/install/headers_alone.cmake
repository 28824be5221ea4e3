# Compiles a one-line program for each installed header that includes just that header, with the
# install's include directory as the only one beyond the compiler's own: what a host program
# sees. Fails, naming the header, when one does not compile (it includes a header that is not
# installed, or misses an include of its own, or warns) or when it pulls in a header of the
# library's private dependencies (Cairo, libpng, Eigen, Qt) from the system directories.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<dir> -DCXX=<compiler> -DWORK=<dir> -P headers_alone.cmake
#     installs the headers component of the build into PREFIX (emptied first) and checks it;
#   cmake -DINCLUDE_DIR=<dir> -DCXX=<compiler> -DWORK=<dir> -P headers_alone.cmake
#     checks a given tree. WORK receives the test programs.
if(DEFINED BUILD_DIR)
  file(REMOVE_RECURSE "${PREFIX}")
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                          --component headers
                  RESULT_VARIABLE failed OUTPUT_QUIET)
  if(failed)
    message(FATAL_ERROR "installing the headers into ${PREFIX} failed")
  endif()
  set(INCLUDE_DIR "${PREFIX}/include/chemdesk")
endif()

set(private_dependency "/(cairo|libpng[0-9]*|png|pngconf|eigen3|qt6|Qt[A-Za-z]*)(/|\\.h)")
set(work "${WORK}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

set(offences "")
foreach(required chemdata/BEX_CData.h formula/BEX_cform.h ctab/BEX_cstruct.h
                 display/BEX_ChemGrph.h)
  if(NOT EXISTS "${INCLUDE_DIR}/${required}")
    string(APPEND offences "\n  ${required}: not installed")
  endif()
endforeach()

file(GLOB_RECURSE headers RELATIVE "${INCLUDE_DIR}" "${INCLUDE_DIR}/*.h")
list(SORT headers)
foreach(header IN LISTS headers)
  string(MAKE_C_IDENTIFIER "${header}" stem)
  file(WRITE "${work}/${stem}.cpp" "#include \"${header}\"\n")
  execute_process(
    COMMAND ${CXX} -std=c++20 -Wall -Wextra -Wpedantic -Werror -fsyntax-only -MD -MF ${stem}.d
            -I "${INCLUDE_DIR}" ${stem}.cpp
    WORKING_DIRECTORY "${work}" RESULT_VARIABLE failed ERROR_VARIABLE diagnostics)
  if(failed)
    string(REGEX MATCH "[^\n]*error[^\n]*" first_error "${diagnostics}")
    string(APPEND offences "\n  ${header}: does not compile alone: ${first_error}")
    continue()
  endif()
  file(READ "${work}/${stem}.d" dependencies)
  string(REGEX MATCH "[^ \\\n]*${private_dependency}[^ \\\n]*" leaked "${dependencies}")
  if(leaked)
    string(APPEND offences "\n  ${header}: pulls in ${leaked}")
  endif()
endforeach()

if(offences)
  message(FATAL_ERROR "installed headers that a host program cannot use as they are:${offences}")
endif()
