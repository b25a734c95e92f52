/** @file
  The dependency library has no code: its .inf's [Depex] is all it adds to
  the module it is linked into. The build wants one source per library.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <Base.h>
