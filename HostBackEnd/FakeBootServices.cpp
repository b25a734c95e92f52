// The public face of the boot-services fake: its life cycle, the globals it
// sets, and the queries and controls that tests use.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "FakeBootServicesState.h"
#include "GuidOps.h"

extern "C" {
#include <Library/UefiBootServicesTableLib.h>
}

#include <cstdio>
#include <cstdlib>

namespace zelk::host {
namespace {

// Non-owning link from the boot service functions to the fake that owns their state. Table slots
// have plain C signatures with no object argument, so they can reach that state only through a
// global. The constructor sets it and the destructor clears it.
FakeBootServices *liveFake = nullptr;

[[noreturn]] void Die(const char *message) {
  std::fprintf(stderr, "FakeBootServices: %s\n", message);
  std::abort();
}

}  // namespace

// Being a friend of the class, this can hand out the private state_. The reference lasts only as
// long as the current fake, so fetch it anew on each call and don't keep it.
FakeBootServices::State &LiveFakeState() {
  if (liveFake == nullptr) {
    Die("a boot service was called with no FakeBootServices alive");
  }
  return *liveFake->state_;
}

const char *ServiceName(Service service) {
  switch (service) {
    case Service::RaiseTPL: return "RaiseTPL";
    case Service::RestoreTPL: return "RestoreTPL";
    case Service::AllocatePool: return "AllocatePool";
    case Service::FreePool: return "FreePool";
    case Service::CreateEvent: return "CreateEvent";
    case Service::SignalEvent: return "SignalEvent";
    case Service::CloseEvent: return "CloseEvent";
    case Service::InstallProtocolInterface: return "InstallProtocolInterface";
    case Service::UninstallProtocolInterface: return "UninstallProtocolInterface";
    case Service::HandleProtocol: return "HandleProtocol";
    case Service::RegisterProtocolNotify: return "RegisterProtocolNotify";
    case Service::LocateProtocol: return "LocateProtocol";
    case Service::InstallMultipleProtocolInterfaces: return "InstallMultipleProtocolInterfaces";
    case Service::UninstallMultipleProtocolInterfaces: return "UninstallMultipleProtocolInterfaces";
    case Service::CreateEventEx: return "CreateEventEx";
    case Service::CopyMem: return "CopyMem";
    case Service::SetMem: return "SetMem";
    case Service::Unsupported: return "Unsupported";
  }
  return "?";
}

FakeBootServices::FakeBootServices() {
  if (liveFake != nullptr) {
    Die("a second FakeBootServices was created while another is alive; only one may live at a time");
  }
  state_ = std::make_unique<State>();
  // The tables are members of the heap-allocated State, so their addresses stay fixed until the
  // fake is destroyed. That is what lets gBS and gST point straight into them.
  fake::FillTables(state_->bootServices, state_->runtimeServices, state_->systemTable);
  liveFake = this;
  gBS = &state_->bootServices;
  gST = &state_->systemTable;
}

// The globals are cleared while the tables still exist, since state_ is destroyed only after this
// body ends. From here on, a boot service called through a saved table pointer finds no live fake.
FakeBootServices::~FakeBootServices() {
  gBS = nullptr;
  gST = nullptr;
  liveFake = nullptr;
}

FakeBootServices &FakeBootServices::Current() {
  if (liveFake == nullptr) {
    Die("FakeBootServices::Current() with no fake alive");
  }
  return *liveFake;
}

EFI_BOOT_SERVICES *FakeBootServices::BootServices() { return &state_->bootServices; }
EFI_SYSTEM_TABLE *FakeBootServices::SystemTable() { return &state_->systemTable; }

// The State object itself is kept and only its contents are cleared, so gBS, gST and table
// pointers that a test already holds stay valid. Filling the tables again undoes any slot a test
// replaced, but gBS and gST are not assigned here.
void FakeBootServices::Reset() {
  state_->calls.Clear();
  state_->protocols.Clear();
  state_->events.Clear();
  state_->pool.Clear();
  fake::FillTables(state_->bootServices, state_->runtimeServices, state_->systemTable);
}

// ---- Protocol database ----

EFI_HANDLE FakeBootServices::CreateImageHandle() { return state_->protocols.CreateImageHandle(); }
bool FakeBootServices::HandleExists(EFI_HANDLE handle) const { return state_->protocols.Exists(handle); }
std::vector<EFI_HANDLE> FakeBootServices::Handles() const { return state_->protocols.Handles(); }

std::vector<EFI_GUID> FakeBootServices::ProtocolsOn(EFI_HANDLE handle) const {
  return state_->protocols.VisibleProtocolsOn(handle);
}

void *FakeBootServices::InterfaceOn(EFI_HANDLE handle, const EFI_GUID &guid) const {
  return state_->protocols.VisibleInterfaceOn(handle, guid);
}

std::vector<EFI_HANDLE> FakeBootServices::HandlesWith(const EFI_GUID &guid) const {
  return state_->protocols.HandlesWithVisible(guid);
}

// ---- Events ----

size_t FakeBootServices::OpenEventCount() const { return state_->events.OpenCount(); }
// The signaller that SignalGroup opens is a member of this kind too. With two members of its own,
// a group counts 3 when asked from a notification that runs during SignalGroup.
size_t FakeBootServices::EventsInGroup(const EFI_GUID &group) const {
  return state_->events.NotifySignalMembersOf(group);
}
EFI_TPL FakeBootServices::CurrentTpl() const { return state_->events.Current(); }
const std::vector<TplFault> &FakeBootServices::TplFaults() const { return state_->events.Faults(); }

namespace {

// Modules signal a group through a member of their own; real firmware spreads
// the signal from an EVT_NOTIFY_SIGNAL member, so the signaller is one too.
VOID EFIAPI IgnoreGroupSignal(IN EFI_EVENT Event, IN VOID *Context) {
  (void)Event;
  (void)Context;
}

}  // namespace

// Success means the group was signalled, not that its notifications have run. At TPL_NOTIFY, for
// example, a TPL_CALLBACK member stays pending until the TPL drops.
EFI_STATUS FakeBootServices::SignalGroup(const EFI_GUID &group) {
  fake::EventDispatcher &events = state_->events;
  EFI_EVENT signaller = nullptr;
  EFI_STATUS status = events.Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, IgnoreGroupSignal, nullptr, &group, &signaller);
  if (EFI_ERROR(status)) {
    return status;
  }
  status = events.Signal(signaller);
  // Without this close, each call would leave one more event in OpenEventCount. The status
  // returned is that of the signal, and the result of the close is not looked at.
  events.Close(signaller);
  return status;
}

