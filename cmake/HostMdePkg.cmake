# The host builds compile the driver against real MdePkg: MdePkg's headers and
# MdePkg's own library instances from an EDK II tree, each library's sources
# read from its .inf, as EDK II's host-based unit tests build them. What EDK II
# has no host form of is ours (HostBackEnd/): the boot-services fake, the
# capture of the debug output (a SerialPortLib instance) and the AutoGen parts
# (cmake/HostAutoGen.cmake generates the driver's from its .inf).
#
# ZELK_EDK2_DIR names the tree; without it, configuring runs
# Scripts/obtain-edk2.sh ZELK_EDK2_SUITE (trixie, the newer pinned release, by
# default; the host-*-bookworm presets take the older one) and takes its
# tree.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent

set(ZELK_EDK2_SUITE trixie CACHE STRING "Pinned EDK II release that Scripts/obtain-edk2.sh gives when ZELK_EDK2_DIR is empty")
set(ZELK_EDK2_DIR "" CACHE PATH "EDK II tree whose MdePkg the host builds compile against (default: the ZELK_EDK2_SUITE tree of Scripts/obtain-edk2.sh)")
if(NOT ZELK_EDK2_DIR)
  # The obtained tree is remembered per suite and obtained again when the
  # suite changes or the tree is gone.
  if(NOT ZELK_EDK2_OBTAINED_SUITE STREQUAL ZELK_EDK2_SUITE OR NOT EXISTS "${ZELK_EDK2_OBTAINED_DIR}/MdePkg/MdePkg.dec")
    message(STATUS "Obtaining EDK II (${ZELK_EDK2_SUITE}) for the host builds: Scripts/obtain-edk2.sh ${ZELK_EDK2_SUITE}")
    execute_process(
      COMMAND ${ZELK_ROOT}/Scripts/obtain-edk2.sh ${ZELK_EDK2_SUITE}
      OUTPUT_VARIABLE ZELK_EDK2_LINE
      RESULT_VARIABLE ZELK_EDK2_RESULT
    )
    # One line: SUITE VERSION TREE_PATH
    if(NOT ZELK_EDK2_RESULT EQUAL 0 OR NOT ZELK_EDK2_LINE MATCHES "^[^ ]+ [^ ]+ ([^\n]+)")
      message(FATAL_ERROR "Scripts/obtain-edk2.sh gave no EDK II tree; pass -DZELK_EDK2_DIR=TREE instead")
    endif()
    set(ZELK_EDK2_OBTAINED_DIR "${CMAKE_MATCH_1}" CACHE INTERNAL "The tree Scripts/obtain-edk2.sh gave")
    set(ZELK_EDK2_OBTAINED_SUITE "${ZELK_EDK2_SUITE}" CACHE INTERNAL "The suite of ZELK_EDK2_OBTAINED_DIR")
  endif()
  # Seen by every folder of the build (zelk-defaults lists names from its headers).
  set(ZELK_EDK2_DIR "${ZELK_EDK2_OBTAINED_DIR}")
endif()
if(NOT EXISTS ${ZELK_EDK2_DIR}/MdePkg/MdePkg.dec)
  message(FATAL_ERROR "ZELK_EDK2_DIR=${ZELK_EDK2_DIR} holds no MdePkg/MdePkg.dec")
endif()
message(STATUS "Host builds compile against MdePkg of ${ZELK_EDK2_DIR}")

set(ZELK_MDEPKG ${ZELK_EDK2_DIR}/MdePkg)

# Everything on the host that includes an EDK II header: the package's and
# MdePkg's include folders (MdePkg.dec's [Includes] for X64), and EFIAPI as
# EDK II's GCC and CLANGDWARF X64 tool chains define it (the Microsoft calling
# convention).
zelk_edk2_section_entries(${ZELK_MDEPKG}/MdePkg.dec Includes ZELK_MDEPKG_INCLUDES)
list(TRANSFORM ZELK_MDEPKG_INCLUDES PREPEND ${ZELK_MDEPKG}/)
include_directories(${ZELK_ROOT}/Include)
include_directories(SYSTEM ${ZELK_MDEPKG_INCLUDES})
add_compile_definitions("EFIAPI=__attribute__((ms_abi))")
# CHAR16 literals are 2 bytes, which Base.h asserts: as in EDK II's host
# builds, wchar_t is 2 bytes in every host unit (none hands one to the C++
# library).
add_compile_options(-fshort-wchar)
# Position-dependent programs, as EDK II's host builds link them: under -fpic
# the older release's ProcessorBind.h gives every later declaration hidden
# visibility, which the C++ libraries' own declarations contradict.
add_compile_options(-fno-pie)
add_link_options(-no-pie)

