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

# The value of NAME in an .inf's [Defines] (BASE_NAME, FILE_GUID, ...), or
# an empty value when the .inf does not define it.
function(zelk_inf_define INF NAME OUT)
  zelk_edk2_section_entries(${INF} Defines ENTRIES)
  set(FOUND)
  foreach(ENTRY IN LISTS ENTRIES)
    if(ENTRY MATCHES "^${NAME} *= *(.*)$")
      set(FOUND "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${OUT} "${FOUND}" PARENT_SCOPE)
endfunction()

# The GUID names an .inf lists in SECTION (Protocols, Guids, Ppis), usage
# comments dropped.
function(zelk_inf_guid_names INF SECTION OUT)
  zelk_edk2_section_entries(${INF} ${SECTION} ENTRIES)
  set(FOUND)
  foreach(ENTRY IN LISTS ENTRIES)
    if(ENTRY MATCHES "^([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND FOUND ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${OUT} ${FOUND} PARENT_SCOPE)
endfunction()

# The C initializer of GUID NAME, as the first of the .dec files DECS that
# declares it in SECTION gives it ({ 0x..., 0x..., 0x..., { ... } }).
function(zelk_dec_guid_value NAME SECTION DECS OUT)
  foreach(DEC IN LISTS DECS)
    zelk_edk2_section_entries(${DEC} ${SECTION} ENTRIES)
    foreach(ENTRY IN LISTS ENTRIES)
      if(ENTRY MATCHES "^${NAME} *= *({.*})$")
        set(${OUT} "${CMAKE_MATCH_1}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  message(FATAL_ERROR "No .dec of ${DECS} declares ${NAME} in [${SECTION}]")
endfunction()

# A registry-format GUID (8e3b7a52-1c4d-4f0e-b96a-2d5c7f1e3a90) as a C
# initializer, as EDK II's build writes a module's FILE_GUID into AutoGen.c.
function(zelk_guid_initializer TEXT OUT)
  string(TOLOWER "${TEXT}" TEXT)
  string(REPEAT "[0-9a-f]" 4 X4)
  if(NOT TEXT MATCHES "^${X4}${X4}-${X4}-${X4}-${X4}-${X4}${X4}${X4}$")
    message(FATAL_ERROR "'${TEXT}' is no registry-format GUID")
  endif()
  string(REPLACE "-" "" HEX "${TEXT}")
  string(SUBSTRING "${HEX}" 0 8 DATA1)
  string(SUBSTRING "${HEX}" 8 4 DATA2)
  string(SUBSTRING "${HEX}" 12 4 DATA3)
  set(DATA4)
  foreach(AT RANGE 16 30 2)
    string(SUBSTRING "${HEX}" ${AT} 2 BYTE)
    list(APPEND DATA4 "0x${BYTE}")
  endforeach()
  list(JOIN DATA4 ", " DATA4)
  set(${OUT} "{ 0x${DATA1}, 0x${DATA2}, 0x${DATA3}, { ${DATA4} } }" PARENT_SCOPE)
endfunction()
