// Private to the fake: handles and the protocol interfaces installed on them.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
}

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zelk::host::fake {

struct ProtocolPair {
  const EFI_GUID *guid;
  void *interface;
};

// The services' semantics without call accounting or task priority; the
// table's trampolines add those.
class ProtocolDatabase {
 public:
  // type is the raw interface type, as a C caller may pass any value.
  EFI_STATUS Install(EFI_HANDLE *handle, const EFI_GUID *guid, UINT32 type, void *interface);
  EFI_STATUS Uninstall(EFI_HANDLE handle, const EFI_GUID *guid, void *interface);
  EFI_STATUS Get(EFI_HANDLE handle, const EFI_GUID *guid, void **interface) const;
  EFI_STATUS Locate(const EFI_GUID *guid, void **interface) const;
  // All pairs or none: a failure removes what the call had installed.
  EFI_STATUS InstallMultiple(EFI_HANDLE *handle, const std::vector<ProtocolPair> &pairs);
  EFI_STATUS UninstallMultiple(EFI_HANDLE handle, const std::vector<ProtocolPair> &pairs);

  // RegisterProtocolNotify's registrations. Every installation queues the
  // events registered for its protocol; TakeNotifications() hands them to
  // the caller, which signals them.
  void *Register(const EFI_GUID &guid, EFI_EVENT event);
  // The next interface of a registration, as LocateProtocol with its key.
  EFI_STATUS LocateNext(void *registration, void **interface);
  bool IsRegistration(void *registration) const { return registrations_.count(registration) != 0; }
  void Unregister(EFI_EVENT event);
  std::vector<EFI_EVENT> TakeNotifications();

  EFI_HANDLE CreateImageHandle();
  bool Exists(EFI_HANDLE handle) const { return handles_.count(handle) != 0; }
  std::vector<EFI_HANDLE> Handles() const;
  std::vector<EFI_GUID> VisibleProtocolsOn(EFI_HANDLE handle) const;
  void *VisibleInterfaceOn(EFI_HANDLE handle, const EFI_GUID &guid) const;
  std::vector<EFI_HANDLE> HandlesWithVisible(const EFI_GUID &guid) const;
  void Clear();

 private:
  struct Installed {
    EFI_GUID guid;
    void *interface;
    std::uint64_t order;  // across all handles, for LocateProtocol's choice
  };
  using Protocols = std::vector<Installed>;

  static const Installed *Find(const Protocols &protocols, const EFI_GUID &guid);
  const Protocols *ProtocolsOf(EFI_HANDLE handle) const;

  struct Registration {
    EFI_GUID guid;
    EFI_EVENT event;
    // The order of the last interface handed out; none before the first.
    std::optional<std::uint64_t> position;
  };

  // Tokens only grow, so the key order is the creation order.
  std::map<EFI_HANDLE, Protocols> handles_;
  std::uint64_t nextOrder_ = 0;
  std::map<void *, Registration> registrations_;
  std::vector<EFI_EVENT> notifications_;
};

}  // namespace zelk::host::fake