# What EDK II's build gives every module's compilation: its AutoGen.h first,
# and char unsigned, as EDK II's clang tool chains (CLANGPDB, CLANGDWARF)
# compile it (MdePkg's PrintLib shifts a CHAR8 by 8 bits).
set(ZELK_HOST_AUTOGEN_DIR ${ZELK_ROOT}/HostBackEnd/AutoGen)
set(ZELK_HOST_MODULE_OPTIONS -include ${ZELK_HOST_AUTOGEN_DIR}/AutoGen.h -funsigned-char)

# MdePkg's C as EDK II's CLANGDWARF tool chain compiles it, with EDK II's own
# warning set: -Wall as errors (not -Wextra), less what EDK II turns off for
# clang.
set(ZELK_MDEPKG_OPTIONS
  ${ZELK_HOST_MODULE_OPTIONS} -fno-strict-aliasing -fno-common
  -Wno-extra -Wno-unused-parameter -Wno-sign-compare -Wno-missing-field-initializers
  -Wno-parentheses-equality -Wno-empty-body -Wno-unused-const-variable -Wno-varargs
  -Wno-unused-but-set-variable -Wno-address -Wno-shift-negative-value -Wno-unknown-pragmas
  -Wno-incompatible-library-redeclaration)

# One MdePkg library instance, compiled from the tree: NAME from INF (relative
# to MdePkg/Library).
function(zelk_mdepkg_library NAME INF)
  zelk_inf_sources(${ZELK_MDEPKG}/Library/${INF} SOURCES)
  # A module's AutoGen part defines the GUIDs of its library instances too.
  set_property(GLOBAL APPEND PROPERTY ZELK_MDEPKG_LIBRARY_INFS ${ZELK_MDEPKG}/Library/${INF})
  add_library(${NAME} OBJECT ${SOURCES})
  # As in EDK II's build, the module's folder is on the include path.
  get_filename_component(DIR ${ZELK_MDEPKG}/Library/${INF} DIRECTORY)
  target_include_directories(${NAME} PRIVATE ${DIR})
  target_compile_options(${NAME} PRIVATE ${ZELK_MDEPKG_OPTIONS})
endfunction()

zelk_mdepkg_library(MdePkgBaseLib BaseLib/UnitTestHostBaseLib.inf)
zelk_mdepkg_library(MdePkgBaseMemoryLib BaseMemoryLib/BaseMemoryLib.inf)
zelk_mdepkg_library(MdePkgBasePrintLib BasePrintLib/BasePrintLib.inf)
zelk_mdepkg_library(MdePkgBaseDebugLibSerialPort BaseDebugLibSerialPort/BaseDebugLibSerialPort.inf)
zelk_mdepkg_library(MdePkgBaseDebugPrintErrorLevelLib BaseDebugPrintErrorLevelLib/BaseDebugPrintErrorLevelLib.inf)
zelk_mdepkg_library(MdePkgUefiBootServicesTableLib UefiBootServicesTableLib/UefiBootServicesTableLib.inf)
zelk_mdepkg_library(MdePkgUefiMemoryAllocationLib UefiMemoryAllocationLib/UefiMemoryAllocationLib.inf)
zelk_mdepkg_library(MdePkgUefiDriverEntryPoint UefiDriverEntryPoint/UefiDriverEntryPoint.inf)

# The library instances with no dependency on boot services, and those over
# boot services with the platform's PCD values; the host back end supplies the
# debug output (SerialPortLib) and each program its module's AutoGen part.
add_library(ZelkBaseLibs STATIC
  $<TARGET_OBJECTS:MdePkgBaseLib>
  $<TARGET_OBJECTS:MdePkgBaseMemoryLib>
  $<TARGET_OBJECTS:MdePkgBasePrintLib>
)
add_library(ZelkUefiLibs STATIC
  $<TARGET_OBJECTS:MdePkgBaseDebugLibSerialPort>
  $<TARGET_OBJECTS:MdePkgBaseDebugPrintErrorLevelLib>
  $<TARGET_OBJECTS:MdePkgUefiBootServicesTableLib>
  $<TARGET_OBJECTS:MdePkgUefiMemoryAllocationLib>
  $<TARGET_OBJECTS:MdePkgUefiDriverEntryPoint>
  ${ZELK_HOST_AUTOGEN_DIR}/PlatformPcds.c
)
target_compile_options(ZelkUefiLibs PRIVATE ${ZELK_MDEPKG_OPTIONS})
target_link_libraries(ZelkUefiLibs PUBLIC ZelkBaseLibs)
