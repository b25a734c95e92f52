/** @file
  Private declarations of the firmware test application: it plays the
  platform's other modules around the platform attribute defaults driver in
  real firmware (platform information provider, table provider, publisher,
  consumer) and reports what it sees.

  Results go to the serial port, one line per check, and so do step markers,
  between the driver's traces, so that the host can tell which traces each
  step caused.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>
#include <ZelkPlatformDefaultTable.h>
#include <Protocol/ZelkPlatformDefaultAttribute.h>
#include <Protocol/ZelkPlatformDefaultTableRegistration.h>

//
// u"" literals are char16_t in C++, while CHAR16 is a 16-bit integer type.
//
#define TEST_UTF16(Literal)  ((CONST CHAR16 *)(u"" Literal))

///
/// A UTF-16 string value with its terminator, as tables hand values out.
///
#define TEST_STRING_VALUE(Literal)  (CONST VOID *)(u"" Literal), (UINT16)sizeof (u"" Literal)

///
/// Where the host puts the driver image under test, on the application's volume.
///
#define TEST_DRIVER_PATH  TEST_UTF16 ("\\EFI\\Zelk\\ZelkPlatformAttributeDefaultsDxe.efi")

///
/// Where the host puts the sample table provider, for the scenarios that start it.
///
#define TEST_SAMPLE_PROVIDER_PATH  TEST_UTF16 ("\\EFI\\Zelk\\SampleTableProvider.efi")

///
/// The file on the application's volume that names the scenario to run.
///
#define TEST_SCENARIO_PATH  TEST_UTF16 ("\\zelk-scenario.txt")

#define TEST_SCENARIO_NAME_LENGTH  64

///
/// The file on the application's volume that says whether the driver's
/// DebugLib installs the debug mask protocol: "installed" (also when the file
/// is missing) or "absent" (a platform whose DebugPrintErrorLevelLib offers
/// none, as MdePkg's base instance).
///
#define TEST_DEBUG_MASK_PATH  TEST_UTF16 ("\\zelk-debug-mask.txt")

///
/// Longest name of a check, terminator included.
///
#define CHECK_NAME_LENGTH  96

//
// ---- Results and step markers (TestReport.cpp) ----
//

/**
  Record a check: "PASS Name" or "FAIL Name: details" on the results channel.

  @param[in] Passed      Whether the check held.
  @param[in] Name        Name of the check, unique within the scenario.
  @param[in] FailFormat  ASCII format of the details printed on failure.
  @param[in] ...         Arguments of FailFormat.

  @return Passed.
**/
BOOLEAN
EFIAPI
Check (
  IN BOOLEAN      Passed,
  IN CONST CHAR8  *Name,
  IN CONST CHAR8  *FailFormat,
  ...
  );

/**
  Record a check that a status is the expected one.

  @param[in] Name      Name of the check.
  @param[in] Actual    The status returned.
  @param[in] Expected  The status the check wants.

  @return TRUE when the statuses are equal.
**/
BOOLEAN
CheckStatus (
  IN CONST CHAR8  *Name,
  IN EFI_STATUS   Actual,
  IN EFI_STATUS   Expected
  );

/**
  Write "INFO text" on the results channel; the host shows it, nothing more.

  @param[in] Format  ASCII format.
  @param[in] ...     Arguments of Format.
**/
VOID
EFIAPI
ReportInfo (
  IN CONST CHAR8  *Format,
  ...
  );

/**
  Write a step marker on the serial port: every driver trace up to the next
  marker belongs to this step.

  @param[in] StepName  Name of the step, without blanks.
**/
VOID
MarkStep (
  IN CONST CHAR8  *StepName
  );

/**
  Write the final line "DONE passed=N failed=M" on the results channel.
**/
VOID
ReportSummary (
  VOID
  );

/**
  Compare two ASCII strings (ZelkFirmwareTestApp.cpp).

  @param[in] First   A NUL-terminated string.
  @param[in] Second  Another.

  @retval TRUE   The strings are equal.
  @retval FALSE  The strings differ.
**/
BOOLEAN
AsciiEqual (
  IN CONST CHAR8  *First,
  IN CONST CHAR8  *Second
  );

//
// ---- The application's volume (EspFiles.cpp) ----
//

/**
  Read a small text file from the application's own volume.

  @param[in]  Path        Path of the file on the volume.
  @param[out] Text        Receives the file's first bytes, NUL-terminated,
                          with trailing blanks and line ends removed.
  @param[in]  TextLength  Size of Text in bytes.

  @retval EFI_SUCCESS  Text holds the file's text.
  @retval Others       The volume or the file could not be read.
**/
EFI_STATUS
ReadTextFileFromOwnVolume (
  IN  CONST CHAR16  *Path,
  OUT CHAR8         *Text,
  IN  UINTN         TextLength
  );

