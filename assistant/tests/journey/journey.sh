#!/bin/sh
# Sets a printer up with the program itself, from the medium's first page through the completion page and
# the software-update check that follows it to the end of the run (or the error page the kind ends on): torvane-page-walk walks Torvane's pages to completion over the built
# network-setup bundle, the simulated printer on a test network of its own, the local update server with
# the driver's package, the privileged road into the sandbox root and a private scheduler. The page trace
# is compared with the expected file; with a screenshot folder the walk runs in windows on a display of
# its own and keeps each page there.
# Usage: journey.sh BUILD-FOLDER KIND EXPECTED-TRACE [SCREENSHOT-FOLDER [KEEP-FOLDER]]
#   KIND: wired, wifi, wifi-from-wifi, usb, configured, switched-off. With KEEP-FOLDER the sandbox stays there (the demo).
# Needs root (network namespaces, the scheduler). With JOURNEY_ON_DISPLAY set, the windows go to $DISPLAY
# instead of an Xvfb of the journey's own.
set -eu
if [ "$(id -u)" -ne 0 ]; then
    echo "the journey needs root for its network and scheduler: skipped"
    exit 77
fi
build=$(cd "$1" && pwd) kind=$2 expected=$3 screenshots=${4:-} keep=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../../.." && pwd)

if [ -n "$keep" ]; then
    mkdir -p "$keep"
    sandbox=$(cd "$keep" && pwd)
else
    sandbox=$(mktemp -d)
    trap 'rm -rf "$sandbox"' EXIT
fi
root=$sandbox/root
mkdir -p "$root/Library/LaunchDaemons" "$root/Library/PrivilegedHelperTools" "$sandbox/medium"
cp -R "$source_root/tests/fixtures/medium/_cdres" "$source_root/tests/fixtures/medium/_model" \
    "$source_root/tests/fixtures/medium/Manual" "$sandbox/medium/"
chmod -R u+w "$sandbox/medium"
# The journey needs neither free space checked nor the medium's own packages: the driver comes from the
# update server.
sed -i -e "/^NUM_FreeSpace=/d" "$sandbox/medium/_cdres/default.ini"

# The tools the install, queue and test-print pages start, where the system keeps its own.
tool() { # SYSTEM-PATH TARGET
    mkdir -p "$root$(dirname "$1")"
    ln -sf "$2" "$root$1"
}
cp "$build/rigs/installer/installer" "$build/rigs/disk-image/hdiutil" "$sandbox/"
tool /usr/sbin/installer "$sandbox/installer"
tool /usr/bin/hdiutil "$sandbox/hdiutil"
# The scheduler's own test page goes with the tools: the test-print page prints it.
for program in /usr/sbin/lpadmin /usr/bin/lpoptions /usr/bin/lpr /usr/bin/gunzip /usr/bin/unzip /bin/sh /bin/mkdir /bin/cp \
    /usr/share/cups/data/testprint; do
    tool "$program" "$program"
done

# The driver's package on the update server: the model's PPD where the queue page looks for it and the
# maker's auto-setup tool (a stand-in of ours that adds the printer's address to the PPD), in a package in
# a disk image, as sealed archives.
payload=$sandbox/driver/payload
ppds=$payload/Library/Printers/PPDs/Contents/Resources
mkdir -p "$ppds" "$sandbox/driver/volume" "$sandbox/servers/update" "$sandbox/servers/files"
gzip -c "$source_root/driver/queue/ppd/NV-Demo-300.ppd" > "$ppds/NORVO NV-Demo 300.gz"
setup_tool=$payload/Library/Printers/NORVO/Dropline2/AutoSetupTool/ZIZOVadiViderEded2.app/Contents/MacOS/ZIZOVadiViderEded2
mkdir -p "$(dirname "$setup_tool")"
cat > "$setup_tool" <<'TOOL'
#!/bin/sh
# The maker's auto-setup tool as the journey's driver package carries it: the PPD for the printer at $1.
cat "$2" && printf '*APAutoSetupURI: "%s"\n' "$1"
TOOL
chmod 755 "$setup_tool"
sealer=$build/outside/sealed-archive/sealed-archive
"$sealer" create "$sandbox/driver/volume/NV-Demo 300 Driver.pkg" "$payload"
"$sealer" create "$sandbox/servers/files/PrinterDriver.dmg" "$sandbox/driver/volume" "volume=NV-Demo 300 Driver"
size=$(stat -c %s "$sandbox/servers/files/PrinterDriver.dmg")
cat > "$sandbox/servers/update/cti-4.txt" <<LIST
Result

[NORVO NV-Demo 300;MacX10]
DriverVersion=1.0.0
DriverLocation={{base}}/files/PrinterDriver.dmg
DriverSize=$size
LIST

# The software-update check that follows Setup Complete finds one update for the model on the server: the
# model's toolkit, an application copied into place from its disk image, described by its software info.
toolkit="$sandbox/toolkit/volume/NV-Demo 300 Toolkit.app/Contents"
mkdir -p "$toolkit"
cat > "$toolkit/Info.plist" <<'INFO'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleName</key><string>NV-Demo 300 Toolkit</string>
<key>CFBundleShortVersionString</key><string>1.1.0</string>
</dict></plist>
INFO
"$sealer" create "$sandbox/servers/files/Toolkit.dmg" "$sandbox/toolkit/volume" "volume=NV-Demo 300 Toolkit"
toolkit_size=$(stat -c %s "$sandbox/servers/files/Toolkit.dmg")
cat > "$sandbox/servers/files/ToolkitInfo.plist" <<'INFO'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>ApplicationName</key><string>NV-Demo 300 Toolkit.app</string>
<key>InstallFolderPath</key><string>/Applications/Norvo Software</string>
<key>SilentInstall</key><integer>2</integer>
<key>DisplayName</key><dict><key>EN</key><string>NV-Demo 300 Toolkit</string></dict>
<key>ApplicationDescription</key><dict><key>EN</key><string>Cleans the print head and aligns it.</string></dict>
</dict></plist>
INFO
cat > "$sandbox/servers/update/cti-60.txt" <<LIST
Result

