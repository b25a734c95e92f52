// The tables of the boot-services fake: EFIAPI trampolines into the live fake,
// one for every implemented service, and an EFI_UNSUPPORTED answer in every
// other slot.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "FakeBootServicesState.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace zelk::host::fake {
namespace {

// ---- Slots the fake does not implement ----

enum class SlotTable { Boot, Runtime };

// Indexed by SlotIndex, so the names must stand in the field order of EFI_BOOT_SERVICES; a swapped
// pair would still compile and make ReportUnsupported name the wrong service. Implemented services
// are listed too, since a gap would shift the names after it.
const char *const kBootSlotNames[] = {
    "RaiseTPL",
    "RestoreTPL",
    "AllocatePages",
    "FreePages",
    "GetMemoryMap",
    "AllocatePool",
    "FreePool",
    "CreateEvent",
    "SetTimer",
    "WaitForEvent",
    "SignalEvent",
    "CloseEvent",
    "CheckEvent",
    "InstallProtocolInterface",
    "ReinstallProtocolInterface",
    "UninstallProtocolInterface",
    "HandleProtocol",
    "Reserved",
    "RegisterProtocolNotify",
    "LocateHandle",
    "LocateDevicePath",
    "InstallConfigurationTable",
    "LoadImage",
    "StartImage",
    "Exit",
    "UnloadImage",
    "ExitBootServices",
    "GetNextMonotonicCount",
    "Stall",
    "SetWatchdogTimer",
    "ConnectController",
    "DisconnectController",
    "OpenProtocol",
    "CloseProtocol",
    "OpenProtocolInformation",
    "ProtocolsPerHandle",
    "LocateHandleBuffer",
    "LocateProtocol",
    "InstallMultipleProtocolInterfaces",
    "UninstallMultipleProtocolInterfaces",
    "CalculateCrc32",
    "CopyMem",
    "SetMem",
    "CreateEventEx",
};
// Checks the count but not the order. Dividing by 8 assumes 64-bit pointers: 44 names match 44
// slots of 8 bytes behind the table header.
static_assert(sizeof(kBootSlotNames) / sizeof(kBootSlotNames[0]) ==
                  (sizeof(EFI_BOOT_SERVICES) - sizeof(EFI_TABLE_HEADER)) / 8,
              "one name for every boot service");

// Read row by row, left to right, in the field order of EFI_RUNTIME_SERVICES; the same indexing
// rule holds as for the boot names.
const char *const kRuntimeSlotNames[] = {
    "GetTime",        "SetTime",     "GetWakeupTime",       "SetWakeupTime", "SetVirtualAddressMap",
    "ConvertPointer", "GetVariable", "GetNextVariableName", "SetVariable",   "GetNextHighMonotonicCount",
    "ResetSystem",    "UpdateCapsule", "QueryCapsuleCapabilities", "QueryVariableInfo",
};
static_assert(sizeof(kRuntimeSlotNames) / sizeof(kRuntimeSlotNames[0]) ==
                  (sizeof(EFI_RUNTIME_SERVICES) - sizeof(EFI_TABLE_HEADER)) / 8,
              "one name for every runtime service");

// Turns a field's byte offset into its place in the name array. AllocatePages sits behind the
// 24-byte header and two pointers, at offset 40, so (40 - 24) / 8 gives 2, and kBootSlotNames[2]
// is its name. An offset inside the header would wrap around, so only service fields may be
// passed.
constexpr size_t SlotIndex(UINTN offset) { return (offset - sizeof(EFI_TABLE_HEADER)) / sizeof(void *); }

// Shared end of the stubs. The call is logged under the one value Service::Unsupported, so the log
// shows that such a call happened but only the stderr line tells which slot it was. Record's
// result can be dropped because ServiceCanFail excludes that value from fault injection.
void ReportUnsupported(SlotTable table, size_t index) {
  auto &state = LiveFakeState();
  state.calls.Record(Service::Unsupported);
  std::fprintf(stderr, "FakeBootServices: %s service %s is not implemented by the fake\n",
               table == SlotTable::Boot ? "boot" : "runtime",
               table == SlotTable::Boot ? kBootSlotNames[index] : kRuntimeSlotNames[index]);
}

// One function per slot, with the slot's own signature where the table has
// one, so that the report can name the slot.
template <typename Slot, SlotTable Table, size_t Index>
struct UnsupportedSlot;

// Serves a slot declared as a plain VOID *, which is how the boot table types its Reserved field.
// With no signature to copy, the stub takes no parameters.
template <SlotTable Table, size_t Index>
struct UnsupportedSlot<VOID *, Table, Index> {
  static EFI_STATUS EFIAPI Call() {
    ReportUnsupported(Table, Index);
    return EFI_UNSUPPORTED;
  }
  // The field is an object pointer, so the function's address needs a cast that the typed slots
  // below do without.
  static VOID *Pointer() { return reinterpret_cast<VOID *>(&Call); }
};

// Takes the parameter list apart so that Call has exactly the type of the field and the assignment
// needs no cast. A slot whose signature ends in an ellipsis does not match this pattern; as the
// primary template is only declared, using the macro on one stops the build instead of storing a
// wrong stub.
template <SlotTable Table, size_t Index, typename... Args>
struct UnsupportedSlot<EFI_STATUS(EFIAPI *)(Args...), Table, Index> {
  static EFI_STATUS EFIAPI Call(Args...) {
    ReportUnsupported(Table, Index);
    return EFI_UNSUPPORTED;
  }
  static auto Pointer() { return &Call; }
};

// For slots that return nothing, such as ResetSystem. The caller gets no status, so the log entry
// and the stderr line are the only signs of the call. Unlike a real reset, the stub returns to its
// caller.
template <SlotTable Table, size_t Index, typename... Args>
struct UnsupportedSlot<VOID(EFIAPI *)(Args...), Table, Index> {
  static VOID EFIAPI Call(Args...) { ReportUnsupported(Table, Index); }
  static auto Pointer() { return &Call; }
};

// One field name drives both choices: decltype picks the specialization with the right signature,
// and OFFSET_OF picks the name for the report. Stall, for example, is at offset 248, so its index
// is (248 - 24) / 8 = 28, which is its entry in kBootSlotNames.
#define ZELK_UNSUPPORTED_BOOT_SERVICE(Table, Field)                         \
  (Table).Field = UnsupportedSlot<decltype((Table).Field), SlotTable::Boot, \
                                  SlotIndex(OFFSET_OF(EFI_BOOT_SERVICES, Field))>::Pointer()
// The same for the runtime table; SlotTable::Runtime makes the report use kRuntimeSlotNames, where
// index 10 is ResetSystem.
#define ZELK_UNSUPPORTED_RUNTIME_SERVICE(Table, Field)                         \
  (Table).Field = UnsupportedSlot<decltype((Table).Field), SlotTable::Runtime, \
                                  SlotIndex(OFFSET_OF(EFI_RUNTIME_SERVICES, Field))>::Pointer()

// ---- Implemented services ----

// The pairs of a multiple-interface call, up to the NULL GUID that ends them.
std::vector<ProtocolPair> ReadProtocolPairs(VA_LIST &args) {
  std::vector<ProtocolPair> pairs;
  for (;;) {
    // The GUID is read and tested by itself because the terminating NULL has no interface behind
    // it; reading both at once would fetch an argument the caller never passed. A call with only
    // the terminator gives an empty list.
    const EFI_GUID *guid = VA_ARG(args, const EFI_GUID *);
    if (guid == nullptr) {
      return pairs;
    }
    // A null interface is kept as it is, since only a null GUID ends the list.
    pairs.push_back({guid, VA_ARG(args, void *)});
  }
}

// Record's result is ignored because RaiseTPL has no status to fail with. The returned value is
// the TPL before the call, which the caller hands back to RestoreTPL.
EFI_TPL EFIAPI FakeRaiseTpl(IN EFI_TPL NewTpl) {
  auto &state = LiveFakeState();
  state.calls.Record(Service::RaiseTPL);
  return state.events.Raise(NewTpl);
}

// Notify functions may run inside this call: lowering the TPL dispatches the notifications queued
// above OldTpl before control returns.
VOID EFIAPI FakeRestoreTpl(IN EFI_TPL OldTpl) {
  auto &state = LiveFakeState();
  state.calls.Record(Service::RestoreTPL);
  state.events.Restore(OldTpl);
}

// Recording comes before the arguments are looked at, so a call with bad arguments counts towards
// an armed fault as well. An injected failure clears *Buffer, as PoolTracker::Allocate does on its
// own failures, so the caller sees the same result from both.
EFI_STATUS EFIAPI FakeAllocatePool(IN EFI_MEMORY_TYPE PoolType, IN UINTN Size, OUT VOID **Buffer) {
  auto &state = LiveFakeState();
  if (auto failure = state.calls.Record(Service::AllocatePool)) {
    if (Buffer != nullptr) {
      *Buffer = nullptr;
    }
    return *failure;
  }
  // An OEM pool type is beyond the range a C++ enum may hold, so the value is
  // read as the bits the C caller passed.
  UINT32 rawType;
  // The memcpy below reads sizeof(rawType) bytes from PoolType, so both must have the same width.
  static_assert(sizeof(rawType) == sizeof(PoolType), "EFI_MEMORY_TYPE is 32 bits wide");
  std::memcpy(&rawType, &PoolType, sizeof(rawType));
  return state.pool.Allocate(rawType, Size, Buffer);
}

// An injected failure returns before the pool is touched: the buffer stays outstanding and can
// still be freed by a later call.
EFI_STATUS EFIAPI FakeFreePool(IN VOID *Buffer) {
  auto &state = LiveFakeState();
  if (auto failure = state.calls.Record(Service::FreePool)) {
    return *failure;
  }
  return state.pool.Free(Buffer);
}

// Differs from CreateEventEx only in passing no group. An injected failure leaves *Event as the
// caller set it.
EFI_STATUS EFIAPI FakeCreateEvent(IN UINT32 Type, IN EFI_TPL NotifyTpl, IN EFI_EVENT_NOTIFY NotifyFunction,
                                  IN VOID *NotifyContext, OUT EFI_EVENT *Event) {
  auto &state = LiveFakeState();
  if (auto failure = state.calls.Record(Service::CreateEvent)) {
    return *failure;
  }
  return state.events.Create(Type, NotifyTpl, NotifyFunction, NotifyContext, nullptr, Event);
}

// EventGroup may be null, which gives an event without a group, just as CreateEvent does.
EFI_STATUS EFIAPI FakeCreateEventEx(IN UINT32 Type, IN EFI_TPL NotifyTpl, IN EFI_EVENT_NOTIFY NotifyFunction,
                                    IN CONST VOID *NotifyContext, IN CONST EFI_GUID *EventGroup, OUT EFI_EVENT *Event) {
  auto &state = LiveFakeState();
  if (auto failure = state.calls.Record(Service::CreateEventEx)) {
    return *failure;
  }
  return state.events.Create(Type, NotifyTpl, NotifyFunction, NotifyContext, EventGroup, Event);
}

// Notify functions whose TPL is above the current one run before this returns. An injected failure
// queues nothing, so no member of the event's group is notified.
EFI_STATUS EFIAPI FakeSignalEvent(IN EFI_EVENT Event) {
  auto &state = LiveFakeState();
  if (auto failure = state.calls.Record(Service::SignalEvent)) {
    return *failure;
  }
  return state.events.Signal(Event);
}

EFI_STATUS EFIAPI FakeCloseEvent(IN EFI_EVENT Event) {
  auto &state = LiveFakeState();
  if (auto failure = state.calls.Record(Service::CloseEvent)) {
    return *failure;
  }
  EFI_STATUS status = state.events.Close(Event);
  if (!EFI_ERROR(status)) {
    state.protocols.Unregister(Event);
  }
  return status;
}

// Installations run at TPL_NOTIFY, as the DXE core holds its protocol
// database lock: the events registered for what they install are signalled
// there, and their notifications run when the TPL drops back.
template <typename Install>
EFI_STATUS InstallAtNotify(Install install) {
  auto &state = LiveFakeState();
  EFI_TPL oldTpl = state.events.Raise(TPL_NOTIFY);
  EFI_STATUS status = install();
  for (EFI_EVENT event : state.protocols.TakeNotifications()) {
    state.events.Signal(event);
  }
  state.events.Restore(oldTpl);
  return status;
}

EFI_STATUS EFIAPI FakeInstallProtocolInterface(IN OUT EFI_HANDLE *Handle, IN EFI_GUID *Protocol,
                                               IN EFI_INTERFACE_TYPE InterfaceType, IN VOID *Interface) {
  auto &state = LiveFakeState();
  if (auto failure = state.calls.Record(Service::InstallProtocolInterface)) {
    return *failure;
  }
  // Only EFI_NATIVE_INTERFACE is in the C++ enum's range; other values a C
  // caller passes are read as bits, to be rejected.
  UINT32 rawType;
  static_assert(sizeof(rawType) == sizeof(InterfaceType), "EFI_INTERFACE_TYPE is 32 bits wide");
  std::memcpy(&rawType, &InterfaceType, sizeof(rawType));
  return InstallAtNotify([&] { return state.protocols.Install(Handle, Protocol, rawType, Interface); });
}

// Under an injected failure the interface stays installed, and the caller must go on treating it
// as published.
EFI_STATUS EFIAPI FakeUninstallProtocolInterface(IN EFI_HANDLE Handle, IN EFI_GUID *Protocol, IN VOID *Interface) {
  auto &state = LiveFakeState();
  if (auto failure = state.calls.Record(Service::UninstallProtocolInterface)) {
    return *failure;
  }
  return state.protocols.Uninstall(Handle, Protocol, Interface);
}

// Clears *Interface on an injected failure, matching ProtocolDatabase::Get, which also leaves null
// there when it fails.
EFI_STATUS EFIAPI FakeHandleProtocol(IN EFI_HANDLE Handle, IN EFI_GUID *Protocol, OUT VOID **Interface) {
  auto &state = LiveFakeState();
  if (auto failure = state.calls.Record(Service::HandleProtocol)) {
    if (Interface != nullptr) {
      *Interface = nullptr;
    }
    return *failure;
  }
  return state.protocols.Get(Handle, Protocol, Interface);
}

// The DXE core checks neither the event nor, later, the key; the fake
// rejects a stale or foreign one, as it does every token.
EFI_STATUS EFIAPI FakeRegisterProtocolNotify(IN EFI_GUID *Protocol, IN EFI_EVENT Event, OUT VOID **Registration) {
  auto &state = LiveFakeState();
  if (auto failure = state.calls.Record(Service::RegisterProtocolNotify)) {
    return *failure;
  }
  if (Protocol == nullptr || Registration == nullptr || !state.events.Exists(Event)) {
    return EFI_INVALID_PARAMETER;
  }
  *Registration = state.protocols.Register(*Protocol, Event);
  return EFI_SUCCESS;
}

// With a registration key, Protocol is not read (as in the DXE core).
EFI_STATUS EFIAPI FakeLocateProtocol(IN EFI_GUID *Protocol, IN VOID *Registration, OUT VOID **Interface) {
  auto &state = LiveFakeState();
  if (auto failure = state.calls.Record(Service::LocateProtocol)) {
    if (Interface != nullptr) {
      *Interface = nullptr;
    }
    return *failure;
  }
  if (Registration == nullptr) {
    return state.protocols.Locate(Protocol, Interface);
  }
  if (Interface == nullptr || !state.protocols.IsRegistration(Registration)) {
    return EFI_INVALID_PARAMETER;
  }
  return state.protocols.LocateNext(Registration, Interface);
}

EFI_STATUS EFIAPI FakeInstallMultipleProtocolInterfaces(IN OUT EFI_HANDLE *Handle, ...) {
  VA_LIST args;
  VA_START(args, Handle);
  std::vector<ProtocolPair> pairs = ReadProtocolPairs(args);
  VA_END(args);

  auto &state = LiveFakeState();
  if (auto failure = state.calls.Record(Service::InstallMultipleProtocolInterfaces)) {
    return *failure;
  }
  // Firmware installs the whole list at TPL_NOTIFY; notifications that come
  // due meanwhile (also for a pair that a later failure takes back) run when
  // the TPL drops again.
  return InstallAtNotify([&] { return state.protocols.InstallMultiple(Handle, pairs); });
}

// Reads its list just as the install call does, and the list needs the same NULL terminator. An
// injected failure removes none of the pairs.
EFI_STATUS EFIAPI FakeUninstallMultipleProtocolInterfaces(IN EFI_HANDLE Handle, ...) {
  VA_LIST args;
  VA_START(args, Handle);
  std::vector<ProtocolPair> pairs = ReadProtocolPairs(args);
  VA_END(args);

  auto &state = LiveFakeState();
  if (auto failure = state.calls.Record(Service::UninstallMultipleProtocolInterfaces)) {
    return *failure;
  }
  return state.protocols.UninstallMultiple(Handle, pairs);
}

// memmove and not memcpy, because CopyMem allows the two ranges to overlap.
VOID EFIAPI FakeCopyMem(IN VOID *Destination, IN VOID *Source, IN UINTN Length) {
  LiveFakeState().calls.Record(Service::CopyMem);
  std::memmove(Destination, Source, Length);
}

// Size comes before Value here, while memset wants the value first, so the two arguments change
// places.
VOID EFIAPI FakeSetMem(IN VOID *Buffer, IN UINTN Size, IN UINT8 Value) {
  LiveFakeState().calls.Record(Service::SetMem);
  std::memset(Buffer, Value, Size);
}

// ---- Table headers ----

constexpr UINT64 kBootServicesSignature = 0x56524553544F4F42ULL;     // "BOOTSERV"
// The signatures are stored low byte first, so on a little-endian machine the text reads in order
// in memory.
constexpr UINT64 kRuntimeServicesSignature = 0x56524553544E5552ULL;  // "RUNTSERV"
constexpr UINT64 kSystemTableSignature = 0x5453595320494249ULL;      // "IBI SYST"
// The major version goes in the upper 16 bits and the minor, as two decimal digits, in the lower:
// 2 and 70 give 0x00020046.
constexpr UINT32 kTableRevision = (2U << 16) | 70U;                  // 2.70

// The CRC-32 that firmware stores in a table header, so that code checking
// it sees a sound table.
UINT32 Crc32(const void *data, size_t size) {
  // Bitwise CRC-32 in its reflected form, working from the lowest bit up. It starts from all ones
  // and inverts the result; the nine ASCII bytes "123456789" give 0xCBF43926, and an empty range
  // gives 0.
  const auto *bytes = static_cast<const unsigned char *>(data);
  UINT32 crc = 0xFFFFFFFFU;
  for (size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) {
      // The subtraction builds a mask without a branch: a low bit of 1 gives 0xFFFFFFFF and lets
      // the polynomial through, while 0 gives 0 and leaves just the shift.
      crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
  }
  return ~crc;
}

// Must run after the last field of the table is set, since the checksum covers the whole table and
// not just the header. Whoever changes a slot afterwards has to seal again, or the stored CRC no
// longer matches.
template <typename Table>
void SealHeader(Table &table, UINT64 signature) {
  table.Hdr.Signature = signature;
  table.Hdr.Revision = kTableRevision;
  table.Hdr.HeaderSize = sizeof(Table);
  // The field lies within the checksummed range and is defined to count as zero, so a checker must
  // zero it as well before it compares.
  table.Hdr.CRC32 = 0;
  table.Hdr.Reserved = 0;
  table.Hdr.CRC32 = Crc32(&table, sizeof(Table));
}

// Copies unit by unit because char16_t and CHAR16 are distinct types even where both are 16 bits
// wide. The buffer is static, so the pointer put in the system table stays valid after the return;
// its 15 units include the terminator.
CHAR16 *FirmwareVendor() {
  static const char16_t text[] = u"Zelk host fake";
  static CHAR16 vendor[sizeof(text) / sizeof(text[0])];
  for (size_t i = 0; i < sizeof(text) / sizeof(text[0]); ++i) {
    vendor[i] = static_cast<CHAR16>(text[i]);
  }
  return vendor;
}

}  // namespace

