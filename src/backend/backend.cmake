# Device libraries of the backend, included by src/CMakeLists.txt.
include(${CMAKE_CURRENT_LIST_DIR}/al/al.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/gl/gl.cmake)