/**
  Build the device path of a file on the application's own volume.

  @param[in]  Path        Path of the file on the volume.
  @param[out] DevicePath  Receives a pool buffer with the device path.

  @retval EFI_SUCCESS  *DevicePath is the file's device path; free it with FreePool.
  @retval Others       The volume's device path is unavailable or the pool is short.
**/
EFI_STATUS
BuildFileDevicePathOnOwnVolume (
  IN  CONST CHAR16              *Path,
  OUT EFI_DEVICE_PATH_PROTOCOL  **DevicePath
  );

//
// ---- The platform around the driver (PlatformServices.cpp) ----
//

/**
  Load the driver under test from the application's volume with the
  firmware's LoadImage and start it, and check that it stays resident.

  @param[out] DriverImage  Receives the driver's image handle.

  @retval EFI_SUCCESS  The driver is loaded and its entry returned success.
  @retval Others       LoadImage or StartImage failed; the checks say which.
**/
EFI_STATUS
LoadDriverUnderTest (
  OUT EFI_HANDLE  *DriverImage
  );

/**
  Count the handles that carry a protocol.

  @param[in]  Protocol     The protocol's GUID.
  @param[out] FirstHandle  Receives the first such handle, or NULL when none.

  @return The number of handles.
**/
UINTN
CountHandlesWithProtocol (
  IN  EFI_GUID    *Protocol,
  OUT EFI_HANDLE  *FirstHandle
  );

/**
  Signal the publish event group as a platform module would: create an
  event in the group, signal it, close it.

  @return The first failing status of the three services, or EFI_SUCCESS.
**/
EFI_STATUS
SignalPublishGroup (
  VOID
  );

/**
  Install the substitute platform information protocol on a new handle.

  @param[in] ProductName  The product name it reports; the caller keeps it valid.
  @param[in] SkuId        The SKU it reports.

  @return The status of the installation.
**/
EFI_STATUS
InstallPlatformInfo (
  IN CONST CHAR16  *ProductName,
  IN UINT16        SkuId
  );

///
/// A platform information protocol that supplies no usable record.
///
typedef enum {
  UnusablePlatformInfoWithoutInterface,         ///< the GUID with a NULL interface
  UnusablePlatformInfoWithoutGetPlatformInfo,   ///< an interface whose GetPlatformInfo is NULL
  UnusablePlatformInfoWithoutRecord             ///< GetPlatformInfo hands out no record
} UNUSABLE_PLATFORM_INFO;

/**
  Install a platform information protocol that supplies no usable record on
  a new handle.

  @param[in]  Kind    What the protocol lacks.
  @param[out] Handle  Receives the new handle.

  @return The status of the installation.
**/
EFI_STATUS
InstallUnusablePlatformInfo (
  IN  UNUSABLE_PLATFORM_INFO  Kind,
  OUT EFI_HANDLE              *Handle
  );

/**
  Remove a protocol that InstallUnusablePlatformInfo installed.

  @param[in] Kind    What it was given.
  @param[in] Handle  The handle it returned.

  @return The status of the removal.
**/
EFI_STATUS
UninstallUnusablePlatformInfo (
  IN UNUSABLE_PLATFORM_INFO  Kind,
  IN EFI_HANDLE              Handle
  );

/**
  Change the product name that the installed substitute reports.

  @param[in] ProductName  The new name; the caller keeps it valid.
**/
VOID
SetPlatformProductName (
  IN CONST CHAR16  *ProductName
  );

/**
  Locate the driver's lookup protocol.

  @return The protocol, or NULL when it is not installed.
**/
PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *
LocateLookupProtocol (
  VOID
  );

/**
  Locate the driver's registration protocol.

  @return The protocol, or NULL when it is not installed.
**/
PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL *
LocateRegistrationProtocol (
  VOID
  );

/**
  Register a table (or NULL) through the registration protocol and check
  the status.

  @param[in] Name   Name of the check.
  @param[in] Table  The table, or NULL to withdraw.
**/
VOID
RegisterTableChecked (
  IN CONST CHAR8                             *Name,
  IN CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  *Table OPTIONAL
  );

//
// ---- Lookups as a consumer makes them (LookupChecks.cpp) ----
//

