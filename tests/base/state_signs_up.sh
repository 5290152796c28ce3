#!/bin/sh
# tests/base/state_signs_up.sh ARCHIVE...: fails when an object file of the
# floor libraries holds writable data (a module global, a static local) but
# signs up no reset with ModuleReset, so that ResetAllModuleState would pass
# it by, or when it keeps its state in more than one global: a module's state
# is one record whose starting values its type holds, so that its reset is
# `state = {}` and cannot leave a member behind.
#
# No state: constants (kName: some builds keep them in writable sections),
# references (the names other files use for a record's members, in
# .data.rel.ro) and the lists below, which the program only reads, or which
# hold no data. Kept apart from the records, each by its name in its file:
# routine pointers that a higher floor sets, host handles and lock
# descriptors, which a reset closes rather than forgets.
set -eu
symbols=$(nm -A -C -f sysv "$@")
printf '%s\n' "$symbols" | awk -F'|' '
  BEGIN {
    # Read only, or holding no data.
    apart["selection_names.cpp.o:inputDeviceNames"] = 1
    apart["selection_names.cpp.o:memoryModeNames"] = 1
    apart["selection_names.cpp.o:videoModeNames"] = 1
    apart["video_memory_input.cpp.o:(anonymous namespace)::noChoices"] = 1
    apart["program_init.cpp.o:(anonymous namespace)::noPrinterItems"] = 1
    apart["program_init.cpp.o:(anonymous namespace)::noPrinterNames"] = 1
    apart["printers.cpp.o:PrinterPortNames()::names"] = 1
    apart["printers.cpp.o:PrinterPortChoices()::choices"] = 1
    apart["answers.cpp.o:(anonymous namespace)::unansweredKeys"] = 1
    apart["line_interface.cpp.o:(anonymous namespace)::pausedScreen"] = 1
    apart["module_state.cpp.o:(anonymous namespace)::Routines()::routines"] = 1
    # Routine pointers set from a floor above, and the end steps they fill.
    apart["terminate.cpp.o:ExitHook"] = 1
    apart["terminate.cpp.o:(anonymous namespace)::terminator"] = 1
    apart["heap.cpp.o:(anonymous namespace)::failCheck"] = 1
    apart["ending_signal.cpp.o:(anonymous namespace)::routines"] = 1
    apart["ending_signal.cpp.o:(anonymous namespace)::routineCount"] = 1
    apart["ending_signal.cpp.o:(anonymous namespace)::ordinarySteps"] = 1
    apart["ending_signal.cpp.o:(anonymous namespace)::signalSteps"] = 1
    apart["ending_signal.cpp.o:(anonymous namespace)::atExitRegistered"] = 1
    apart["keyboard.cpp.o:(anonymous namespace)::source"] = 1
    apart["video.cpp.o:(anonymous namespace)::display"] = 1
    apart["critical_error.cpp.o:(anonymous namespace)::current"] = 1
    apart["dos_disk_free.cpp.o:(anonymous namespace)::freeSpaceProbe"] = 1
    apart["crit_error.cpp.o:CritErrorExit"] = 1
    apart["answers.cpp.o:MisfitCleanup"] = 1
    apart["prompt_box.cpp.o:NoticeEscapeRoutine"] = 1
    # Host handles and lock descriptors.
    apart["answer_file.cpp.o:(anonymous namespace)::recordFd"] = 1
    apart["work_dir_lock.cpp.o:(anonymous namespace)::lockFd"] = 1
    apart["work_dir_lock.cpp.o:(anonymous namespace)::destinationFd"] = 1
  }
  {
    # "archive:member:name|value|class|type|size|line|section", the value
    # blank for an undefined symbol.
    head = $1
    sub(/ +$/, "", head)
    at = index(head, ".o:")
    if (at == 0) next
    file = substr(head, 1, at + 1)
    name = substr(head, at + 3)
    member = file
    sub(/^.*:/, "", member)
    type = $3
    gsub(/ /, "", type)
    section = $7
    gsub(/ /, "", section)
    if (name ~ /^ModuleReset::ModuleReset\(/) { signed[file] = 1; signers++; next }
    if (type !~ /^[bBdD]$/) next
    if (section ~ /^\.data\.rel\.ro/) next
    if (name ~ /^(\.|__|guard variable|vtable|typeinfo|DW\.ref)/) next
    if ((member ":" name) in apart || name ~ /(^|::)k[A-Z][A-Za-z0-9]*$/) next
    state[file] = state[file] " " name
    count[file]++
  }
  END {
    if (signers == 0) { print "no file signs up a reset: nothing was read"; exit 1 }
    bad = 0
    for (f in state) {
      if (!(f in signed)) { print f ": no reset for" state[f]; bad = 1 }
      if (count[f] > 1) { print f ": more than one record:" state[f]; bad = 1 }
    }
    exit bad
  }'
