# Readers of EDK II's .inf and .dec files, so that each module's sources and
# each package's include folders are listed once, where EDK II's build reads
# them.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent

# The entries of an .inf or .dec section for X64: SECTION itself, its
# .common and its .X64 form (e.g. [Sources], [Sources.X64]), comments dropped.
function(zelk_edk2_section_entries FILE SECTION OUT)
  file(STRINGS ${FILE} LINES)
  string(TOLOWER "${SECTION}" SECTION)
  set(INSIDE FALSE)
  set(FOUND)
  foreach(LINE IN LISTS LINES)
    string(REGEX REPLACE "#.*" "" LINE "${LINE}")
    string(STRIP "${LINE}" LINE)
    if(LINE MATCHES "^\\[(.*)\\]$")
      string(TOLOWER "${CMAKE_MATCH_1}" NAMES)
      set(INSIDE FALSE)
      if(NAMES MATCHES "(^|,) *${SECTION}(\\.common|\\.x64)? *(,|$)")
        set(INSIDE TRUE)
      endif()
    elseif(INSIDE AND NOT LINE STREQUAL "")
      list(APPEND FOUND "${LINE}")
    endif()
  endforeach()
  set(${OUT} ${FOUND} PARENT_SCOPE)
endfunction()

# The C and C++ files that an .inf lists for X64 with the GCC family (or for
# every family); headers and assembly are left to the tool chain that builds
# firmware.
function(zelk_inf_sources INF OUT)
  zelk_edk2_section_entries(${INF} Sources ENTRIES)
  get_filename_component(DIR ${INF} DIRECTORY)
  set(FOUND)
  foreach(ENTRY IN LISTS ENTRIES)
    if(ENTRY MATCHES "^([^| ]+) *(\\| *([A-Za-z]+))?")
      set(FILE "${CMAKE_MATCH_1}")
      set(FAMILY "${CMAKE_MATCH_3}")
      if(FILE MATCHES "\\.(c|cpp)$" AND (FAMILY STREQUAL "" OR FAMILY STREQUAL "GCC"))
        list(APPEND FOUND ${DIR}/${FILE})
      endif()
    endif()
  endforeach()
  if(NOT FOUND)
    message(FATAL_ERROR "${INF} lists no C source for X64")
  endif()
  set(${OUT} ${FOUND} PARENT_SCOPE)
endfunction()
