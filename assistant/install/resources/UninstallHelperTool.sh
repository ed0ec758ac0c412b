#!/bin/sh
# Run as root at the end: removes the helper service's launch file and program, so the service stops
# and the assistant no longer finds it installed.
root="${SUITE_SYSTEM_ROOT:-}"
rm -f "$root/Library/LaunchDaemons/com.norvo.Torvane.helper.plist"
rm -f "$root/Library/PrivilegedHelperTools/com.norvo.Torvane.helper"
