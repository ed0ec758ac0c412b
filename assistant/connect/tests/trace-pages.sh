#!/bin/sh
# Walks Torvane's pages (torvane-page-walk, as the built Torvane.app) in a sandbox on the sample medium with
# the scripted network-setup bundle and compares the pages shown and the messages sent with the expected
# trace.
# Usage: trace-pages.sh <torvane-page-walk> <sample medium> <FakeWispel.bundle> <connection kind> <expected trace>
#                       [<with-xvfb> <screenshot folder>]
#   connection kind: wired, usb, or wired-cancel (the wired setup whose list of printers the person
#   cancels). With the last two, the walk runs in windows on a display of its own and keeps each page's
#   screenshot in the folder; otherwise it runs headless.
set -eu
program=$1 medium=$2 bundle=$3 kind=$4 expected=$5 runner=${6:-} screenshots=${7:-}
. "$(dirname "$0")/../../shell/tests/torvane-sandbox.sh"
make_sandbox "$medium"
sed -i -e "/^NUM_FreeSpace=/d" "$sandbox/medium/_cdres/default.ini"

walk=
case $kind in
wired) choice=12 ;;
wired-cancel) choice=12 walk=--cancel-connection-sheets ;;
usb) choice=1 ;;
*) echo "unknown connection kind $kind" >&2; exit 2 ;;
esac
cat > "$sandbox/settings.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CDPath</key><string>$sandbox/medium</string>
<key>LanguageCode</key><string>EN</string>
<key>RequestAuthorization</key><false/>
<key>UninstallHelperToolWhenTerminated</key><false/>
<key>WispelPath</key><string>$bundle</string>
<key>Splash</key><dict><key>Show</key><false/></dict>
<key>Default</key><dict><key>Result</key><integer>11</integer></dict>
<key>AccessDestination</key><dict><key>Result</key><integer>$choice</integer></dict>
<key>USBGuide</key><dict><key>Operation</key><integer>0</integer></dict>
</dict></plist>
PLIST
reply() { # ConnectionType TaskID TaskState TaskResult
    echo "<dict><key>ConnectionType</key><string>$1</string><key>TaskID</key><string>$2</string><key>TaskState</key><string>$3</string><key>TaskResult</key><string>$4</string></dict>"
}
# The wired setup: its steps and its end, or a list of printers to choose from, which the cancel walk
# cancels; the bundle then ends the list's task and the setup.
setup="$(reply 3 201 2 0) $(reply 3 101 2 0) $(reply 3 102 2 0) $(reply 3 205 2 0) $(reply 3 100 2 0)"
if [ "$kind" = wired-cancel ]; then
    setup="$(reply 3 201 2 0) <dict><key>ConnectionType</key><string>3</string><key>TaskID</key><string>101</string><key>TaskState</key><string>3</string><key>TaskResult</key><string>0</string><key>CanDoBack</key><string>false</string><key>DeviceList</key><array><dict><key>ModelName</key><string>NV-Demo 300</string><key>ConnectType</key><string>1</string><key>MACAddress</key><string>0026AB030001</string><key>IPAddress</key><string>10.77.0.2</string></dict></array></dict>"
fi
cat > "$sandbox/script.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>NetworkInfo</key><dict><key>GetNICAvailability</key><dict>
  <key>HasEnableNIC</key><true/><key>HasEnableWiredNIC</key><true/><key>HasEnableWirelessNIC</key><true/></dict></dict>
<key>Rules</key><array>
  <dict><key>Match</key><dict><key>ConnectionType</key><string>10002</string><key>TaskID</key><string></string></dict>
    <key>Replies</key><array>$(reply 10002 101 2 0)</array></dict>
  <dict><key>Match</key><dict><key>ConnectionType</key><string>3</string><key>DeviceInfoFilePath</key><string>$sandbox/medium/_model/klsconf.xml</string></dict>
    <key>Replies</key><array>$setup</array></dict>
  <dict><key>Match</key><dict><key>ConnectionType</key><string>3</string><key>TaskState</key><string>6</string></dict>
    <key>Replies</key><array>$(reply 3 101 1 0) $(reply 3 100 2 -1)</array></dict>
</array>
</dict></plist>
PLIST

if [ -n "$runner" ]; then
    rm -rf "$screenshots"
    set -- "$runner" "$program" --screenshots "$screenshots" $walk
else
    set -- "$program" --headless $walk
fi
SUITE_SYSTEM_ROOT="$sandbox/root" TESSEL_TEST_MODE_SETTINGS="$sandbox/settings.plist" FAKE_WISPEL_SCRIPT="$sandbox/script.plist" \
    "$@" > "$sandbox/trace.txt" || { status=$?; cat "$sandbox/trace.txt"; exit $status; }
sed -i "s|$sandbox|SANDBOX|g" "$sandbox/trace.txt"
if ! diff -u "$expected" "$sandbox/trace.txt"; then
    echo "page trace differs from $expected" >&2
    exit 1
fi
if [ -n "$runner" ] && ! ls "$screenshots"/page-*.png > /dev/null 2>&1; then
    echo "no page was kept in $screenshots" >&2
    exit 1
fi
echo "1 passed, 0 failed"