// ---- Pool ----

size_t FakeBootServices::OutstandingPoolBuffers() const { return state_->pool.OutstandingBuffers(); }
size_t FakeBootServices::OutstandingPoolBytes() const { return state_->pool.OutstandingBytes(); }
bool FakeBootServices::IsPoolBuffer(const void *buffer) const { return state_->pool.Owns(buffer); }
size_t FakeBootServices::PoolBufferSize(const void *buffer) const { return state_->pool.SizeOf(buffer); }
const std::vector<PoolFault> &FakeBootServices::PoolFaults() const { return state_->pool.Faults(); }
void FakeBootServices::SetPoolLimit(std::optional<size_t> bytes) { state_->pool.SetLimit(bytes); }

// ---- Fault injection ----

void FakeBootServices::FailNthCall(Service service, unsigned n, EFI_STATUS status) {
  // Earlier calls don't count towards n: after three calls of a service, n = 2 fails its fifth.
  state_->calls.Arm(service, n, status);
}
// An empty service stands for any service that can fail. Both kinds of fault go to the same call
// tracker, so ClearFaults disarms them together.
void FakeBootServices::FailNthCallOfAny(unsigned n, EFI_STATUS status) { state_->calls.Arm(std::nullopt, n, status); }
void FakeBootServices::ClearFaults() { state_->calls.Disarm(); }
unsigned FakeBootServices::CallCount(Service service) const { return state_->calls.Count(service); }
// This refers to the live log, not a snapshot: later service calls add to it and Reset empties it.
// Copy it to compare two moments or to keep it beyond the fake's life.
const std::vector<Service> &FakeBootServices::CallLog() const { return state_->calls.Log(); }

// ---- GUIDs ----

bool GuidEquals(const EFI_GUID &a, const EFI_GUID &b) { return a == b; }


}  // namespace zelk::host

