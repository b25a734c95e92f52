// A faithful host fake of UEFI boot services: a protocol database with handles,
// events with groups, task priority levels with deferred notification, and a
// pool that tracks every buffer. It fills a real EFI_BOOT_SERVICES table with
// EFIAPI trampolines, so code under test calls it exactly as it calls firmware.
//
// Only one fake lives at a time; its constructor points gBS and gST at its
// tables and its destructor clears them again. It is single-threaded, as boot
// services are.
//
// What a user of the fake must know:
// - Handles and events are opaque tokens, never memory: they are unique for the
//   life of the process, so a stale one (closed, uninstalled, from before a
//   Reset or from an earlier fake) is rejected with EFI_INVALID_PARAMETER, and
//   dereferencing one faults at once (the addresses are non-canonical).
// - An image handle carries a marker protocol private to the fake, so that it
//   lives on when its last visible protocol goes. Handles()/HandleExists() see
//   the handle; ProtocolsOn(), InterfaceOn() and HandlesWith() never show the
//   marker.
// - Every slot the fake does not implement answers EFI_UNSUPPORTED (ResetSystem
//   returns), logs Service::Unsupported and names the slot on stderr.
// - Caller faults that firmware asserts on are recorded and reported on stderr,
//   never aborted on: pool misuse in PoolFaults(), task priority misuse in
//   TplFaults() (the TPL then stays as it was).
// - The test-side helpers (SignalGroup and every query below) do not go through
//   the table: they are neither logged nor counted for fault injection.
// - Any member of a group, whatever its type, signals the whole group; the
//   group's EVT_NOTIFY_SIGNAL events are the ones that get notified. Events of
//   type EVT_SIGNAL_EXIT_BOOT_SERVICES join no group (ExitBootServices is
//   not implemented).
// - RegisterProtocolNotify behaves as the DXE core's: every installation of
//   the protocol signals the registered event, under TPL_NOTIFY, so that a
//   TPL_CALLBACK notification runs when the TPL drops back (before
//   InstallProtocolInterface or InstallMultipleProtocolInterfaces returns, when
//   they were called below TPL_CALLBACK); LocateProtocol with the
//   registration key hands out each interface installed for it once, in
//   installation order, starting with the first one still installed, and
//   EFI_NOT_FOUND when there is no newer one. Closing the event ends the
//   registration.
// - Pool buffers are real heap memory filled with 0xAF. A freed buffer is kept
//   (filled with 0xDF) until Reset, so a double free is always recognised and a
//   read after free sees garbage. A single allocation beyond 1 GiB fails with
//   EFI_OUT_OF_RESOURCES as it would on the platform.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
}

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GuidOps.h"

namespace zelk::host {

// The services that the fake implements; every other slot of the table
// answers EFI_UNSUPPORTED.
enum class Service {
  RaiseTPL,
  RestoreTPL,
  AllocatePool,
  FreePool,
  CreateEvent,
  SignalEvent,
  CloseEvent,
  InstallProtocolInterface,
  UninstallProtocolInterface,
  HandleProtocol,
  RegisterProtocolNotify,
  LocateProtocol,
  InstallMultipleProtocolInterfaces,
  UninstallMultipleProtocolInterfaces,
  CreateEventEx,
  CopyMem,
  SetMem,
  Unsupported,  // any slot the fake does not implement
};

// Services that return no status cannot fail: RaiseTPL, RestoreTPL, CopyMem
// and SetMem. Fault injection neither arms nor counts them.
bool ServiceCanFail(Service service);

const char *ServiceName(Service service);

// One pool misuse seen by FreePool: a double free or a pointer the pool never gave.
struct PoolFault {
  enum class Kind { DoubleFree, ForeignPointer, NullPointer } kind;
  const void *pointer;
};

// One task priority change that firmware asserts on. The fake records it and
// leaves the TPL as it was.
struct TplFault {
  enum class Kind { RestoreAboveCurrent, RaiseBelowCurrent, RaiseAboveHighLevel } kind;
  EFI_TPL current;
  EFI_TPL requested;
};

class FakeBootServices {
 public:
  FakeBootServices();  // aborts with a message when another fake is alive
  ~FakeBootServices();
  FakeBootServices(const FakeBootServices &) = delete;
  FakeBootServices &operator=(const FakeBootServices &) = delete;

  static FakeBootServices &Current();  // aborts when no fake is alive

  EFI_BOOT_SERVICES *BootServices();
  EFI_SYSTEM_TABLE *SystemTable();

  // Back to a clean state: no handles, events, pool buffers, faults or call
  // history; TPL_APPLICATION, no pool limit, every table slot as constructed.
  void Reset();

  // ---- Protocol database ----
  // A new handle that stands for a loaded image (it carries a private marker
  // protocol, so it exists in the database like a real image handle).
  EFI_HANDLE CreateImageHandle();
  bool HandleExists(EFI_HANDLE handle) const;
  std::vector<EFI_HANDLE> Handles() const;                     // in creation order
  std::vector<EFI_GUID> ProtocolsOn(EFI_HANDLE handle) const;  // in installation order
  // The interface installed for guid on handle, or nullptr.
  void *InterfaceOn(EFI_HANDLE handle, const EFI_GUID &guid) const;
  // Every handle that holds guid, in creation order.
  std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID &guid) const;

  // ---- Events ----
  size_t OpenEventCount() const;
  // Open events of type EVT_NOTIFY_SIGNAL in the group.
  size_t EventsInGroup(const EFI_GUID &group) const;
  // Signals a group the way another module does: creates an EVT_NOTIFY_SIGNAL
  // event in the group, signals it and closes it again, at the current TPL.
  EFI_STATUS SignalGroup(const EFI_GUID &group);
  EFI_TPL CurrentTpl() const;
  const std::vector<TplFault> &TplFaults() const;

  // ---- Pool ----
  size_t OutstandingPoolBuffers() const;
  size_t OutstandingPoolBytes() const;
  bool IsPoolBuffer(const void *buffer) const;  // outstanding and given by this pool
  size_t PoolBufferSize(const void *buffer) const;
  const std::vector<PoolFault> &PoolFaults() const;
  // Allocations that would take the outstanding bytes beyond the limit fail
  // with EFI_OUT_OF_RESOURCES; no limit by default.
  void SetPoolLimit(std::optional<size_t> bytes);

  // ---- Fault injection ----
  // The nth call (1-based, counted from now) of service fails with status and
  // has the effects that the real service has on that failure (outputs that
  // it clears are cleared, nothing is installed or allocated). Several faults
  // may be armed; when two fall on one call, the first armed gives the status
  // and both are used up. Aborts for n == 0, a status that is no error, or a
  // service that cannot fail.
  void FailNthCall(Service service, unsigned n, EFI_STATUS status);
  // The nth call of any implemented service that can fail, counted from now.
  // CallLog() also holds the calls that cannot fail (and unsupported ones), so
  // a position in the log is such an n only when none of those came before.
  void FailNthCallOfAny(unsigned n, EFI_STATUS status);
  void ClearFaults();
  unsigned CallCount(Service service) const;
  const std::vector<Service> &CallLog() const;  // every call since Reset, in order

 private:
  struct State;
  std::unique_ptr<State> state_;

  friend State &LiveFakeState();
};

// GUIDs by value, for tests and maps.
bool GuidEquals(const EFI_GUID &a, const EFI_GUID &b);

}  // namespace zelk::host