void FillTables(EFI_BOOT_SERVICES &bs, EFI_RUNTIME_SERVICES &rt, EFI_SYSTEM_TABLE &st) {
  bs = EFI_BOOT_SERVICES{};
  bs.RaiseTPL = FakeRaiseTpl;
  bs.RestoreTPL = FakeRestoreTpl;
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, AllocatePages);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, FreePages);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, GetMemoryMap);
  bs.AllocatePool = FakeAllocatePool;
  bs.FreePool = FakeFreePool;
  bs.CreateEvent = FakeCreateEvent;
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, SetTimer);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, WaitForEvent);
  bs.SignalEvent = FakeSignalEvent;
  bs.CloseEvent = FakeCloseEvent;
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, CheckEvent);
  bs.InstallProtocolInterface = FakeInstallProtocolInterface;
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, ReinstallProtocolInterface);
  bs.UninstallProtocolInterface = FakeUninstallProtocolInterface;
  bs.HandleProtocol = FakeHandleProtocol;
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, Reserved);
  bs.RegisterProtocolNotify = FakeRegisterProtocolNotify;
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, LocateHandle);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, LocateDevicePath);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, InstallConfigurationTable);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, LoadImage);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, StartImage);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, Exit);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, UnloadImage);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, ExitBootServices);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, GetNextMonotonicCount);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, Stall);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, SetWatchdogTimer);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, ConnectController);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, DisconnectController);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, OpenProtocol);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, CloseProtocol);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, OpenProtocolInformation);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, ProtocolsPerHandle);
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, LocateHandleBuffer);
  bs.LocateProtocol = FakeLocateProtocol;
  bs.InstallMultipleProtocolInterfaces = FakeInstallMultipleProtocolInterfaces;
  bs.UninstallMultipleProtocolInterfaces = FakeUninstallMultipleProtocolInterfaces;
  ZELK_UNSUPPORTED_BOOT_SERVICE(bs, CalculateCrc32);
  bs.CopyMem = FakeCopyMem;
  bs.SetMem = FakeSetMem;
  bs.CreateEventEx = FakeCreateEventEx;
  SealHeader(bs, kBootServicesSignature);

  rt = EFI_RUNTIME_SERVICES{};
  ZELK_UNSUPPORTED_RUNTIME_SERVICE(rt, GetTime);
  ZELK_UNSUPPORTED_RUNTIME_SERVICE(rt, SetTime);
  ZELK_UNSUPPORTED_RUNTIME_SERVICE(rt, GetWakeupTime);
  ZELK_UNSUPPORTED_RUNTIME_SERVICE(rt, SetWakeupTime);
  ZELK_UNSUPPORTED_RUNTIME_SERVICE(rt, SetVirtualAddressMap);
  ZELK_UNSUPPORTED_RUNTIME_SERVICE(rt, ConvertPointer);
  ZELK_UNSUPPORTED_RUNTIME_SERVICE(rt, GetVariable);
  ZELK_UNSUPPORTED_RUNTIME_SERVICE(rt, GetNextVariableName);
  ZELK_UNSUPPORTED_RUNTIME_SERVICE(rt, SetVariable);
  ZELK_UNSUPPORTED_RUNTIME_SERVICE(rt, GetNextHighMonotonicCount);
  ZELK_UNSUPPORTED_RUNTIME_SERVICE(rt, ResetSystem);
  ZELK_UNSUPPORTED_RUNTIME_SERVICE(rt, UpdateCapsule);
  ZELK_UNSUPPORTED_RUNTIME_SERVICE(rt, QueryCapsuleCapabilities);
  ZELK_UNSUPPORTED_RUNTIME_SERVICE(rt, QueryVariableInfo);
  SealHeader(rt, kRuntimeServicesSignature);

  st = EFI_SYSTEM_TABLE{};
  st.FirmwareVendor = FirmwareVendor();
  st.FirmwareRevision = 1;
  st.RuntimeServices = &rt;
  st.BootServices = &bs;
  SealHeader(st, kSystemTableSignature);
}

}  // namespace zelk::host::fake
