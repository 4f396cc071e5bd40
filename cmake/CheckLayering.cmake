# cmake -DZM_SOURCE_DIR=<root> -P CheckLayering.cmake: fails, listing them, on includes that break
# the layering rule of LayerRule.cmake.
include("${CMAKE_CURRENT_LIST_DIR}/LayerRule.cmake")
zm_check_includes("${ZM_SOURCE_DIR}" breaks)
if(breaks)
  list(JOIN breaks "\n  " text)
  message(FATAL_ERROR "Includes across programs or deliverables:\n  ${text}")
endif()
message(STATUS "Every include stands on its own folder, platform/ or interfaces/")
