#!/bin/sh
# Launches Torvane --dump in a sandbox (its own system root with the helper's launch file, a copy of the
# sample medium that needs neither a network nor free space, test-mode settings that skip the splash and
# the authorization) and compares the main window's view tree with the expected file.
# Usage: dump-main-window.sh <Torvane executable> <sample medium> <expected dump>
set -eu
program=$1 medium=$2 expected=$3
. "$(dirname "$0")/torvane-sandbox.sh"
make_sandbox "$medium"
sed -i -e "s/^FLG_ComboPKG=0/FLG_ComboPKG=1/" -e "/^NUM_FreeSpace=/d" "$sandbox/medium/_cdres/default.ini"
cat > "$sandbox/settings.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CDPath</key><string>$sandbox/medium</string>
<key>LanguageCode</key><string>EN</string>
<key>RequestAuthorization</key><false/>
<key>UninstallHelperToolWhenTerminated</key><false/>
<key>Splash</key><dict><key>Show</key><false/></dict>
</dict></plist>
PLIST

SUITE_SYSTEM_ROOT="$sandbox/root" TESSEL_TEST_MODE_SETTINGS="$sandbox/settings.plist" "$program" --dump --headless > "$sandbox/dump.txt"
if ! diff -u "$expected" "$sandbox/dump.txt"; then
    echo "main window dump differs from $expected" >&2
    exit 1
fi
echo "1 passed, 0 failed"
