# Fails, naming file and line, when a public header of the library includes a Cairo, Qt, Eigen
# or CLI11 header, or the platform's internal Cairo backend: those stay behind the library's
# own interfaces. Headers under platform/cairo/ belong to that backend and are not public.
#   cmake -DROOT=<source directory> -P public_headers.cmake
set(folders platform support chemdata formula ctab depict display)
set(forbidden
    "^[ \t]*#[ \t]*include[ \t]*[<\"](cairo|Q[A-Za-z]|Eigen/|eigen3/|unsupported/Eigen|CLI/|platform/cairo/)")

set(offences "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE headers "${ROOT}/${folder}/*.h")
  list(FILTER headers EXCLUDE REGEX "/platform/cairo/")
  foreach(header IN LISTS headers)
    file(STRINGS "${header}" lines REGEX "${forbidden}")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name "${ROOT}" "${header}")
      string(APPEND offences "\n  ${name}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(offences)
  message(FATAL_ERROR "public headers include a third-party or backend header:${offences}")
endif()
