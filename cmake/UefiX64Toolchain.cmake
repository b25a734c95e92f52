# Cross build of x64 UEFI images (PE32+) with clang and lld-link.
#
# The compiler produces COFF objects for a freestanding x64 Windows-like target
# (the UEFI calling convention is the Microsoft one); lld-link turns them into
# relocatable PE32+ images. Modules pick their subsystem with
# zelk_uefi_image() (FirmwareBackEnd/UefiImage.cmake).
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent

set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZELK_UEFI_TARGET ON CACHE BOOL "Build UEFI images instead of host tests" FORCE)

find_program(ZELK_CLANG clang REQUIRED)
find_program(ZELK_CLANGXX clang++ REQUIRED)
find_program(ZELK_LLD_LINK lld-link REQUIRED)

set(CMAKE_C_COMPILER ${ZELK_CLANG})
set(CMAKE_CXX_COMPILER ${ZELK_CLANGXX})
set(CMAKE_LINKER ${ZELK_LLD_LINK} CACHE FILEPATH "PE/COFF linker" FORCE)

# Static libraries are COFF archives made by lld-link itself (its /lib mode),
# so the build needs no other archiver.
set(CMAKE_C_CREATE_STATIC_LIBRARY "<CMAKE_LINKER> /lib /nologo /out:<TARGET> <OBJECTS>")
set(CMAKE_CXX_CREATE_STATIC_LIBRARY "${CMAKE_C_CREATE_STATIC_LIBRARY}")

# Nothing links against a C run time here: probe the compiler by compiling only.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Firmware code generation: COFF objects with the Microsoft x64 calling
# convention (x86_64-unknown-windows), no C run time, no unwinding, no red zone (interrupt
# handlers share the stack), no stack cookies, 2-byte wchar_t as UEFI's CHAR16,
# size first. One section per function and object, so that /OPT:REF drops what
# no module calls.
set(ZELK_UEFI_COMMON_FLAGS
  "--target=x86_64-unknown-windows -ffreestanding -fno-exceptions -mno-red-zone -fno-stack-protector -fshort-wchar -Oz -ffunction-sections -fdata-sections")
set(CMAKE_C_FLAGS_INIT "${ZELK_UEFI_COMMON_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${ZELK_UEFI_COMMON_FLAGS} -fno-rtti -fno-threadsafe-statics")

# Header dependencies for Ninja. CMake takes this clang for one that
# simulates MSVC (its target is x86_64-unknown-windows) and so asks it for no
# dependency file, yet the compiler is the GNU-style driver: without these
# flags an edited header would leave stale objects in the images.
foreach(lang C CXX)
  set(CMAKE_DEPFILE_FLAGS_${lang} "-MD -MT <DEP_TARGET> -MF <DEP_FILE>")
  set(CMAKE_${lang}_DEPFILE_FORMAT gcc)
endforeach()

# The images carry no build-type flags of CMake's own (-O0/-g would undo -Oz):
# the debug and release configurations differ by ZELK_RELEASE only.
set(CMAKE_BUILD_TYPE "" CACHE STRING "Unused for UEFI images" FORCE)

# lld-link for every image, with EDK II's link settings: 32-byte file
# alignment, a DLL based at 0 (firmware relocates it through .reloc),
# unreferenced code dropped and identical code folded. Sections lie 4 KiB
# apart in memory, lld-link's default: an explicit /align:4096 would only make
# it warn that the image is no kernel driver. Each image gets a map file
# beside it (IMAGE.efi.map), as EDK II builds do, for size work and debugging.
set(ZELK_UEFI_LINK_FLAGS
  "/nologo /machine:x64 /nodefaultlib /entry:_ModuleEntryPoint /dll /base:0 /filealign:32 /opt:ref /opt:icf=10")
set(CMAKE_C_LINK_EXECUTABLE
  "<CMAKE_LINKER> ${ZELK_UEFI_LINK_FLAGS} <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES> /out:<TARGET> /map:<TARGET>.map")
set(CMAKE_CXX_LINK_EXECUTABLE "${CMAKE_C_LINK_EXECUTABLE}")
set(CMAKE_EXECUTABLE_SUFFIX ".efi")
set(CMAKE_EXECUTABLE_SUFFIX_C ".efi")
set(CMAKE_EXECUTABLE_SUFFIX_CXX ".efi")
