/** @file
  The floor under `check`'s time: libyaml's event parse of a file and
  nothing else (each event made and dropped), as the tool's reader gets its
  events. The benchmark times it beside `check` on the same files.

  Usage: zelk-yaml-events FILE

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <stdio.h>
#include <yaml.h>

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: zelk-yaml-events FILE\n");
    return 2;
  }
  FILE *file = fopen(argv[1], "rb");
  if (file == NULL) {
    perror(argv[1]);
    return 2;
  }
  yaml_parser_t parser;
  if (yaml_parser_initialize(&parser) == 0) {
    return 2;
  }
  yaml_parser_set_input_file(&parser, file);
  unsigned long events = 0;
  int status = 0;
  for (int done = 0; !done;) {
    yaml_event_t event;
    if (yaml_parser_parse(&parser, &event) == 0) {
      status = 1;  // malformed: the parse stops there, as the tool's does
      break;
    }
    done = event.type == YAML_STREAM_END_EVENT;
    ++events;
    yaml_event_delete(&event);
  }
  yaml_parser_delete(&parser);
  fclose(file);
  printf("%lu events\n", events);
  return status;
}