[NORVO NV-Demo 300;MacX10]
DriverVersion=1
ScannerDriver=Toolkit
LIST
cat > "$sandbox/servers/update/cti-61.txt" <<LIST
Result

[ToolkitInfo;MacX10]
DriverLocation={{base}}/files/ToolkitInfo.plist

[Toolkit;MacX10]
DriverVersion=1.1.0
DriverLocation={{base}}/files/Toolkit.dmg
DriverSize=$toolkit_size
LIST

# The printer-access framework's plug-in, as an installed driver leaves it.
mkdir -p "$root/Library/Printers/NORVO/QELSupport"
ln -sf "$build/bundles/QELSupport.framework" "$root/Library/Printers/NORVO/QELSupport/QELSupport.framework"

# What the walk takes as a person who takes the defaults would, and the kind's choice of connection.
# Page 11 searches the network as it does for a person: a printer already there is offered in a list,
# which the walk picks from when the kind is "configured" and cancels when the kind chose a connection.
case $kind in
wired) choice=12 setup=wired ;;
# The printer is off: nothing answers the search; the error page leads back to the choice.
switched-off) choice=12 setup= ;;
# The printer joined the Wi-Fi on its own panel; the computer finds it there and sets its address.
wifi) choice=11 setup=wifi ;;
# The same, from a computer that is itself on the Wi-Fi.
wifi-from-wifi) choice=11 setup=cableless ;;
# The printer is on the computer's USB port: the plug-in finds it there, and it is on no network.
usb) choice=1 setup=wired ;;
# The printer already has its settings: page 11's search finds it and the person picks it from the list.
configured) choice= setup=wired ;;
*) echo "unknown kind $kind" >&2; exit 2 ;;
esac
[ -n "$choice" ] && choice="<key>AccessDestination</key><dict><key>Result</key><integer>$choice</integer></dict>"
# The printer of the kind's setup as the network-setup tests have it, made the demo model.
fixture=
rm -f "$sandbox/printer.json"
if [ -n "$setup" ]; then
    fixture=$sandbox/printer.json
    python3 - "$source_root/netsetup/front/tests/network/fixtures/$setup-printer.json" "$here/fixtures/demo-printer.json" "$fixture" "$kind" <<'MERGE'
import json, sys
def merge(base, over):
    for key, value in over.items():
        if isinstance(value, dict) and isinstance(base.get(key), dict):
            merge(base[key], value)
        else:
            base[key] = value
    return base
with open(sys.argv[1]) as base, open(sys.argv[2]) as over, open(sys.argv[3], "w") as out:
    printer = merge(json.load(base), json.load(over))
    if sys.argv[4] == "usb":
        printer["kind"] = "usb"
    if "cableless" in printer.get("klpc", {}):
        printer["klpc"]["cableless"].update(mac=printer["mac"], model="NV-Demo 300")
    json.dump(printer, out, indent=2)
MERGE
fi
cat > "$sandbox/settings.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CDPath</key><string>$sandbox/medium</string>
<key>LanguageCode</key><string>EN</string>
<key>UseLegacyAuthentication</key><true/>
<key>UninstallHelperToolWhenTerminated</key><false/>
<key>Splash</key><dict><key>Show</key><false/></dict>
$choice
</dict></plist>
PLIST

if [ -n "$screenshots" ]; then
    rm -rf "$screenshots"
    mkdir -p "$screenshots"
fi
status=0
printers=
[ -n "$fixture" ] && [ "$kind" != usb ] && printers="--printer $fixture"
# The windows go to the caller's display (the demo's, when it has one) or to an Xvfb of the journey's own,
# started outside the test network: inside it an X server always finds display 0 free (the abstract
# socket it checks is the network's own) and takes over the machine's socket file /tmp/.X11-unix/X0,
# the only road to a display that the web views' content processes have, in a network of their own
# in their sandbox. Torvane reaches a server outside by that file too.
display=
[ -n "$screenshots" ] && [ -z "${JOURNEY_ON_DISPLAY:-}" ] && display=$build/platform/ui/gtk/with-xvfb
# The servers started inside append to the same log, so it is emptied once here and appended to after.
: > "$sandbox/journey.log"
# shellcheck disable=SC2086 # the display and the printer option are one word or none
$display "$build/testing/network/test-network" $printers --info "$sandbox/network.json" -- \
    sh "$here/journey-inner.sh" "$build" "$sandbox" "$kind" "$screenshots" > "$sandbox/trace.txt" 2>> "$sandbox/journey.log" || status=$?
# The printers' lines of test-network and the sandbox's paths are no part of the trace.
grep -v '^test-network ' "$sandbox/trace.txt" | sed "s|$sandbox|SANDBOX|g" > "$sandbox/trace-pages.txt" || true
if [ "$status" -ne 0 ]; then
    cat "$sandbox/trace-pages.txt" "$sandbox/journey.log" >&2
    echo "the journey ended with status $status" >&2
    exit 1
fi
if ! diff -u "$expected" "$sandbox/trace-pages.txt"; then
    echo "page trace differs from $expected" >&2
    exit 1
fi
if [ -n "$screenshots" ] && ! ls "$screenshots"/page-*.png > /dev/null 2>&1; then
    echo "no page was kept in $screenshots" >&2
    exit 1
fi
echo "1 passed, 0 failed"
