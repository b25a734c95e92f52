# The driver module's AutoGen.c for the host programs, generated at configure
# time from the module's .inf as EDK II's build generates it: the module's
# FILE_GUID and BASE_NAME, its ENTRY_POINT, and the GUIDs that it and the
# MdePkg library instances list, with the values their packages' .dec files
# declare. The .inf stays the one statement of each; the rest of the file
# (the library constructor list) is the template's.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent

# The .dec files of an .inf's [Packages]: this package's from the checkout,
# every other one from the EDK II tree.
function(zelk_inf_package_decs INF OUT)
  zelk_edk2_section_entries(${INF} Packages PACKAGES)
  file(GLOB OWN_DEC ${ZELK_ROOT}/*.dec)
  get_filename_component(OWN_PACKAGE ${OWN_DEC} NAME_WE)
  set(FOUND)
  foreach(PACKAGE IN LISTS PACKAGES)
    if(PACKAGE MATCHES "^${OWN_PACKAGE}/(.*)$")
      list(APPEND FOUND ${ZELK_ROOT}/${CMAKE_MATCH_1})
    else()
      list(APPEND FOUND ${ZELK_EDK2_DIR}/${PACKAGE})
    endif()
  endforeach()
  set(${OUT} ${FOUND} PARENT_SCOPE)
endfunction()

# Writes OUTPUT from TEMPLATE for the DXE driver module of INF. The template
# names @ZELK_AUTOGEN_FILE_GUID@, @ZELK_AUTOGEN_BASE_NAME@,
# @ZELK_AUTOGEN_GUIDS@ and @ZELK_AUTOGEN_ENTRY_POINT@.
function(zelk_host_driver_autogen INF TEMPLATE OUTPUT)
  zelk_inf_define(${INF} FILE_GUID FILE_GUID)
  zelk_inf_define(${INF} BASE_NAME ZELK_AUTOGEN_BASE_NAME)
  zelk_inf_define(${INF} ENTRY_POINT ZELK_AUTOGEN_ENTRY_POINT)
  zelk_inf_define(${INF} UNLOAD_IMAGE UNLOAD_IMAGE)
  if(NOT FILE_GUID OR NOT ZELK_AUTOGEN_BASE_NAME OR NOT ZELK_AUTOGEN_ENTRY_POINT)
    message(FATAL_ERROR "${INF} lacks one of FILE_GUID, BASE_NAME and ENTRY_POINT")
  endif()
  # The template's unload list is empty and its unload image count 0.
  if(UNLOAD_IMAGE)
    message(FATAL_ERROR "${INF} names an UNLOAD_IMAGE, which the host AutoGen template does not call")
  endif()
  zelk_guid_initializer(${FILE_GUID} ZELK_AUTOGEN_FILE_GUID)

  # The module's GUIDs first, then its library instances', each defined once.
  get_property(LIBRARY_INFS GLOBAL PROPERTY ZELK_MDEPKG_LIBRARY_INFS)
  set(DEPENDS ${INF})
  set(DEFINED)
  set(ZELK_AUTOGEN_GUIDS)
  foreach(MODULE_INF IN ITEMS ${INF} LISTS LIBRARY_INFS)
    zelk_inf_package_decs(${MODULE_INF} DECS)
    list(APPEND DEPENDS ${MODULE_INF} ${DECS})
    foreach(SECTION IN ITEMS Guids Protocols Ppis)
      zelk_inf_guid_names(${MODULE_INF} ${SECTION} NAMES)
      foreach(NAME IN LISTS NAMES)
        if(NOT NAME IN_LIST DEFINED)
          list(APPEND DEFINED ${NAME})
          zelk_dec_guid_value(${NAME} ${SECTION} "${DECS}" VALUE)
          string(APPEND ZELK_AUTOGEN_GUIDS "EFI_GUID  ${NAME} = ${VALUE};\n")
        endif()
      endforeach()
    endforeach()
  endforeach()

  configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
  # Configuring runs again when the .inf or a .dec it reads changes.
  list(REMOVE_DUPLICATES DEPENDS)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DEPENDS})
endfunction()
