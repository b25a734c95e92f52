// The protocol database of the boot-services fake.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "FakeProtocolDatabase.h"

#include "FakeTokens.h"
#include "GuidOps.h"

#include <algorithm>

namespace zelk::host::fake {
namespace {

// Stands for the loaded-image protocol of a real image handle; no module
// knows this GUID, so the marker only keeps the handle alive.
const EFI_GUID kImageHandleMarkerGuid = {0x8d3c0f1e, 0x5b7a, 0x4e02, {0x9c, 0x41, 0x6a, 0x2e, 0xd7, 0x13, 0xb8, 0x55}};
// Only the address is used, as the marker's interface pointer; the value is never read.
int imageHandleMarkerInterface;

}  // namespace

// Null when the GUID is absent. At most one entry can match, because Install refuses a GUID the
// handle already carries. The result points into the vector, so it must not be kept across an
// Install or Uninstall on that handle.
const ProtocolDatabase::Installed *ProtocolDatabase::Find(const Protocols &protocols, const EFI_GUID &guid) {
  auto it =
      std::find_if(protocols.begin(), protocols.end(), [&](const Installed &entry) { return entry.guid == guid; });
  return it == protocols.end() ? nullptr : &*it;
}

const ProtocolDatabase::Protocols *ProtocolDatabase::ProtocolsOf(EFI_HANDLE handle) const {
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : &it->second;
}

EFI_STATUS ProtocolDatabase::Install(EFI_HANDLE *handle, const EFI_GUID *guid, UINT32 type, void *interface) {
  if (handle == nullptr || guid == nullptr || type != EFI_NATIVE_INTERFACE) {
    return EFI_INVALID_PARAMETER;
  }
  // A null *handle asks for a new handle. Any other value must be a handle still in the map that
  // does not carry this GUID yet.
  if (*handle != nullptr) {
    const Protocols *existing = ProtocolsOf(*handle);
    if (existing == nullptr || Find(*existing, *guid) != nullptr) {
      return EFI_INVALID_PARAMETER;
    }
  } else {
    *handle = NewToken(TokenKind::Handle);
  }
  // The order number is shared by all handles, so it ranks installations across the whole
  // database. For a new token, operator[] creates the map entry here, which means a rejected call
  // leaves no empty handle behind.
  handles_[*handle].push_back({*guid, interface, nextOrder_++});
  // Events are only queued here; the caller collects them with TakeNotifications. An event
  // registered twice for this GUID is queued twice.
  for (const auto &[key, registration] : registrations_) {
    if (registration.guid == *guid) {
      notifications_.push_back(registration.event);
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS ProtocolDatabase::Uninstall(EFI_HANDLE handle, const EFI_GUID *guid, void *interface) {
  auto it = handles_.find(handle);
  if (it == handles_.end() || guid == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  Protocols &protocols = it->second;
  auto entry = std::find_if(protocols.begin(), protocols.end(), [&](const Installed &installed) {
    return installed.guid == *guid && installed.interface == interface;
  });
  if (entry == protocols.end()) {
    return EFI_NOT_FOUND;
  }
  protocols.erase(entry);
  // A handle exists only while it carries a protocol. Once it is erased, its token is never issued
  // again, so later calls with it fail as unknown.
  if (protocols.empty()) {
    handles_.erase(it);
  }
  return EFI_SUCCESS;
}

EFI_STATUS ProtocolDatabase::Get(EFI_HANDLE handle, const EFI_GUID *guid, void **interface) const {
  if (interface != nullptr) {
    *interface = nullptr;
  }
  if (guid == nullptr || interface == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  const Protocols *protocols = ProtocolsOf(handle);
  // An unknown handle is an invalid parameter, while a known handle without the protocol is
  // unsupported.
  if (protocols == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  const Installed *entry = Find(*protocols, *guid);
  if (entry == nullptr) {
    return EFI_UNSUPPORTED;
  }
  *interface = entry->interface;
  return EFI_SUCCESS;
}

EFI_STATUS ProtocolDatabase::Locate(const EFI_GUID *guid, void **interface) const {
  if (interface == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  *interface = nullptr;
  if (guid == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  // The interface installed first wins, wherever it is.
  const Installed *first = nullptr;
  // Map order is handle creation order, which need not be installation order: if the older handle
  // got the protocol at order 5 and the newer one at order 3, the newer one's interface is
  // returned.
  for (const auto &[handle, protocols] : handles_) {
    const Installed *entry = Find(protocols, *guid);
    if (entry != nullptr && (first == nullptr || entry->order < first->order)) {
      first = entry;
    }
  }
  if (first == nullptr) {
    return EFI_NOT_FOUND;
  }
  *interface = first->interface;
  return EFI_SUCCESS;
}

EFI_STATUS ProtocolDatabase::InstallMultiple(EFI_HANDLE *handle, const std::vector<ProtocolPair> &pairs) {
  if (handle == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  // Work on a copy: *handle changes only when every pair went in.
  EFI_HANDLE target = *handle;
  for (size_t done = 0; done < pairs.size(); ++done) {
    // The first Install fills a null target, so the remaining pairs land on that same handle.
    EFI_STATUS status = Install(&target, pairs[done].guid, EFI_NATIVE_INTERFACE, pairs[done].interface);
    if (EFI_ERROR(status)) {
      // Newest first, so that a handle this call created goes with its last protocol.
      for (size_t undo = done; undo-- > 0;) {
        // With pairs A, B, C and a failure at C, done is 2 and the loop removes B, then A.
        // Notifications already queued for them stay queued.
        Uninstall(target, pairs[undo].guid, pairs[undo].interface);
      }
      return status;
    }
  }
  *handle = target;
  return EFI_SUCCESS;
}

EFI_STATUS ProtocolDatabase::UninstallMultiple(EFI_HANDLE handle, const std::vector<ProtocolPair> &pairs) {
  const Protocols *protocols = ProtocolsOf(handle);
  if (protocols == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  // Check every pair before removing any, so that a failure leaves the handle
  // whole even when the earlier pairs were all of its protocols. A pair named
  // twice counts as not installed the second time.
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].guid == nullptr) {
      return EFI_INVALID_PARAMETER;
    }
    const EFI_GUID &guid = *pairs[i].guid;
    const Installed *entry = Find(*protocols, guid);
    // Earlier GUIDs can be dereferenced without a check, since a null one would have ended the
    // loop at its own turn.
    bool namedBefore = std::any_of(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(i),
                                   [&](const ProtocolPair &earlier) { return *earlier.guid == guid; });
    if (entry == nullptr || entry->interface != pairs[i].interface || namedBefore) {
      return EFI_INVALID_PARAMETER;
    }
  }
  // The last removal may erase the handle and leave the protocols pointer dangling, so this loop
  // goes by handle alone.
  for (const ProtocolPair &pair : pairs) {
    Uninstall(handle, pair.guid, pair.interface);
  }
  return EFI_SUCCESS;
}

void *ProtocolDatabase::Register(const EFI_GUID &guid, EFI_EVENT event) {
  void *key = NewToken(TokenKind::Registration);
  // With no position yet, the key's first LocateNext also considers interfaces installed before
  // the registration.
  registrations_[key] = {guid, event, std::nullopt};
  return key;
}

EFI_STATUS ProtocolDatabase::LocateNext(void *key, void **interface) {
  *interface = nullptr;
  // The key must be a live one, which IsRegistration tells: at() throws for any other.
  Registration &registration = registrations_.at(key);
  // The interface installed next after the last one handed out, wherever it is.
  const Installed *next = nullptr;
  // With matching orders 2, 5 and 7 and position 2, this picks 5, the next call picks 7, and the
  // one after finds nothing until a later installation.
  for (const auto &[handle, protocols] : handles_) {
    for (const Installed &entry : protocols) {
      bool newer = !registration.position.has_value() || entry.order > *registration.position;
      if (entry.guid == registration.guid && newer && (next == nullptr || entry.order < next->order)) {
        next = &entry;
      }
    }
  }
  if (next == nullptr) {
    return EFI_NOT_FOUND;
  }
  // Keeping the order number rather than a pointer lets the walk continue after this interface is
  // uninstalled.
  registration.position = next->order;
  *interface = next->interface;
  return EFI_SUCCESS;
}

void ProtocolDatabase::Unregister(EFI_EVENT event) {
  for (auto it = registrations_.begin(); it != registrations_.end();) {
    it = it->second.event == event ? registrations_.erase(it) : std::next(it);
  }
}

std::vector<EFI_EVENT> ProtocolDatabase::TakeNotifications() {
  std::vector<EFI_EVENT> taken;
  // The swap empties the member, so each queued event is handed out once and installations made
  // while the caller signals them start a fresh list.
  taken.swap(notifications_);
  return taken;
}

EFI_HANDLE ProtocolDatabase::CreateImageHandle() {
  EFI_HANDLE handle = nullptr;
  Install(&handle, &kImageHandleMarkerGuid, EFI_NATIVE_INTERFACE, &imageHandleMarkerInterface);
  return handle;
}

std::vector<EFI_HANDLE> ProtocolDatabase::Handles() const {
  std::vector<EFI_HANDLE> handles;
  for (const auto &entry : handles_) {
    handles.push_back(entry.first);
  }
  return handles;
}

std::vector<EFI_GUID> ProtocolDatabase::VisibleProtocolsOn(EFI_HANDLE handle) const {
  std::vector<EFI_GUID> guids;
  if (const Protocols *protocols = ProtocolsOf(handle)) {
    for (const Installed &entry : *protocols) {
      if (entry.guid != kImageHandleMarkerGuid) {
        guids.push_back(entry.guid);
      }
    }
  }
  return guids;
}

void *ProtocolDatabase::VisibleInterfaceOn(EFI_HANDLE handle, const EFI_GUID &guid) const {
  const Protocols *protocols = ProtocolsOf(handle);
  // Null can mean an unknown handle, the hidden marker, an absent protocol or one installed with a
  // null interface.
  const Installed *entry = protocols == nullptr || guid == kImageHandleMarkerGuid ? nullptr : Find(*protocols, guid);
  return entry == nullptr ? nullptr : entry->interface;
}

std::vector<EFI_HANDLE> ProtocolDatabase::HandlesWithVisible(const EFI_GUID &guid) const {
  std::vector<EFI_HANDLE> handles;
  if (guid == kImageHandleMarkerGuid) {
    return handles;
  }
  for (const auto &[handle, protocols] : handles_) {
    if (Find(protocols, guid) != nullptr) {
      handles.push_back(handle);
    }
  }
  return handles;
}

void ProtocolDatabase::Clear() {
  handles_.clear();
  // Numbering can restart because the registrations, whose positions refer to old numbers, are
  // dropped as well.
  nextOrder_ = 0;
  registrations_.clear();
  notifications_.clear();
}

}  // namespace zelk::host::fake
