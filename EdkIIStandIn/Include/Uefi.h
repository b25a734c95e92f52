/** @file
  Everything a UEFI module needs to talk to firmware: base types, status codes,
  the system table and the boot and runtime services.
**/

#ifndef UEFI_H_
#define UEFI_H_

#include <Uefi/UefiBaseType.h>
#include <Uefi/UefiSpec.h>

#endif
