#!/bin/sh
# tests/base/state_signs_up.sh ARCHIVE...: fails when an object file of the
# floor libraries holds writable data (a module global, a static local) but
# signs up no reset with ModuleReset, so that ResetAllModuleState would pass
# it by. Constants (kName: some builds keep them in writable sections) and
# the few lists named below, which the program only reads, are no state.
set -eu
symbols=$(nm -A -C "$@")
printf '%s\n' "$symbols" | awk '
  BEGIN {
    fixed["inputDeviceNames"] = 1
    fixed["memoryModeNames"] = 1
    fixed["videoModeNames"] = 1
    fixed["(anonymous namespace)::noChoices"] = 1
    fixed["(anonymous namespace)::noPrinterItems"] = 1
    fixed["(anonymous namespace)::noPrinterNames"] = 1
  }
  {
    # "archive:member:address type name", the address blank for an
    # undefined symbol.
    split($0, part, ":")
    file = part[1] ":" part[2]
    rest = substr($0, length(file) + 2)
    type = substr(rest, 18, 1)
    name = substr(rest, 20)
    if (name ~ /^ModuleReset::ModuleReset\(/) { signed[file] = 1; signers++; next }
    if (type !~ /^[bBdD]$/) next
    if (name ~ /^(\.|__|guard variable|vtable|typeinfo|DW\.ref)/) next
    if (name in fixed || name ~ /(^|::)k[A-Z][A-Za-z0-9]*$/) next
    state[file] = state[file] " " name
  }
  END {
    if (signers == 0) { print "no file signs up a reset: nothing was read"; exit 1 }
    bad = 0
    for (f in state) if (!(f in signed)) { print f ":" state[f]; bad = 1 }
    exit bad
  }'