///
/// One lookup and the answer it must get.
///
typedef struct {
  ///
  /// Name of the step and of its checks, without blanks.
  ///
  CONST CHAR8       *Name;
  CONST EFI_GUID    *Namespace;
  CONST CHAR16      *AttributeName;
  EFI_STATUS        Status;
  ///
  /// The value's bytes and byte count on EFI_SUCCESS.
  ///
  CONST VOID        *Value;
  UINT16            ValueSize;
} LOOKUP_CASE;

///
/// Longest details of a failed value check, terminator included.
///
#define CHECK_DETAILS_LENGTH  384

/**
  Format the details of a value check: the size returned, the size expected,
  and the value as the driver prints its value lines (its UTF-16 characters up
  to the first NUL, never more than Size / 2 of them, at most 255).

  @param[out] Details       Receives the text, NUL-terminated.
  @param[in]  DetailsSize   Size of Details in bytes.
  @param[in]  Size          The size returned.
  @param[in]  ExpectedSize  The size expected.
  @param[in]  Value         The value returned, Size bytes, or NULL for none.
**/
VOID
FormatValueMismatch (
  OUT CHAR8       *Details,
  IN  UINTN       DetailsSize,
  IN  UINT16      Size,
  IN  UINT16      ExpectedSize,
  IN  CONST VOID  *Value OPTIONAL
  );

/**
  Make each lookup through the lookup protocol, each as its own step, and
  check status, size and bytes; free every answer with FreePool and check that
  a failed lookup left the outputs alone.

  @param[in] Cases      The lookups.
  @param[in] CaseCount  Number of lookups.
**/
VOID
RunLookupCases (
  IN CONST LOOKUP_CASE  *Cases,
  IN UINTN              CaseCount
  );

//
// ---- Test tables and namespaces (TestTables.cpp) ----
//

extern CONST EFI_GUID  gTestNamespaceA;
extern CONST EFI_GUID  gTestNamespaceB;
extern CONST EFI_GUID  gTestNamespaceUnknown;

///
/// Several SKU tables, two namespaces and every match kind.
///
extern CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  gLookupTable;
///
/// gLookupTable's records under a Version of 2.
///
extern CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  gLookupTableVersion2;
///
/// One all-SKU table for namespace A: BootMode is "Replaced".
///
extern CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  gReplacementTable;
///
/// One all-SKU table for namespace A that holds CECriticalSEL "Disabled".
///
extern CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  gOverrideTable;
///
/// SKU tables for SKU 1, for the unreported SKU 0xFFFF and for all SKUs.
///
extern CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  gUnreportedSkuTable;

//
// ---- Boot-service failures injected into the driver (BootServiceFaults.cpp) ----
//

///
/// The boot-service call of the driver that fails once.
///
typedef enum {
  BootServiceFaultNone,
  BootServiceFaultAllocatePool,
  BootServiceFaultCreateEventEx,
  ///
  /// InstallMultipleProtocolInterfaces for the protocol named with the fault.
  ///
  BootServiceFaultInstallProtocol
} BOOT_SERVICE_FAULT;

#define DRIVER_CALL_RECORD_COUNT  4

///
/// One InstallMultipleProtocolInterfaces call of the driver for one of its
/// two protocols (the debug library's installation is not recorded).
///
typedef struct {
  ///
  /// The first GUID of the call, copied: the image may be gone when it is read.
  ///
  EFI_GUID          Protocol;
  ///
  /// *Handle when the call returned.
  ///
  EFI_HANDLE        Handle;
  EFI_STATUS        Status;
} DRIVER_INSTALL_CALL;

///
/// What the driver asked of the wrapped services, in order.
///
typedef struct {
  UINTN                  FaultsInjected;
  UINTN                  InstallCount;
  DRIVER_INSTALL_CALL    Installs[DRIVER_CALL_RECORD_COUNT];
  ///
  /// The last event the driver created, and whether the driver closed it.
  ///
  EFI_EVENT              CreatedEvent;
  BOOLEAN                CreatedEventClosed;
} DRIVER_BOOT_SERVICE_CALLS;

/**
  Wrap AllocatePool, CreateEventEx, CloseEvent and
  InstallMultipleProtocolInterfaces of the firmware's boot-services table:
  record the driver's calls, and fail its first call of the kind Fault once.

  @param[in] DriverImage    The driver's image handle: calls from its image are
                            the driver's.
  @param[in] Fault          The call to fail, or BootServiceFaultNone.
  @param[in] FaultStatus    The status the failed call returns.
  @param[in] FaultProtocol  For BootServiceFaultInstallProtocol: the protocol
                            whose installation fails.
**/
VOID
WrapBootServicesForDriver (
  IN EFI_HANDLE          DriverImage,
  IN BOOT_SERVICE_FAULT  Fault,
  IN EFI_STATUS          FaultStatus,
  IN CONST EFI_GUID      *FaultProtocol OPTIONAL
  );

