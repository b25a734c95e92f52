# Runs the fuzzer for RUNS inputs with a fixed seed, starting from a fresh
# copy of SEED_CORPUS in WORK_DIR (libFuzzer adds the inputs it keeps to its
# working corpus). A mismatch or sanitizer report fails the run; the input
# that caused it is kept in WORK_DIR/artifacts.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent

foreach(VARIABLE FUZZER SEED_CORPUS WORK_DIR RUNS)
  if(NOT DEFINED ${VARIABLE})
    message(FATAL_ERROR "RunBoundedFuzz.cmake needs -D${VARIABLE}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR}/corpus)
file(MAKE_DIRECTORY ${WORK_DIR}/corpus ${WORK_DIR}/artifacts)
file(GLOB SEEDS ${SEED_CORPUS}/*)
if(NOT SEEDS)
  message(FATAL_ERROR "no seed in ${SEED_CORPUS}")
endif()
file(COPY ${SEEDS} DESTINATION ${WORK_DIR}/corpus)

execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -print_final_stats=1 -artifact_prefix=${WORK_DIR}/artifacts/
          ${WORK_DIR}/corpus
  RESULT_VARIABLE RESULT)
if(NOT RESULT EQUAL 0)
  message(FATAL_ERROR "the fuzzer stopped with ${RESULT}; see ${WORK_DIR}/artifacts")
endif()
