#!/bin/sh
# The computer's side of the journey (run by journey.sh under test-network, on the test network): the
# local update server, a private bus for the privileged road's notifications and a private scheduler with
# the driver's filter, then Torvane walking the pages. Everything it starts ends with it.
# Usage: journey-inner.sh BUILD-FOLDER SANDBOX KIND [SCREENSHOT-FOLDER]
set -eu
build=$1 sandbox=$2 kind=$3 screenshots=${4:-}
source_root=$(cd "$(dirname "$0")/../../.." && pwd)
root=$sandbox/root
log=$sandbox/journey.log
children=""
cleanup() {
    for pid in $children; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

# A line of a process that prints it once it is ready, read within a bound.
wait_line() { # FILE PATTERN [TENTHS-OF-A-SECOND]
    tries=${3:-300}
    while [ $tries -gt 0 ]; do
        if grep -q "$2" "$1" 2>/dev/null; then
            grep -m1 "$2" "$1"
            return 0
        fi
        tries=$((tries - 1))
        sleep 0.1
    done
    return 1
}

# The update server, the redirect service and the data-collection server, over plain HTTP on loopback.
mkfifo "$sandbox/servers.in"
"$build/rigs/servers/local-servers" --fixtures "$sandbox/servers" < "$sandbox/servers.in" > "$sandbox/servers.out" 2>> "$log" &
children="$children $!"
exec 7> "$sandbox/servers.in"
port=$(wait_line "$sandbox/servers.out" "READY port=" | sed 's/.*port=//')
[ -n "$port" ] || { echo "the local servers did not start" >&2; exit 1; }
prefs=$root/prefs/preferences
mkdir -p "$prefs"
default() { # DOMAIN KEY VALUE...
    file=$prefs/$1.plist
    shift
    {
        echo '<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>'
        while [ $# -gt 1 ]; do
            echo "<key>$1</key><string>$2</string>"
            shift 2
        done
        echo '</dict></plist>'
    } > "$file"
}
default com.norvo.Updraft UpdateServer "http://127.0.0.1:$port" RedirectServer "http://127.0.0.1:$port" WebDomain "127.0.0.1:$port"
default com.norvo.Beaconry ServerURL "http://127.0.0.1:$port"

# The privileged road's notifications travel on a bus of the journey's own.
dbus-daemon --nofork --print-address=1 --config-file="$source_root/testing/bus/private-bus.conf" > "$sandbox/bus.out" 2>> "$log" &
children="$children $!"
bus=$(wait_line "$sandbox/bus.out" "unix:") || { echo "the journey's bus did not start" >&2; exit 1; }

# Without a network service on the journey's bus the computer has no Wi-Fi, as one without NetworkManager.
# A computer on the Wi-Fi has the mocked service on a bus of its own, where it may own its name.
network_bus=$bus
if [ "$kind" = wifi-from-wifi ]; then
    dbus-daemon --nofork --print-address=1 --config-file="$source_root/testing/bus/service-bus.conf" > "$sandbox/network-bus.out" 2>> "$log" &
    children="$children $!"
    network_bus=$(wait_line "$sandbox/network-bus.out" "unix:") || { echo "the network service's bus did not start" >&2; exit 1; }
    DBUS_SESSION_BUS_ADDRESS=$network_bus /usr/bin/python3 -m dbusmock --session -t networkmanager > /dev/null 2>> "$log" < /dev/null &
    children="$children $!"
    # The computer's address on the printer's setup network, on the test network's link beside its own.
    ip address add 10.77.0.200/24 dev lan0
    DBUS_SESSION_BUS_ADDRESS=$network_bus /usr/bin/python3 "$(dirname "$0")/wifi-service.py" 10.77.0.1 24 10.77.0.200 >> "$log" 2>&1 \
        || { echo "the computer's Wi-Fi did not start" >&2; exit 1; }
fi

# The printer's plug-in side: the I/O plug-in reaches printers on loopback only, so the same printer
# serves it there beside its network side (jobs it prints are kept and replayed). A printer on USB has
# this side alone.
VEKP_DEVICES=
fixture=
[ -f "$sandbox/printer.json" ] && fixture=$sandbox/printer.json
if [ -n "$fixture" ]; then
    mkdir -p "$sandbox/printer/jobs" "$sandbox/printer/pages"
    mkfifo "$sandbox/printer.in"
    "$build/rigs/printer-sim/printer-sim" --fixture "$fixture" --job-dir "$sandbox/printer/jobs" \
        --replay-dir "$sandbox/printer/pages" --watch-stdin < "$sandbox/printer.in" > "$sandbox/printer.out" 2>> "$log" &
    children="$children $!"
    exec 8> "$sandbox/printer.in"
    ready=$(wait_line "$sandbox/printer.out" "printer-sim ready") || { echo "the printer's plug-in side did not start" >&2; exit 1; }
    VEKP_DEVICES=$(echo "$ready" | sed 's/.*vekp=\([^ ]*\).*/\1/')
fi
export VEKP_DEVICES

# A private scheduler with the driver's filter and the simulated printer's backend.
cups=$sandbox/cups
queue=$build/driver/queue
mkdir -p "$cups/etc/ppd" "$cups/spool/tmp" "$cups/cache" "$cups/state" "$cups/log" "$cups/bin" "$sandbox/driver-root/Library"
cp -R "$queue/root/Library/Printers" "$sandbox/driver-root/Library/"
for sub in /usr/lib/cups/*/; do
    name=$(basename "$sub")
    mkdir -p "$cups/bin/$name"
    for entry in "$sub"* "$queue/cups/$name"/*; do
        [ -e "$entry" ] && ln -sf "$entry" "$cups/bin/$name/"
    done
done
cat > "$cups/etc/cups-files.conf" <<CONF
ServerRoot $cups/etc
RequestRoot $cups/spool
TempDir $cups/spool/tmp
CacheDir $cups/cache
StateDir $cups/state
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
Printcap $cups/state/printcap
ServerBin $cups/bin
DataDir /usr/share/cups
SetEnv SUITE_SYSTEM_ROOT $sandbox/driver-root
SetEnv SUITE_BUNDLE_PATH $sandbox/driver-root/Library/Printers/NORVO/QELSupport
SetEnv ASAN_OPTIONS ${ASAN_OPTIONS:-detect_leaks=1}
SetEnv LSAN_OPTIONS ${LSAN_OPTIONS:-suppressions=$source_root/testing/lsan.supp}
CONF
# The scheduler refuses a variable without a value.
[ -n "$VEKP_DEVICES" ] && echo "SetEnv VEKP_DEVICES $VEKP_DEVICES" >> "$cups/etc/cups-files.conf"
cat > "$cups/etc/cupsd.conf" <<CONF
Listen $cups/cups.sock
Browsing Off
LogLevel info
DefaultAuthType None
<Location />
Order allow,deny
Allow all
</Location>
<Policy default>
<Limit All>
Order allow,deny
Allow all
</Limit>
</Policy>
CONF
chmod 755 "$sandbox"
/usr/sbin/cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" 2>> "$log" &
children="$children $!"
export CUPS_SERVER=$cups/cups.sock
tries=300
until lpstat -r 2>/dev/null | grep -q "is running"; do
    tries=$((tries - 1))
    [ $tries -gt 0 ] || { echo "the private scheduler did not answer" >&2; exit 1; }
    sleep 0.1
done

# Torvane as a person would run it from the medium, its pages walked by torvane-page-walk.
set -- "$build/testing/assistant/page-walk/torvane-page-walk" --app "$build/bundles/Torvane.app" --to-completion
[ "$kind" = switched-off ] && set -- "$@" --back-from-error
# With a screenshot folder the windows go to $DISPLAY, which journey.sh set.
if [ -n "$screenshots" ]; then
    set -- "$@" --screenshots "$screenshots"
else
    set -- "$@" --headless
fi
status=0
SUITE_SYSTEM_ROOT=$root XDG_CONFIG_HOME=/prefs TESSEL_TEST_MODE_SETTINGS=$sandbox/settings.plist \
    SUITE_NOTIFICATION_BUS=$bus SUITE_NETWORKMANAGER_BUS=$network_bus SUITE_BUNDLE_PATH=$root/Library/Printers/NORVO/QELSupport "$@" || status=$?
echo "queues: $(lpstat -v 2>/dev/null | sed -e 's/^device for //' -e 's/: .*//' | tr '\n' ' ')"
# The software the update check after Setup Complete installed, with its version.
toolkit="$root/Applications/Norvo Software/NV-Demo 300 Toolkit.app/Contents/Info.plist"
if [ -f "$toolkit" ]; then
    echo "updated: NV-Demo 300 Toolkit $(tr -d '\n' < "$toolkit" | sed 's|.*<key>CFBundleShortVersionString</key><string>\([^<]*\)</string>.*|\1|')"
else
    echo "updated: nothing"
fi
# The test page, once the scheduler has passed it through the driver's filter to the printer.
if [ -n "$fixture" ] && grep -q "clicked: print" "$sandbox/trace.txt"; then
    if job=$(wait_line "$sandbox/printer.out" "printer-sim job " 3000); then
        echo "test page: $(echo "$job" | sed -e 's/.*\(end=[a-z]*\).*\(pages=[0-9]*\).*/\1 \2/')"
    else
        echo "test page: the printer received none"
    fi
fi
exit $status
