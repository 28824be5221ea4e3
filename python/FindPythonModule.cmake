# Finds Debian's Python 3 and pybind11 for the Python module; sets CHEMDESK_PYTHON_FOUND. The
# module is a shared object that links the static library, so the library is then compiled
# position-independent.
# Debian's interpreter is the one whose dask, pandas and pytest the module is used with; a
# pyenv or venv interpreter earlier on PATH would be found first otherwise.
if(NOT DEFINED Python_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The Python interpreter of the module")
endif()
set(PYBIND11_FINDPYTHON ON)
find_package(Python COMPONENTS Interpreter Development.Module QUIET)
if(Python_FOUND)
  find_package(pybind11 CONFIG QUIET)
endif()
if(Python_FOUND AND pybind11_FOUND)
  set(CHEMDESK_PYTHON_FOUND ON)
  set_target_properties(chemdesk PROPERTIES POSITION_INDEPENDENT_CODE ON)
else()
  set(CHEMDESK_PYTHON_FOUND OFF)
  message(STATUS "Python 3 development files or pybind11 not found: the Python module is not built")
endif()
