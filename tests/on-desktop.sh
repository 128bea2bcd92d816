#!/bin/sh
# on-desktop.sh <wine> <program> [<argument>...]
#
# ctest's emulator for the tests under Wine. A test that asks for a desktop
# (RESOURCE_GROUPS desktops:1) is handed one by ctest when it runs with the rig's
# resource file (scripts/lib/rig.sh: rig_start_desktops): a virtual display and a Wine
# prefix of its own, so tests that own the focus or the thread's boxes can run side by
# side. Without one (ctest run by hand, no resource file) the test uses the DISPLAY
# and WINEPREFIX it was started with.
if [ -n "${CTEST_RESOURCE_GROUP_0_DESKTOPS:-}" ]; then
  id=${CTEST_RESOURCE_GROUP_0_DESKTOPS#id:}
  id=${id%%,*}
  desktop="${RUNHELD_DESKTOPS:?the rig did not say where its desktops are}/$id.env"
  [ -r "$desktop" ] || { echo "on-desktop.sh: no desktop $id ($desktop)" >&2; exit 1; }
  . "$desktop"
fi
# Wine without address randomization, as the rig runs it (scripts/lib/rig.sh says why).
exec setarch "$(uname -m)" --addr-no-randomize "$@"
