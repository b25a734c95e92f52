# The firmware code: the library instances, the driver module and the
# built-in table hook instances. The same targets build for the host (tests,
# on real MdePkg: cmake/HostMdePkg.cmake) and for the UEFI target (images, on
# the stand-in until EDK II's build makes them).
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent

set(ZELK_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
include(${CMAKE_CURRENT_LIST_DIR}/EdkIIInf.cmake)

if(ZELK_UEFI_TARGET)
  # Library instances with no dependency on boot services.
  add_library(ZelkBaseLibs STATIC
    ${ZELK_ROOT}/EdkIIStandIn/Library/BaseLib/String.cpp
    ${ZELK_ROOT}/EdkIIStandIn/Library/BaseMemoryLib/Memory.cpp
    ${ZELK_ROOT}/EdkIIStandIn/Library/BasePrintLib/PrintLib.cpp
  )
  target_include_directories(ZelkBaseLibs PUBLIC ${ZELK_ROOT}/EdkIIStandIn/Include ${ZELK_ROOT}/Include)
  target_compile_options(ZelkBaseLibs PRIVATE ${ZELK_FIRMWARE_OPTIONS})

  # Library instances over boot services. Each module supplies its AutoGen part
  # (gEfiCallerBaseName, constructor lists) and each environment a debug back end.
  add_library(ZelkUefiLibs STATIC
    ${ZELK_ROOT}/EdkIIStandIn/Library/MemoryAllocationLib/MemoryAllocation.cpp
    ${ZELK_ROOT}/EdkIIStandIn/Library/UefiBootServicesTableLib/UefiBootServicesTableLib.cpp
    ${ZELK_ROOT}/EdkIIStandIn/Library/DebugLib/DebugLib.cpp
    ${ZELK_ROOT}/EdkIIStandIn/Library/UefiDriverEntryPoint/DriverEntryPoint.cpp
    ${ZELK_ROOT}/EdkIIStandIn/AutoGen/ZelkPlatformAttributeDefaultsPkgGuids.cpp
  )
  target_link_libraries(ZelkUefiLibs PUBLIC ZelkBaseLibs)
  target_compile_options(ZelkUefiLibs PRIVATE ${ZELK_FIRMWARE_OPTIONS})

  set(ZELK_DRIVER_AUTOGEN
    ${ZELK_ROOT}/EdkIIStandIn/AutoGen/ZelkPlatformAttributeDefaultsDxeAutoGen.cpp
    ${ZELK_ROOT}/EdkIIStandIn/AutoGen/DriverLibraryLists.cpp
  )
  set(ZELK_MODULE_OPTIONS ${ZELK_FIRMWARE_OPTIONS})
else()
  include(${CMAKE_CURRENT_LIST_DIR}/HostMdePkg.cmake)
  set(ZELK_DRIVER_AUTOGEN ${ZELK_HOST_AUTOGEN_DIR}/ZelkPlatformAttributeDefaultsDxeAutoGen.c)
  set(ZELK_MODULE_OPTIONS ${ZELK_FIRMWARE_OPTIONS} ${ZELK_HOST_MODULE_OPTIONS})
endif()

# The driver module (its sources as its .inf lists them) with its generated
# part, as objects so that every image or test links all of it.
zelk_inf_sources(${ZELK_ROOT}/Feature/ZelkPlatformAttributeDefaults/ZelkPlatformAttributeDefaultsDxe.inf
  ZELK_DRIVER_SOURCES)
add_library(ZelkPlatformAttributeDefaultsDxe OBJECT ${ZELK_DRIVER_SOURCES} ${ZELK_DRIVER_AUTOGEN})
target_link_libraries(ZelkPlatformAttributeDefaultsDxe PUBLIC ZelkUefiLibs)
target_compile_options(ZelkPlatformAttributeDefaultsDxe PRIVATE ${ZELK_MODULE_OPTIONS})

zelk_inf_sources(${ZELK_ROOT}/Library/BuiltInPlatformDefaultTableLibNull/BuiltInPlatformDefaultTableLibNull.inf
  ZELK_NULL_HOOK_SOURCES)
add_library(BuiltInPlatformDefaultTableLibNull STATIC ${ZELK_NULL_HOOK_SOURCES})
target_link_libraries(BuiltInPlatformDefaultTableLibNull PUBLIC ZelkBaseLibs)
target_compile_options(BuiltInPlatformDefaultTableLibNull PRIVATE ${ZELK_MODULE_OPTIONS})