//
// The most GUID/interface pairs the InstallMultipleProtocolInterfaces wrapper
// passes on in one call; the driver installs one at a time.
//
#define MAX_FORWARDED_PAIRS  3

/**
  The wrapper of InstallMultipleProtocolInterfaces: takes the GUID/interface
  pairs off its argument list and hands them to InstallForwardedPairs with the
  caller's return address. It is C (BootServiceFaultsVarArgs.c): MdePkg's
  VA_START for the MSVC ABI on AArch64 (CLANGPDB) passes the address of the
  last named parameter where clang's C++ front end takes no such pointer.

  @param[in, out] Handle  As InstallMultipleProtocolInterfaces.
  @param[in]      ...     NULL-terminated GUID/interface pairs.

  @retval EFI_UNSUPPORTED  More than MAX_FORWARDED_PAIRS pairs.
  @return What InstallForwardedPairs returns.
**/
EFI_STATUS
EFIAPI
WrappedInstallMultipleProtocolInterfaces (
  IN OUT EFI_HANDLE  *Handle,
  ...
  );

/**
  Install the pairs the wrapper took off its argument list, failing the
  driver's installation of the fault's protocol once, and record the driver's
  installations of its protocols.

  @param[in, out] Handle         As InstallMultipleProtocolInterfaces.
  @param[in]      Protocols      The pairs' GUIDs.
  @param[in]      Interfaces     The pairs' interfaces.
  @param[in]      PairCount      How many pairs (at most MAX_FORWARDED_PAIRS).
  @param[in]      ReturnAddress  Where the wrapped service returns to.

  @return The injected status, or the firmware's.
**/
EFI_STATUS
InstallForwardedPairs (
  IN OUT EFI_HANDLE  *Handle,
  IN     EFI_GUID    **Protocols,
  IN     VOID        **Interfaces,
  IN     UINTN       PairCount,
  IN     VOID        *ReturnAddress
  );

/**
  Restore the boot-services table and hand back what the driver asked for.

  @param[out] Calls  Receives the driver's recorded calls.
**/
VOID
UnwrapBootServices (
  OUT DRIVER_BOOT_SERVICE_CALLS  *Calls
  );

/**
  Load an image from the application's volume and start it with the boot
  services wrapped for the duration of its entry: the faults and the records
  concern that image's calls. The step marker goes out before the entry runs.

  @param[in]  Path           Path of the image on the volume.
  @param[in]  Step           Name of the step that the entry's traces belong to.
  @param[in]  Fault          The call to fail, or BootServiceFaultNone.
  @param[in]  FaultStatus    The status the failed call returns.
  @param[in]  FaultProtocol  For BootServiceFaultInstallProtocol: the protocol.
  @param[out] Image          Receives the image handle when the entry succeeded,
                             NULL otherwise (the firmware unloaded the image).
  @param[out] Calls          Receives the image's recorded calls.

  @return The status of StartImage (the entry's), or of loading the image.
**/
EFI_STATUS
StartImageUnderFault (
  IN  CONST CHAR16               *Path,
  IN  CONST CHAR8                *Step,
  IN  BOOT_SERVICE_FAULT         Fault,
  IN  EFI_STATUS                 FaultStatus,
  IN  CONST EFI_GUID             *FaultProtocol OPTIONAL,
  OUT EFI_HANDLE                 *Image,
  OUT DRIVER_BOOT_SERVICE_CALLS  *Calls
  );

//
// ---- Scenarios, one per boot ----
//

VOID
RunEventPathScenario (
  VOID
  );

VOID
RunLookupScenario (
  VOID
  );

VOID
RunOverrideScenario (
  VOID
  );

VOID
RunNoPlatformInfoScenario (
  VOID
  );

VOID
RunImmediatePathScenario (
  VOID
  );

VOID
RunEventPathFailureScenario (
  VOID
  );

VOID
RunImmediatePathFailureScenario (
  VOID
  );

VOID
RunUnusablePlatformInfoScenario (
  VOID
  );

VOID
RunSampleProviderScenario (
  VOID
  );

VOID
RunImmediatePathNotifyScenario (
  VOID
  );

VOID
RunEventPathNotifyScenario (
  VOID
  );

///
/// A measurement rather than a test: Benchmarks/Firmware boots it.
///
VOID
RunLookupCostScenario (
  VOID
  );
